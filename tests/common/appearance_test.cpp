// The look of the windows: the skin chosen by the settings, its absence, the state colours of
// input fields and the configured font on a dialog.
#include "common/appearance.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QDialog>
#include <QGroupBox>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QTabWidget>
#include <QVBoxLayout>
#include <filesystem>
#include <string>

#include "platform/codepage.h"
#include "tests/support/temp_dir.h"

namespace {

namespace fs = std::filesystem;
using testsupport::ReadFile;
using testsupport::WriteFile;

// The sheet paints enabled fields #FFFFF0 and disabled ones #D0E0F0, the same values as InputColor
// and FormColor, so sheet and state colours agree.
constexpr const char* kSkinText =
    "[Skin]\nInputColor=#FFFFF0\nFormColor=#D0E0F0\n[StyleSheet]\n"
    "QLineEdit { background-color: #FFFFF0; border: 1px solid #335; }\n"
    "QLineEdit:disabled { background-color: #D0E0F0; }\n";

QColor Rgb(int red, int green, int blue) {
  return QColor(red, green, blue);
}

// The colour in the middle of an empty field as painted.
QColor PaintedBackground(QWidget& field) {
  // grab() renders the widget into a pixmap; the centre pixel lies away from the 1px border the
  // skin draws.
  const QImage image = field.grab().toImage();
  return image.pixelColor(image.width() / 2, image.height() / 2);
}

class AppearanceTest : public ::testing::Test {
 protected:
  // Removes any skin after each test, so the application-wide style sheet and state colours do not
  // carry into the next test.
  void TearDown() override { common::ApplySkin(std::nullopt); }

  void StoreIni(const std::string& utf8Text) {
    WriteFile(dir_ / "MORVA.INI", platform::Utf8ToCp1251(utf8Text));
  }
  std::string StoredIni() const { return platform::Cp1251ToUtf8(ReadFile(dir_ / "MORVA.INI")); }
  void ShipSkin(const std::string& fileName, const std::string& text) {
    fs::create_directories(dir_ / "Skins");
    WriteFile(dir_ / "Skins" / fileName, text);
  }
  // Chooses and applies the skin from the temporary directory's settings; the tests check both the
  // INI this writes and the skin state it leaves.
  void SetupFromSettings() { common::SetupSkin(iniGlobal_, dir_.Prefix()); }

  testsupport::TempDir dir_;
  settings::SettingsFile iniGlobal_ = settings::GlobalSettings(dir_.Prefix());
};

// On a first run, iGamma=2 is written, the skin's sheet becomes the application's, and StateColor
// gives InputColor for enabled fields and FormColor for disabled ones.
TEST_F(AppearanceTest, FirstRunWithGamma2BesideTheProgramSkinsTheWindows) {
  ShipSkin("Gamma2.asz", kSkinText);
  SetupFromSettings();
  EXPECT_EQ(StoredIni(), "[Skin]\r\niGamma=2\r\nbFirstGamma=0\r\n");
  EXPECT_TRUE(common::SkinActive());
  EXPECT_TRUE(qApp->styleSheet().contains("QLineEdit:disabled"));
  EXPECT_EQ(common::StateColor(true), Rgb(0xFF, 0xFF, 0xF0));
  EXPECT_EQ(common::StateColor(false), Rgb(0xD0, 0xE0, 0xF0));
}

// iGamma=5 without the flag still counts as a first run, so the Gamma5.asz beside the program is
// never used.
TEST_F(AppearanceTest, InstallationWithIGamma5ButNoFirstFlagUsesGamma2) {
  StoreIni("[Skin]\r\niGamma=5\r\n");
  ShipSkin("Gamma2.asz", kSkinText);
  ShipSkin("Gamma5.asz", "[Skin]\nInputColor=#000000\nFormColor=#111111\n[StyleSheet]\n");
  SetupFromSettings();
  EXPECT_EQ(StoredIni(), "[Skin]\r\niGamma=2\r\nbFirstGamma=0\r\n");
  EXPECT_EQ(common::StateColor(true), Rgb(0xFF, 0xFF, 0xF0));
}

TEST_F(AppearanceTest, WithoutASkinTheSystemColoursAndLookStay) {
  ShipSkin("Gamma2.asz", kSkinText);
  ShipSkin("Gamma4.asz", "[Skin]\nInputColor=#FFFFFF\n");
  const char* cases[] = {
      "[Skin]\r\nbFirstGamma=0\r\niGamma=0\r\n",  // skins switched off
      "[Skin]\r\nbFirstGamma=0\r\niGamma=3\r\n",  // no Gamma3.asz
      "[Skin]\r\nbFirstGamma=0\r\niGamma=4\r\n",  // a damaged Gamma4.asz
  };
  const QPalette system = QApplication::palette();
  for (const char* ini : cases) {
    // A skin is made active before each case, so the case shows SetupSkin removing a skin rather
    // than merely finding none.
    common::ApplySkin(common::ReadSkinFile(dir_.Prefix() + "Skins\\Gamma2.asz"));
    StoreIni(ini);
    SetupFromSettings();
    EXPECT_FALSE(common::SkinActive()) << ini;
    EXPECT_TRUE(qApp->styleSheet().isEmpty()) << ini;
    // With no skin, enabled fields take the palette's Base colour and disabled ones its Button
    // colour, and the INI is not rewritten.
    EXPECT_EQ(common::StateColor(true), system.color(QPalette::Active, QPalette::Base)) << ini;
    EXPECT_EQ(common::StateColor(false), system.color(QPalette::Active, QPalette::Button)) << ini;
    EXPECT_EQ(StoredIni(), ini);
  }
}

// Without a skin a field is painted in the palette's Base colour; under the skin, each state is
// painted in its StateColor.
TEST_F(AppearanceTest, FieldsArePaintedInTheirStateColour) {
  QLineEdit field;
  field.resize(120, 24);
  const QPalette system = QApplication::palette();
  common::PaintStateColor(field, true);
  EXPECT_EQ(PaintedBackground(field), system.color(QPalette::Active, QPalette::Base));

  common::ApplySkin(common::ParseSkinFile(kSkinText));
  for (bool enabled : {true, false}) {
    field.setEnabled(enabled);
    common::PaintStateColor(field, enabled);
    EXPECT_EQ(PaintedBackground(field), common::StateColor(enabled)) << enabled;
  }
  // A colour of its own wins over the skin's sheet.
  common::ApplySkin(common::SkinFile{{1, 2, 3}, {40, 50, 60}, kSkinText});
  // The field is still disabled from the loop's last pass, so FormColor {40, 50, 60} is expected
  // rather than the sheet's #D0E0F0.
  common::PaintStateColor(field, false);
  EXPECT_EQ(PaintedBackground(field), Rgb(40, 50, 60));
}

// Gamma1 to Gamma4 from the Skins folder are each applied to a tabbed dialog while Qt's messages
// are captured; any warning fails the test.
TEST_F(AppearanceTest, EveryShippedSkinIsAStyleSheetQtReads) {
  // Static because qInstallMessageHandler takes a plain function pointer, so the lambda cannot
  // capture a local list.
  static QStringList warnings;
  warnings.clear();
  const QtMessageHandler previous = qInstallMessageHandler(
      [](QtMsgType, const QMessageLogContext&, const QString& text) { warnings << text; });
  const fs::path folder = fs::path(BANK_TESTS_ROOT) / ".." / "Skins";
  for (int n = 1; n <= 4; ++n) {
    const std::string name = "Gamma" + std::to_string(n) + ".asz";
    common::ApplySkin(common::ReadSkinFile((folder / name).string()));
    ASSERT_TRUE(common::SkinActive()) << name;
    QDialog dialog;
    auto* tabs = new QTabWidget(&dialog);
    auto* group = new QGroupBox("Реестр", tabs);
    tabs->addTab(group, "Условия подготовки");
    auto* field = new QLineEdit(group);
    (new QVBoxLayout(&dialog))->addWidget(tabs);
    // The dialog is grabbed first, so its layout gives the field a size before the field itself is
    // sampled.
    dialog.grab();
    EXPECT_EQ(PaintedBackground(*field), common::StateColor(true)) << name;
  }
  qInstallMessageHandler(previous);
  EXPECT_TRUE(warnings.isEmpty()) << warnings.join("\n").toStdString();
}

// Builds the dialog's widgets through parent links owned by dialog_, mixing fonts set on a widget
// with inherited ones, to see which ones ApplyFontName renames.
class FontNameTest : public AppearanceTest {
 protected:
  // A dialog as the preparation dialog is built: its own font, a page control, a group with its
  // own font, a label that takes its parent's and an edit with a font of its own.
  FontNameTest() {
    QFont formFont("MS Sans Serif");
    formFont.setPixelSize(13);
    dialog_.setFont(formFont);
    auto* tabs = new QTabWidget(&dialog_);
    auto* page = new QWidget;
    tabs->addTab(page, "Условия подготовки");
    group_ = new QGroupBox("Реестр", page);
    // Set in points, unlike the pixel sizes of the form and the edit, so that the label's
    // inherited pointSize of 9 can be checked.
    group_->setFont(QFont("Arial", 9));
    label_ = new QLabel("№", group_);
    edit_ = new QLineEdit(group_);
    QFont editFont("Courier New");
    editFont.setPixelSize(17);
    editFont.setBold(true);
    edit_->setFont(editFont);
  }

  QDialog dialog_;
  QGroupBox* group_ = nullptr;
  QLabel* label_ = nullptr;
  QLineEdit* edit_ = nullptr;
};

// Only the family changes: the edit keeps 17 pixels and bold, and the dialog keeps 13 pixels.
TEST_F(FontNameTest, ControlsWithTheirOwnFontTakeTheConfiguredName) {
  StoreIni("[Main]\r\nFontName=Liberation Sans\r\n");
  common::ApplyFontName(dialog_, iniGlobal_);
  EXPECT_EQ(dialog_.font().family(), "Liberation Sans");
  EXPECT_EQ(group_->font().family(), "Liberation Sans");
  EXPECT_EQ(edit_->font().family(), "Liberation Sans");
  EXPECT_EQ(edit_->font().pixelSize(), 17);
  EXPECT_TRUE(edit_->font().bold());
  EXPECT_EQ(dialog_.font().pixelSize(), 13);
}

// The label must still have no font of its own after renaming, so it inherits the group's new
// family and its 9-point size.
TEST_F(FontNameTest, ALabelThatTakesItsParentsFontFollowsItsParent) {
  StoreIni("[Main]\r\nFontName=Liberation Serif\r\n");
  common::ApplyFontName(dialog_, iniGlobal_);
  EXPECT_FALSE(label_->testAttribute(Qt::WA_SetFont));
  EXPECT_EQ(label_->font().family(), group_->font().family());
  EXPECT_EQ(label_->font().pointSize(), 9);
}

// A name under three letters gives MS Sans Serif here too, for the edit and the group alike.
TEST_F(FontNameTest, TooShortANameGivesMsSansSerif) {
  StoreIni("[Main]\r\nFontName=Ab\r\n");
  common::ApplyFontName(dialog_, iniGlobal_);
  EXPECT_EQ(edit_->font().family(), "MS Sans Serif");
  EXPECT_EQ(group_->font().family(), "MS Sans Serif");
}

// ' courier new ' is taken as the family the edit already has, and a label that inherits its font
// is not given one of its own.
TEST_F(FontNameTest, ANameDifferingOnlyInCaseAndBlanksIsKept) {
  common::SetControlFont(*edit_, " courier new ");
  EXPECT_EQ(edit_->font().family(), "Courier New");
  common::SetControlFont(*label_, "Liberation Mono");
  EXPECT_FALSE(label_->testAttribute(Qt::WA_SetFont));
}

}  // namespace
