// The preparation dialog's window on the offscreen platform: its controls as named and captioned,
// following the model's rules and sections, and the OK button's three outcomes.
#include "conditions/conditions_dialog.h"

#include <gtest/gtest.h>

#include <QAbstractItemModel>
#include <QApplication>
#include <QComboBox>
#include <QCoreApplication>
#include <QDateEdit>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QToolButton>
#include <QTreeView>

#include "common/appearance.h"
#include "common/skin_file.h"
#include "conditions/lookup_combo.h"
#include "conditions_fixture.h"
#include "platform/profile_file.h"

namespace {

using conditions::ConditionsModel;
using conditions::TFormYslBnk;
using conditionstest::ConditionsFixture;
namespace fs = std::filesystem;

// U turns a UTF-8 literal into a QString, so the Cyrillic captions below can be compared with the
// widgets' QString texts.
QString U(const char* text) {
  return QString::fromUtf8(text);
}

// Box records one message the dialog asked to show: its text and kind. Tests can then check
// notices and errors without a real message box appearing.
struct Box {
  std::string text;
  common::MsgKind kind;
};

// ConditionsDialogTest builds the real dialog over a real model and the fixture's tables. Every
// outward action (message boxes, questions, opening a link, help, the folder picker) goes through
// Seams, which records it instead of showing a window.
class ConditionsDialogTest : public ConditionsFixture {
 protected:
  // The dialog of a run mode, shown (which activates it).
  TFormYslBnk& Open(common::RunMode runMode = common::RunMode::kReestrBank) {
    // The tables are opened before the model is made and the sections are applied before the
    // dialog is built on it. This is the same order the fixture's Shown uses.
    OpenTables();
    model_ = std::make_unique<ConditionsModel>(Sources());
    model_->ApplySections(conditions::SectionsOfRunMode(runMode));
    dialog_ = std::make_unique<TFormYslBnk>(*model_, Seams());
    dialog_->show();
    return *dialog_;
  }

  // The five callbacks, in order: the message box records its text and kind; the question records
  // its text and always answers kIdNo, so flows that ask take the No branch; the link opener
  // records the address and reports success; help records its context number; the folder picker
  // returns "/srv/bank" without any window.
  conditions::DialogSeams Seams() {
    return {[this](const std::string& text, common::MsgKind kind) {
              boxes_.push_back({text, kind});
            },
            [this](const std::string& text, common::MsgKind, common::MsgButtons, int) {
              questions_.push_back(text);
              return common::kIdNo;
            },
            [this](const std::string& address) {
              opened_.push_back(address);
              return true;
            },
            [this](int context) { helpAsked_.push_back(context); },
            [](QWidget*, const QString&) { return QStringLiteral("/srv/bank"); }};
  }

  template <typename T>
  T* Child(const char* name) {
    // Looks the widget up by type and object name. A missing or wrongly typed widget marks the
    // test failed with its name, and null is still returned to the caller.
    T* child = dialog_->findChild<T*>(name);
    EXPECT_NE(child, nullptr) << name;
    return child;
  }
  // isHidden reads the widget's own hidden flag rather than isVisible, so a control on a tab page
  // that is not showing still counts as shown when its section is on.
  bool Shown(const char* name) { return !Child<QWidget>(name)->isHidden(); }
  void ClickItem(const char* group, int item) {
    // Builds names such as "RadioGroupVidNYItem1" for item 1 of RadioGroupVidNY. click() emits the
    // same signals as a person's click, so the dialog's handlers run.
    Child<QRadioButton>((std::string(group) + "Item" + std::to_string(item)).c_str())->click();
  }
  void ClickOk() { Child<QPushButton>("BitBtnOK")->click(); }

  // model_ is declared before dialog_, so members are destroyed in reverse order and the dialog
  // goes first, while the model it was built on is still alive.
  std::unique_ptr<ConditionsModel> model_;
  std::unique_ptr<TFormYslBnk> dialog_;
  std::vector<Box> boxes_;
  std::vector<std::string> questions_;
  std::vector<std::string> opened_;
  std::vector<int> helpAsked_;
};

TEST_F(ConditionsDialogTest, ClientAreaPagesAndButtons) {
  TFormYslBnk& dialog = Open();
  EXPECT_EQ(dialog.size(), QSize(625, 540));
  auto* pages = Child<QTabWidget>("PageControl");
  // ASSERT stops the test here, so tabText(1) is never read on a tab control with fewer pages.
  ASSERT_EQ(pages->count(), 2);
  EXPECT_EQ(pages->tabText(0), U("Условия подготовки"));
  EXPECT_EQ(pages->tabText(1), U("Дополнительные реквизиты"));
  EXPECT_EQ(Child<QPushButton>("BitBtnHelp")->text(), U("Помощь"));
  EXPECT_EQ(Child<QPushButton>("BitBtn3")->text(), U("Прекратить"));
  EXPECT_TRUE(Child<QPushButton>("BitBtnOK")->isDefault());
  EXPECT_EQ(Child<QPushButton>("BitBtnViewGroupYd")->text(), U("..."));
  EXPECT_TRUE(Child<QPushButton>("BitBtnViewGroupYd")->font().bold());
}

struct GroupCase {
  const char* name;
  const char* caption;
};

class GroupCaptionTest : public ConditionsDialogTest,
                         public ::testing::WithParamInterface<GroupCase> {};

TEST_P(GroupCaptionTest, GroupHasItsCaption) {
  Open();
  EXPECT_EQ(Child<QGroupBox>(GetParam().name)->title(), U(GetParam().caption));
}

INSTANTIATE_TEST_SUITE_P(
    Groups, GroupCaptionTest,
    ::testing::Values(GroupCase{"RadioGroupFilSpis", "Выбор лиц"},
                      GroupCase{"RadioGroupBik", "Выбор карточного счета сотрудника"},
                      GroupCase{"RadioGroupVidNY", "Суммы"}, GroupCase{"GroupBoxMes", "Месяц"},
                      GroupCase{"GroupBoxReestr", "Реестр"},
                      GroupCase{"GroupBoxPPor", "Платежное поручение"},
                      GroupCase{"GroupBoxFileName", "Имя файла"},
                      GroupCase{"GroupBoxPath", "Путь записи файла"},
                      GroupCase{"GroupBoxSbB", "Реквизиты банка"},
                      GroupCase{"GroupBoxKodFirm", "Код организации (договор)"},
                      GroupCase{"GroupBoxKodFil", "Код филиала банка"},
                      GroupCase{"GroupBoxKodIspList", "Информирование"}));

TEST_F(ConditionsDialogTest, RadioItemsAndListItemsAreExact) {
  Open();
  // Captions are compared exactly, so the runs of spaces and dashes inside the items, and the
  // trailing spaces, are part of what is expected.
  const std::vector<std::pair<const char*, std::vector<const char*>>> groups{
      {"RadioGroupFilSpis",
       {"Только отмеченных", "Отдел №        ----", "    ---- Только одного ---", "Всех"}},
      {"RadioGroupBik", {"Зарплатный ", "     ------------------------"}},
      {"RadioGroupVidNY", {"Расчёт", "Только     ----------------- ", "Несколько"}}};
  for (const auto& [group, items] : groups) {
    for (size_t i = 0; i < items.size(); ++i)
      EXPECT_EQ(
          Child<QRadioButton>((std::string(group) + "Item" + std::to_string(i)).c_str())->text(),
          U(items[i]));
  }
  auto* half = Child<QComboBox>("ComboBoxHalf");
  ASSERT_EQ(half->count(), 2);
  EXPECT_EQ(half->itemText(0), U("За 1-ю половину месяца"));
  EXPECT_EQ(half->itemText(1), U("За месяц"));
  auto* codes = Child<QComboBox>("ComboBoxKodIspList");
  ASSERT_EQ(codes->count(), 3);
  EXPECT_EQ(codes->itemText(0), U("1 - заработная плата и т.п.. (ограниченый размер взыскания)"));
  EXPECT_EQ(codes->itemText(1), U("2 - не может быть обращено взыскание"));
  EXPECT_EQ(codes->itemText(2), U("3 - взыскание применяется без ограничения"));
  auto* months = Child<QComboBox>("ComboBoxMes");
  // Items are zero-based, so index 4 is the fifth month.
  ASSERT_EQ(months->count(), 12);
  EXPECT_EQ(months->itemText(4), U("Май"));
  EXPECT_EQ(months->maxVisibleItems(), 12);
  EXPECT_EQ(Child<QLineEdit>("EditKodFil")->maxLength(), 4);
  auto* link = Child<QLabel>("LabelOpenInstrWww");
  EXPECT_EQ(link->text(), U("Инструкция"));
  EXPECT_TRUE(link->font().underline());
  EXPECT_EQ(link->toolTip(), U("Смотреть инструкцию в интернете"));
}

TEST_F(ConditionsDialogTest, ControlsShowTheStoredValues) {
  // Settings stored before Open are read when the model is created. 43831 is 14 days before the
  // fixture's start day 43845 (15 January 2020), which gives 1 January 2020. iRaschMes2008 is read
  // because the run's year is "2008", and month 3 shows as index 2.
  Store("[Main]\r\niDateSost=43831\r\niRaschMes2008=3\r\n[Bank]\r\nsNomReestr=31\r\n");
  Open();
  EXPECT_EQ(Child<QLineEdit>("EditNomReestr")->text(), U("31"));
  auto* date = Child<QDateEdit>("DateEditSost");
  EXPECT_EQ(date->date(), QDate(2020, 1, 1));
  EXPECT_EQ(date->displayFormat(), U("dd.MM.yyyy"));
  EXPECT_TRUE(date->calendarPopup());
  // The payment-order date is the run's own day, 15 January; it is never read from the settings.
  EXPECT_EQ(Child<QDateEdit>("DateEditDatePP")->date(), QDate(2020, 1, 15));
  EXPECT_EQ(Child<QComboBox>("ComboBoxMes")->currentIndex(), 2);
  EXPECT_EQ(Child<QLineEdit>("EditNameFilBank")->text(), U("Наименование филиала Сбербанка"));
  // No iFilSpis is stored, so the default choice, item 3, is checked.
  EXPECT_TRUE(Child<QRadioButton>("RadioGroupFilSpisItem3")->isChecked());
  EXPECT_EQ(Child<QComboBox>("RxDBLookupComboIspList")->currentText(), U("Алименты"));
}

TEST_F(ConditionsDialogTest, LookupsDropDownSeveralColumns) {
  Open();
  auto* shop = Child<conditions::LookupCombo>("DBLooComShop");
  EXPECT_EQ(shop->model()->columnCount(), 2);
  EXPECT_EQ(shop->model()->rowCount(), 2);
  // The drop-down list is wider than the combo itself, so several columns fit: 400 pixels for the
  // shop lookup and 500 for the bank lookup.
  EXPECT_EQ(shop->DropDown().minimumWidth(), 400);
  auto* spis = Child<conditions::LookupCombo>("DBLookComboSpis");
  EXPECT_EQ(spis->model()->columnCount(), 4);
  EXPECT_EQ(spis->model()->rowCount(), 15);
  auto* bank = Child<conditions::LookupCombo>("RxDBLookupComboBik");
  EXPECT_EQ(bank->DropDown().minimumWidth(), 500);
  EXPECT_EQ(bank->maxVisibleItems(), 8);
}

TEST_F(ConditionsDialogTest, RulesEnableTheLookupsAsItemsAreChosen) {
  Open();
  auto* shop = Child<QComboBox>("DBLooComShop");
  // The default list choice is item 3, under which the shop lookup is disabled. Choosing item 1
  // enables it and keeps the employee lookup disabled.
  EXPECT_FALSE(shop->isEnabled());
  ClickItem("RadioGroupFilSpis", 1);
  EXPECT_TRUE(shop->isEnabled());
  EXPECT_FALSE(Child<QComboBox>("DBLookComboSpis")->isEnabled());
  EXPECT_EQ(model_->RadioGroupFilSpis(), conditions::ListChoice::kShop);

  // Its own open list takes the focus without leaving the lookup; another control leaves it.
  QApplication::setActiveWindow(dialog_.get());
  shop->setFocus();
  // Opening the popup moves focus into its list view; the lookup must treat that as staying inside
  // itself. processEvents delivers the queued focus events before each check.
  shop->showPopup();
  QCoreApplication::processEvents();
  EXPECT_TRUE(shop->isEnabled());
  shop->hidePopup();
  QCoreApplication::processEvents();
  EXPECT_TRUE(shop->isEnabled());
  // Focus moving to an unrelated edit counts as leaving the lookup, so the dialog calls the
  // model's leave rule and the shop combo is disabled again.
  Child<QLineEdit>("EditNomReestr")->setFocus();
  QCoreApplication::processEvents();
  EXPECT_FALSE(shop->isEnabled());

  // Amounts item 1 (one kind) enables the kind lookup and disables the half-month choice. Card
  // item 1 enables the bank lookup.
  ClickItem("RadioGroupVidNY", 1);
  EXPECT_TRUE(Child<QComboBox>("RxDBLoComVidNY")->isEnabled());
  EXPECT_FALSE(Child<QComboBox>("ComboBoxHalf")->isEnabled());
  ClickItem("RadioGroupBik", 1);
  EXPECT_TRUE(Child<QComboBox>("RxDBLookupComboBik")->isEnabled());
}

TEST_F(ConditionsDialogTest, ChoosingAnEmployeeInTheLookupMovesTheTable) {
  Open();
  ClickItem("RadioGroupFilSpis", 2);
  auto* spis = Child<QComboBox>("DBLookComboSpis");
  // setCurrentIndex does not emit activated; only user interaction does. The test therefore emits
  // activated itself to reach the dialog's handler. Here the row at index 6 carries record number
  // 7, which the model stores and moves SPIS.DBF to.
  spis->setCurrentIndex(6);
  emit spis->activated(6);
  EXPECT_EQ(model_->DBLookComboSpis(), 7u);
  EXPECT_EQ(tables_.ApTSpis()->RecNo(), 7u);
}

struct VisibilityCase {
  common::RunMode runMode;
  const char* control;
  bool shown;
};

class VisibilityTest : public ConditionsDialogTest,
                       public ::testing::WithParamInterface<VisibilityCase> {};

// Each case opens a fresh dialog in its run mode and checks a single control's hidden flag.
TEST_P(VisibilityTest, RunModeShowsItsSections) {
  Open(GetParam().runMode);
  EXPECT_EQ(Shown(GetParam().control), GetParam().shown);
}

INSTANTIATE_TEST_SUITE_P(
    Sections, VisibilityTest,
    ::testing::Values(VisibilityCase{common::RunMode::kReestrBank, "GroupBoxMes", true},
                      VisibilityCase{common::RunMode::kOpenBank, "GroupBoxMes", false},
                      VisibilityCase{common::RunMode::kReestrBank, "RadioGroupVidNY", true},
                      VisibilityCase{common::RunMode::kRemakeBank, "RadioGroupVidNY", false},
                      VisibilityCase{common::RunMode::kReestrBank, "BitBtnViewGroupYd", true},
                      VisibilityCase{common::RunMode::kOpenBank, "RxDBLookupComboBik", false},
                      VisibilityCase{common::RunMode::kOpenBank, "GroupBoxKodIspList", false},
                      VisibilityCase{common::RunMode::kReestrBank, "GroupBoxPPor", false},
                      VisibilityCase{common::RunMode::kReestrBank, "GroupBoxFileName", false},
                      VisibilityCase{common::RunMode::kReestrBank, "GroupBoxKodFil", false},
                      VisibilityCase{common::RunMode::kOpenBank, "GroupBoxReestr", true},
                      VisibilityCase{common::RunMode::kOpenBank, "GroupBoxSbB", true}));

TEST_F(ConditionsDialogTest, OkWithANoticeStaysOpenAndWritesNothing) {
  TFormYslBnk& dialog = Open();
  // Choosing "one kind" with no kind set makes the confirmation stop with a notice. The dialog
  // stays open, the result is not Accepted, and the settings file the fixture removed in SetUp is
  // still absent.
  ClickItem("RadioGroupVidNY", 1);
  ClickOk();
  ASSERT_EQ(boxes_.size(), 1u);
  EXPECT_EQ(boxes_[0].text, "Вид не выбран");
  EXPECT_EQ(boxes_[0].kind, common::MsgKind::kInformation);
  EXPECT_TRUE(dialog.isVisible());
  EXPECT_NE(dialog.result(), QDialog::Accepted);
  EXPECT_FALSE(fs::exists(CompanyIni()));
}

TEST_F(ConditionsDialogTest, OkOnGoodValuesAcceptsAndWritesTheSettings) {
  TFormYslBnk& dialog = Open();
  Child<QLineEdit>("EditNomReestr")->setText(QStringLiteral("77"));
  // 1 February 2020 is 17 days after the start day 43845, so it is stored as 43862. Month index 1
  // is stored one-based, as "2".
  Child<QDateEdit>("DateEditSost")->setDate(QDate(2020, 2, 1));
  Child<QComboBox>("ComboBoxMes")->setCurrentIndex(1);
  ClickOk();
  EXPECT_TRUE(boxes_.empty());
  EXPECT_FALSE(dialog.isVisible());
  EXPECT_EQ(dialog.result(), QDialog::Accepted);
  EXPECT_EQ(Stored("Bank", "sNomReestr"), "77");
  EXPECT_EQ(Stored("Main", "iDateSost"), "43862");
  EXPECT_EQ(Stored("Main", "iLastMes"), "2");
}

TEST_F(ConditionsDialogTest, OkWithARefusedWriteShowsTheErrorAndStaysOpen) {
  TFormYslBnk& dialog = Open();
  // A directory in place of the settings file makes the write fail. The model raises
  // platform::IoError, and the dialog shows its text as an error box and stays open.
  fs::remove(CompanyIni());
  fs::create_directory(CompanyIni());  // a folder where the settings file should be
  ClickOk();
  ASSERT_EQ(boxes_.size(), 1u);
  EXPECT_EQ(boxes_[0].text, "Unable to write to " + iniFirm_.FileName());
  EXPECT_EQ(boxes_[0].kind, common::MsgKind::kError);
  EXPECT_TRUE(dialog.isVisible());
}

TEST_F(ConditionsDialogTest, InstructionLinkAsksAndThenActivatesTheDialogAgain) {
  // Month 5 is stored (index 4). The test then moves the month to index 8 and the page to 1 before
  // calling the link handler directly.
  Store("[Main]\r\niRaschMes2008=5\r\n");
  Open();
  Child<QComboBox>("ComboBoxMes")->setCurrentIndex(8);
  Child<QTabWidget>("PageControl")->setCurrentIndex(1);
  dialog_->LabelOpenInstrWwwClick();
  // The question is answered No by the seam, so nothing is opened. Activating the dialog again
  // then rereads the stored month and resets the page to 0.
  EXPECT_EQ(questions_, std::vector<std::string>{"Открыть инструкцию в интернете?"});
  EXPECT_TRUE(opened_.empty());  // answered No
  EXPECT_EQ(Child<QComboBox>("ComboBoxMes")->currentIndex(), 4);
  EXPECT_EQ(Child<QTabWidget>("PageControl")->currentIndex(), 0);
}

TEST_F(ConditionsDialogTest, HelpButtonAsksForContextEight) {
  Open();
  Child<QPushButton>("BitBtnHelp")->click();
  // The help button passes context 8 to the help seam.
  EXPECT_EQ(helpAsked_, std::vector<int>{8});
}

TEST_F(ConditionsDialogTest, FolderButtonPutsTheChosenFolderInTheField) {
  Open();
  // Calls the browse handler directly. The seam's fixed folder must reach both the edit and the
  // model's field.
  dialog_->DirectoryEditBankBrowse();
  EXPECT_EQ(Child<QLineEdit>("DirectoryEditBank")->text(), U("/srv/bank"));
  EXPECT_EQ(model_->Fields().directoryEditBank, "/srv/bank");
}

TEST_F(ConditionsDialogTest, ClearButtonEmptiesTheDeductionKind) {
  Open();
  // The clear button leaves the deduction-kind lookup with no selection (index -1) and an empty
  // model field. The model test shows this is later written as blanks.
  Child<QToolButton>("SpeedButton1")->click();
  EXPECT_EQ(Child<QComboBox>("RxDBLookupComboIspList")->currentIndex(), -1);
  EXPECT_EQ(model_->Fields().rxDBLookupComboIspList, "");
}

TEST_F(ConditionsDialogTest, GroupSelectionFailureIsShownAndTheDialogStays) {
  TFormYslBnk& dialog = Open();
  // failIn makes the library's group selection fail with failMessage. The dialog shows that
  // message as an error and stays open.
  library_.failIn = "SelectKodYder";
  Child<QPushButton>("BitBtnViewGroupYd")->click();
  ASSERT_EQ(boxes_.size(), 1u);
  EXPECT_EQ(boxes_[0].text, library_.failMessage);
  EXPECT_EQ(boxes_[0].kind, common::MsgKind::kError);
  EXPECT_TRUE(dialog.isVisible());
  // The kinds are reopened after the failure, so the lookup still lists the two SPR_YDER.DBF rows
  // written in SetUp.
  EXPECT_EQ(Child<QComboBox>("RxDBLoComVidNY")->count(), 2);
}

// Under a skin the configured font reaches every control, at the dialog's 13 pixels, and the bank's
// details are wide enough for a 20-digit account, a 9-digit code and the branch's name.
TEST_F(ConditionsDialogTest, ConfiguredFontAndWholeValuesUnderASkin) {
  // The font name goes into the program folder's MORVA.INI before the dialog is opened, so the
  // dialog's construction can pick it up.
  platform::ProfileFile(inst_.ProgramDir() + "MORVA.INI")
      .WriteString("Main", "FontName", "Liberation Serif");
  const std::optional<common::SkinFile> skin =
      common::ReadSkinFile(std::string(BANK_TESTS_ROOT) + "/../Skins/Gamma2.asz");
  // If the skin file cannot be read, the test stops here rather than checking fonts without a
  // skin.
  ASSERT_TRUE(skin.has_value());
  common::ApplySkin(skin);
  Open();
  // The second page is shown and events are processed, so its controls are laid out and polished
  // before their fonts and widths are read.
  Child<QTabWidget>("PageControl")->setCurrentIndex(1);
  QCoreApplication::processEvents();
  for (QWidget* control : dialog_->findChildren<QWidget*>()) {
    // Top-level windows such as popup lists are skipped; only controls inside the dialog are
    // checked.
    if (control->isWindow()) continue;
    EXPECT_EQ(control->font().family(), QStringLiteral("Liberation Serif"))
        << control->metaObject()->className() << " " << control->objectName().toStdString();
  }
  EXPECT_EQ(dialog_->font().pixelSize(), 13);
  const struct {
    const char* edit;
    const char* value;
  } values[] = {{"EditNomShet", "40702810938000012345"},
                {"EditBIK", "044525225"},
                {"EditNameFilBank", "Московский банк ПАО Сбербанк"}};
  for (const auto& v : values) {
    auto* edit = Child<QLineEdit>(v.edit);
    // The usable width is the contents rectangle minus the left and right text margins. It must
    // exceed the pixel advance of a whole 20-digit account, a 9-digit code and the branch name, in
    // the edit's own font.
    const int needed = edit->fontMetrics().horizontalAdvance(U(v.value));
    EXPECT_GT(
        edit->contentsRect().width() - edit->textMargins().left() - edit->textMargins().right(),
        needed)
        << v.edit;
  }
  // Each label in the bank group must be at least as wide as its size hint, so its caption fits in
  // full.
  for (QLabel* label : Child<QGroupBox>("GroupBoxSbB")->findChildren<QLabel*>()) {
    EXPECT_GE(label->width(), label->sizeHint().width()) << label->text().toStdString();
  }
  // Removes the skin so later tests in the process run without it.
  common::ApplySkin(std::nullopt);
}

}  // namespace
