// The dialog's entries: the sections of each run mode, BIK.DBF open exactly while the dialog
// exists, and the confirmation of the stored conditions in place of a person.
#include "conditions/ask_run_conditions.h"

#include <gtest/gtest.h>

#include <stdexcept>

#include "conditions_fixture.h"
#include "platform/io_error.h"

namespace {

using conditions::ConditionsModel;
using conditions::Control;
using conditionstest::ConditionsFixture;
namespace fs = std::filesystem;

// The mode, with the two groups of sections expected to vary with it.
struct ModeCase {
  common::RunMode runMode;
  bool monthAndCard;
  bool amounts;
};

class SectionsTest : public ::testing::TestWithParam<ModeCase> {};

// Every mode shows the register, organisation code and bank details, and none shows the payment
// order, file name or branch code. Only kReestrBank adds the month and card group and the amounts.
TEST_P(SectionsTest, RunModeChoosesTheSections) {
  const conditions::Sections sections = conditions::SectionsOfRunMode(GetParam().runMode);
  EXPECT_TRUE(sections.reestr);
  EXPECT_FALSE(sections.payOrder);
  EXPECT_TRUE(sections.orgCode);
  EXPECT_EQ(sections.monthAndCard, GetParam().monthAndCard);
  EXPECT_FALSE(sections.fileName);
  EXPECT_TRUE(sections.bankDetails);
  EXPECT_EQ(sections.amounts, GetParam().amounts);
  EXPECT_FALSE(sections.branchCode);
}

// kOpenBank and kRemakeBank differ in none of these sections.
INSTANTIATE_TEST_SUITE_P(Modes, SectionsTest,
                         ::testing::Values(ModeCase{common::RunMode::kReestrBank, true, true},
                                           ModeCase{common::RunMode::kOpenBank, false, false},
                                           ModeCase{common::RunMode::kRemakeBank, false, false}));

// Opens the other tables the model reads; BIK.DBF is left for AskRunConditions to open and close.
class AskRunConditionsTest : public ConditionsFixture {
 protected:
  void SetUp() override {
    ConditionsFixture::SetUp();
    // Opened in SetUp so that every test starts with them already open.
    tables_.ApTSpis().Open();
    tables_.ApTShop().Open();
    tables_.ApTSprYder().Open();
  }
};

// BIK.DBF is opened before the show function runs and is closed after it returns. The caption is
// passed through as the title, and the model's visibility follows the mode's sections.
TEST_F(AskRunConditionsTest, BankTableIsOpenWhileTheDialogIsShown) {
  std::string caption;
  bool bikOpen = false;
  bool monthShown = true;
  const bool confirmed =
      conditions::AskRunConditions(common::RunMode::kOpenBank, "ZoviZezu VUZ", Sources(),
                                   [&](ConditionsModel& model, const std::string& title) {
                                     caption = title;
                                     bikOpen = tables_.ApTBik().IsOpen();
                                     monthShown = model.Visible(Control::kMonthGroup);
                                     // The bank rows are already loaded when the dialog is shown;
                                     // the fixture's table holds two.
                                     EXPECT_EQ(model.BikRows().rows.size(), 2u);
                                     return true;
                                   });
  EXPECT_TRUE(confirmed);
  EXPECT_EQ(caption, "ZoviZezu VUZ");
  EXPECT_TRUE(bikOpen);
  EXPECT_FALSE(monthShown);
  EXPECT_FALSE(tables_.ApTBik().IsOpen());
}

// A cancelled dialog returns false, the company settings file is never created, and BIK.DBF is
// closed again.
TEST_F(AskRunConditionsTest, CancelledDialogIsNotConfirmedAndWritesNothing) {
  EXPECT_FALSE(
      conditions::AskRunConditions(common::RunMode::kReestrBank, "c", Sources(),
                                   [](ConditionsModel&, const std::string&) { return false; }));
  EXPECT_FALSE(fs::exists(CompanyIni()));
  EXPECT_FALSE(tables_.ApTBik().IsOpen());
}

// An exception from the dialog passes through unchanged, and the bank table is still closed.
TEST_F(AskRunConditionsTest, BankTableIsClosedAfterAnErrorOfTheDialog) {
  EXPECT_THROW(conditions::AskRunConditions(common::RunMode::kReestrBank, "c", Sources(),
                                            [](ConditionsModel&, const std::string&) -> bool {
                                              throw std::runtime_error("broken");
                                            }),
               std::runtime_error);
  EXPECT_FALSE(tables_.ApTBik().IsOpen());
}

// Without BIK.DBF, opening the table throws before the show function is ever called.
TEST_F(AskRunConditionsTest, MissingBankTableReachesTheCallerBeforeTheDialog) {
  fs::remove(inst_.Root() / "kladr" / "BIK.DBF");
  bool shown = false;
  EXPECT_ANY_THROW(conditions::AskRunConditions(common::RunMode::kReestrBank, "c", Sources(),
                                                [&](ConditionsModel&, const std::string&) {
                                                  shown = true;
                                                  return true;
                                                }));
  EXPECT_FALSE(shown);
}

// The stored conditions are confirmed in place of a person; notices are collected instead of being
// shown.
class ConfirmStoredTest : public AskRunConditionsTest {
 protected:
  bool Run(common::RunMode runMode) {
    return conditions::AskRunConditions(
        runMode, "c", Sources(), [this](ConditionsModel& model, const std::string&) {
          return conditions::ConfirmStoredConditions(
              model, [this](const std::string& text) { notices_.push_back(text); });
        });
  }
};

// The stored values are loaded and then written back as the dialog shows them. Activation replaces
// iLastMes 2 with the calculation month, 6, and iFilSpis=0 is written back under the key sFilSpis.
TEST_F(ConfirmStoredTest, StoredConditionsAreWrittenBackAsTheDialogShowsThem) {
  Store("[Main]\r\niRaschMes2008=6\r\niLastMes=2\r\niFilSpis=0\r\n[Bank]\r\nsNomReestr=44\r\n");
  EXPECT_TRUE(Run(common::RunMode::kReestrBank));
  EXPECT_TRUE(notices_.empty());
  EXPECT_EQ(Stored("Main", "iLastMes"), "6");  // the activation chose the calculation month
  EXPECT_EQ(Stored("Main", "sFilSpis"), "INSERT = 1");
  EXPECT_EQ(Stored("Bank", "sNomReestr"), "44");
}

// A bank choice that is on but names no bank raises a notice that keeps the dialog open. The
// result is false, and nothing is written, so sNomPP stays absent.
TEST_F(ConfirmStoredTest, NoticeThatWouldKeepTheDialogOpenGivesFalse) {
  Store("[Bank]\r\niFilBik=1\r\nsBikMan=\r\n");
  EXPECT_FALSE(Run(common::RunMode::kReestrBank));
  EXPECT_EQ(notices_, std::vector<std::string>{"Банк не выбран"});
  EXPECT_EQ(Stored("Bank", "sNomPP"), "<absent>");
}

// In kRemakeBank the bank choice is hidden, so the same notice only informs. The conditions are
// confirmed, and sBikMan keeps the notice's text.
TEST_F(ConfirmStoredTest, HiddenChoiceOnlyInforms) {
  Store("[Bank]\r\niFilBik=1\r\nsBikMan=\r\n");
  EXPECT_TRUE(Run(common::RunMode::kRemakeBank));
  EXPECT_EQ(notices_, std::vector<std::string>{"Банк не выбран"});
  EXPECT_EQ(Stored("Bank", "sBikMan"), "Банк не выбран");
}

// A folder standing at the settings file's path makes the write fail. The IoError reaches the
// caller, and the bank table is still closed.
TEST_F(ConfirmStoredTest, RefusedWriteReachesTheCaller) {
  fs::create_directory(CompanyIni());
  EXPECT_THROW(Run(common::RunMode::kReestrBank), platform::IoError);
  EXPECT_FALSE(tables_.ApTBik().IsOpen());
}

}  // namespace
