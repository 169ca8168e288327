// The choice of a group of kinds: the model over SPR_YDER.DBF and the company settings, and the
// window "Выбор видов" that shows it.
#include <gtest/gtest.h>

#include <QApplication>
#include <QListWidget>
#include <memory>

#include "payroll/kind_choice.h"
#include "payroll/kind_choice_dialog.h"
#include "payroll_installation.h"

namespace {

using payroll::KindChoice;
using payrolltest::PayrollInstallation;

// Each test gets a fresh PayrollInstallation. Load rebuilds the choice from the installation found
// in its program folder. StoredGroup uses "-" as the default so that a missing sGroupNY key can be
// told apart from an empty one.
class KindChoiceTest : public ::testing::Test {
 protected:
  KindChoice Load() {
    return KindChoice::Load(payroll::FindInstallation(installation_.ProgramDir()));
  }
  std::string StoredGroup() {
    return installation_.CompanyIni().ReadString("Vedom", "sGroupNY", "-");
  }

  PayrollInstallation installation_;
};

TEST_F(KindChoiceTest, ListsTheKindsWithTheStoredGroupChecked) {
  // The stored group has spaces after "ПРЕМ" and a code "НЕТ" that is not in the table. After
  // loading, only ПРЕМ (index 1) is chosen, and Group() gives "ПРЕМ" alone.
  installation_.CompanyIni().WriteString("Vedom", "sGroupNY", "ПРЕМ  ,НЕТ");
  KindChoice choice = Load();
  ASSERT_EQ(choice.Kinds().size(), 3u);  // the deleted kind is not offered
  EXPECT_EQ(choice.Kinds()[0].code, "ОКЛ");
  EXPECT_EQ(choice.Kinds()[0].name, "Оклад");
  EXPECT_FALSE(choice.Kinds()[0].chosen);
  EXPECT_TRUE(choice.Kinds()[1].chosen);
  // Index 2 is АЛИМ because the deleted kind is skipped; the others keep their table order.
  EXPECT_EQ(choice.Kinds()[2].code, "АЛИМ");
  EXPECT_EQ(choice.Group(), "ПРЕМ");
}

// Codes are saved in table order, not in the order they were chosen: choosing 2 and then 0 stores
// "ОКЛ,АЛИМ". With nothing chosen, an empty string is written rather than the key being removed.
// With three kinds, index 3 throws.
TEST_F(KindChoiceTest, SavesTheChosenCodesJoinedByCommas) {
  KindChoice choice = Load();
  choice.SetChosen(2, true);
  choice.SetChosen(0, true);
  choice.Save();
  EXPECT_EQ(StoredGroup(), "ОКЛ,АЛИМ");
  choice.SetChosen(0, false);
  choice.SetChosen(2, false);
  choice.Save();
  EXPECT_EQ(StoredGroup(), "");
  EXPECT_THROW(choice.SetChosen(3, true), std::out_of_range);
}

// FAIL is reached only if Load returns normally. The thrown message must name the missing table.
TEST_F(KindChoiceTest, AMissingKindTableIsAnErrorNamingIt) {
  std::filesystem::remove(installation_.Folder() / "FIRM1" / "work" / "SPR_YDER.DBF");
  try {
    Load();
    FAIL() << "no error";
  } catch (const std::exception& error) {
    EXPECT_NE(std::string(error.what()).find("SPR_YDER.DBF"), std::string::npos) << error.what();
  }
}

// Adds an offscreen QApplication and stores "ОКЛ" before each dialog test, so the dialog opens
// with the first kind checked.
class KindChoiceDialogTest : public KindChoiceTest {
 protected:
  void SetUp() override {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    app_ = std::make_unique<QApplication>(argc_, argv_);
    installation_.CompanyIni().WriteString("Vedom", "sGroupNY", "ОКЛ");
  }

  int argc_ = 1;
  char name_[16] = "payroll_tests";
  char* argv_[2] = {name_, nullptr};
  std::unique_ptr<QApplication> app_;
};

TEST_F(KindChoiceDialogTest, ShowsTheKindsWithCheckMarks) {
  KindChoice choice = Load();
  payroll::KindChoiceDialog dialog(choice);
  EXPECT_EQ(dialog.windowTitle(), QStringLiteral("Выбор видов"));
  QListWidget* list = dialog.KindList();
  ASSERT_EQ(list->count(), 3);
  // Each item shows the code, two spaces, then the name.
  EXPECT_EQ(list->item(0)->text(), QStringLiteral("ОКЛ  Оклад"));
  EXPECT_EQ(list->item(0)->checkState(), Qt::Checked);
  EXPECT_EQ(list->item(1)->checkState(), Qt::Unchecked);
}

TEST_F(KindChoiceDialogTest, OkTakesTheMarksAndCancelLeavesTheChoice) {
  KindChoice choice = Load();
  {
    payroll::KindChoiceDialog dialog(choice);
    dialog.KindList()->item(0)->setCheckState(Qt::Unchecked);
    dialog.KindList()->item(2)->setCheckState(Qt::Checked);
    dialog.reject();
  }
  EXPECT_EQ(choice.Group(), "ОКЛ");
  payroll::KindChoiceDialog dialog(choice);
  dialog.KindList()->item(1)->setCheckState(Qt::Checked);
  dialog.KindList()->item(2)->setCheckState(Qt::Checked);
  dialog.accept();
  EXPECT_EQ(dialog.result(), QDialog::Accepted);
  // ОКЛ stays checked from the stored group and items 1 and 2 are added, giving "ОКЛ,ПРЕМ,АЛИМ" in
  // table order.
  EXPECT_EQ(choice.Group(), "ОКЛ,ПРЕМ,АЛИМ");
}

}  // namespace
