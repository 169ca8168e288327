// The run bracket on a small installation with a scripted payroll library: the order of its
// steps, and its guards when something fails.
#include "app/bank_main_run.h"

#include <gtest/gtest.h>

#include "app/entry.h"
#include "support/fake_payroll_library.h"
#include "support/installation.h"
#include "support/recording_user_interface.h"
#include "xbase/error.h"

namespace {

namespace fs = std::filesystem;
using Calls = std::vector<std::string>;

// Runs the program's entry against a fresh installation, the scripted library and the recording
// interface. Globals and the run context live in members so a test can inspect them after the run,
// even a failed one. TearDown puts back the folder captured at construction, so a run that moves
// the current folder does not affect the next test.
class BankMainRunTest : public ::testing::Test {
 protected:
  void TearDown() override { fs::current_path(startFolder_); }

  // The program's entry on the installation, as `bank` runs it; the exit code.
  int Bank(const std::vector<std::string>& args) {
    // ExitCodeOf turns an exception thrown inside the lambda into exit code 1 and an error box, as
    // the failure tests below expect.
    return app::ExitCodeOf(ui_, [&] {
      globals_ = std::make_unique<app::Globals>(
          app::StartUp(inst_.ProgramDir(), std::chrono::system_clock::now()));
      run_ = std::make_unique<app::RunContext>(app::RunContext{*globals_, library_, ui_, nullptr});
      // With no arguments the callback is never reached; only the title box appears, as in
      // WithoutArgumentsOnlyTheTitleIsShown.
      app::RunEntry(args, ui_, [this](int recNo, common::RunMode runMode) {
        app::BankMainRun(recNo, runMode, *run_);
      });
    });
  }

  // The driver's dialog records, in the library's log, that the driver was reached and what it
  // found ready; then the person cancels.
  void RecordingDriver() {
    // Returning false is the cancel. Each of the seven tables adds "1" or "0" in this fixed order,
    // so "1111111" means all were open when the dialog came up.
    ui_.onConditions = [this](conditions::ConditionsModel&) {
      library_.calls.push_back("PrepareBank");
      data::TDModSpis& t = Tables();
      for (data::CatalogTable* table : {&t.ApTSpis(), &t.ApTExtSpis(), &t.ApTFirma(), &t.ApTShop(),
                                        &t.ApTSprYder(), &t.ApTAnk(), &t.ApTBik()})
        openAtDriver_ += table->IsOpen() ? "1" : "0";
      spisAtDriver_ = t.ApTSpis()->RecNo();
      return false;
    };
  }

  // Dereferences the data module, so it is valid only after a run got far enough to create it; the
  // year-folder test checks for null instead of calling this.
  data::TDModSpis& Tables() { return *run_->dModSpis; }

  fs::path startFolder_ = fs::current_path();
  testsupport::Installation inst_;
  testsupport::FakePayrollLibrary library_;
  testsupport::RecordingUserInterface ui_;
  std::unique_ptr<app::Globals> globals_;
  std::unique_ptr<app::RunContext> run_;
  std::string openAtDriver_;
  uint32_t spisAtDriver_ = 0;
};

TEST_F(BankMainRunTest, ReestrBank12OpensTheSixTablesPositionsTheEmployeeAndEndsWithZero) {
  RecordingDriver();
  EXPECT_EQ(Bank({"REESTR_BANK", "12"}), 0);
  // The bracket's order: the library's data module is created, the employee is positioned, the
  // driver runs, and the data module is destroyed last.
  EXPECT_EQ(library_.calls,
            (Calls{"MorvaDataModCreat", "SpisGoTo(12)", "PrepareBank", "MorvaDataModDestroy"}));
  EXPECT_EQ(openAtDriver_, "1111111");  // BIK.DBF is open while the dialog is
  EXPECT_EQ(spisAtDriver_, 12u);
  EXPECT_TRUE(ui_.boxes.empty());
  EXPECT_EQ(globals_->YearWorkDir, "FIRM1\\work\\YEAR2008\\");
  EXPECT_EQ(globals_->FirmDir, "FIRM1\\");
  // After the bracket ends, the tables it opened are closed again.
  for (data::CatalogTable* table : {&Tables().ApTSpis(), &Tables().ApTAnk()})
    EXPECT_FALSE(table->IsOpen());
}

TEST_F(BankMainRunTest, EachRunModeReachesTheDriverAndACancelledDialogEndsTheRun) {
  RecordingDriver();
  EXPECT_EQ(Bank({"OPEN_BANK", "2"}), 0);
  EXPECT_EQ(Bank({"REMAKE_BANK", "3"}), 0);
  EXPECT_EQ(library_.calls,
            (Calls{"MorvaDataModCreat", "SpisGoTo(2)", "PrepareBank", "MorvaDataModDestroy",
                   "MorvaDataModCreat", "SpisGoTo(3)", "PrepareBank", "MorvaDataModDestroy"}));
  EXPECT_EQ(ui_.steps, (Calls{"conditions|ZoviZezu VUZ", "conditions|ZoviZezu VUZ"}));
  EXPECT_FALSE(fs::exists(inst_.Root() / "bank"));  // no template copy, nothing printed
  EXPECT_FALSE(Tables().ApTBik().IsOpen());
}

// SPIS_FIO.NTX orders by surname, so Алексеев (record 2) comes first; opening leaves record 2
// current, and record 0 passes that position on as SpisGoTo(2).
TEST_F(BankMainRunTest, RecordZeroKeepsTheEmployeeWhereOpeningLeftIt) {
  inst_.WriteEmployees({{"1", "Яковлев", {}}, {"2", "Алексеев", {}}, {"3", "Борисов", {}}});
  testsupport::WriteIndex(inst_.Year() / "SPIS.DBF", inst_.Year() / "SPIS_FIO.NTX", "SURNAME");
  RecordingDriver();
  EXPECT_EQ(Bank({"OPEN_BANK", "0"}), 0);
  EXPECT_EQ(library_.calls,
            (Calls{"MorvaDataModCreat", "SpisGoTo(2)", "PrepareBank", "MorvaDataModDestroy"}));
}

// Each run adds four calls, so indexes 1 and 5 are the two runs' SpisGoTo. On this installation
// both 99 and -5 become 16.
TEST_F(BankMainRunTest, ARecordOutsideTheTableGivesTheLibraryTheEndOfTheTable) {
  RecordingDriver();
  EXPECT_EQ(Bank({"REESTR_BANK", "99"}), 0);
  EXPECT_EQ(Bank({"REESTR_BANK", "-5"}), 0);
  EXPECT_EQ(library_.calls[1], "SpisGoTo(16)");
  EXPECT_EQ(library_.calls[5], "SpisGoTo(16)");
}

TEST_F(BankMainRunTest, WithoutArgumentsOnlyTheTitleIsShown) {
  RecordingDriver();
  EXPECT_EQ(Bank({}), 0);
  EXPECT_TRUE(library_.calls.empty());
  EXPECT_EQ(ui_.boxes, Calls{"Банк|ZoviZezu VUZ"});
}

// The driver throws after the data module exists; destroy still follows, and the exit code is 1.
TEST_F(BankMainRunTest, AnErrorInTheDriverStillDestroysTheLibrarysDataModule) {
  ui_.onConditions = [this](conditions::ConditionsModel&) -> bool {
    library_.calls.push_back("PrepareBank");
    throw xbase::Error("Фильтр \"SHOP =\" не разобран");
  };
  EXPECT_EQ(Bank({"REESTR_BANK", "1"}), 1);
  EXPECT_EQ(library_.calls,
            (Calls{"MorvaDataModCreat", "SpisGoTo(1)", "PrepareBank", "MorvaDataModDestroy"}));
  EXPECT_EQ(ui_.boxes, Calls{"error|xbase::Error|Фильтр \"SHOP =\" не разобран"});
  EXPECT_TRUE(Tables().ApTSpis().IsOpen());  // left for the end of the program
}

// FIRMA comes before SHOP in the opening order, so it is open while SHOP is not. The failure
// happens before positioning, so no SpisGoTo is recorded.
TEST_F(BankMainRunTest, ATableThatCannotBeOpenedEndsTheRunWithExitCodeOne) {
  fs::remove(inst_.Work() / "SHOP.DBF");
  RecordingDriver();
  EXPECT_EQ(Bank({"REESTR_BANK", "12"}), 1);
  EXPECT_EQ(library_.calls, (Calls{"MorvaDataModCreat", "MorvaDataModDestroy"}));
  ASSERT_EQ(ui_.boxes.size(), 1u);
  EXPECT_EQ(ui_.boxes[0].rfind("error|xbase::Error|", 0), 0u);
  EXPECT_NE(ui_.boxes[0].find("SHOP.DBF"), std::string::npos) << ui_.boxes[0];
  EXPECT_TRUE(Tables().ApTFirma().IsOpen());
  EXPECT_FALSE(Tables().ApTShop().IsOpen());
}

// FIRM2 does not exist, so its year folder cannot be made. The message gives the path with forward
// slashes.
TEST_F(BankMainRunTest, AYearFolderThatCannotBeCreatedStopsTheRunNamingTheFolder) {
  testsupport::WriteIni(inst_.Root() / "MYORG.INI", "[Firma]\r\nsDirFirm=FIRM2\\\r\n");
  RecordingDriver();
  EXPECT_EQ(Bank({"REESTR_BANK", "12"}), 1);
  EXPECT_EQ(library_.calls, (Calls{"MorvaDataModCreat", "MorvaDataModDestroy"}));
  ASSERT_EQ(ui_.boxes.size(), 1u);
  EXPECT_NE(ui_.boxes[0].find("FIRM2/work/YEAR2008"), std::string::npos) << ui_.boxes[0];
  EXPECT_EQ(run_->dModSpis, nullptr);  // no table was looked for anywhere
}

// failIn makes the named library call throw. A failed create skips destroy. A failed SpisGoTo
// still destroys but never reaches the driver. A failed destroy comes after the whole bracket has
// run.
TEST_F(BankMainRunTest, AnErrorOfTheLibraryItselfEndsTheRunTheSameWay) {
  struct Case {
    const char* failIn;
    Calls calls;
  };
  const Case cases[] = {
      {"MorvaDataModCreat", {"MorvaDataModCreat"}},
      {"SpisGoTo", {"MorvaDataModCreat", "SpisGoTo(12)", "MorvaDataModDestroy"}},
      {"MorvaDataModDestroy",
       {"MorvaDataModCreat", "SpisGoTo(12)", "PrepareBank", "MorvaDataModDestroy"}},
  };
  for (const Case& c : cases) {
    library_.calls.clear();
    ui_.boxes.clear();
    library_.failIn = c.failIn;
    RecordingDriver();
    EXPECT_EQ(Bank({"REESTR_BANK", "12"}), 1) << c.failIn;
    EXPECT_EQ(library_.calls, c.calls) << c.failIn;
    EXPECT_EQ(ui_.boxes, Calls{"error|amounts::PayrollError|Ошибка библиотеки зарплаты"});
  }
}

// The driver's error is reported, not the library error that the later destroy raises.
TEST_F(BankMainRunTest, WhenDestroyFailsAfterAnErrorTheFirstErrorIsReported) {
  library_.failIn = "MorvaDataModDestroy";
  ui_.onConditions = [](conditions::ConditionsModel&) -> bool {
    throw xbase::Error("Ошибка драйвера");
  };
  EXPECT_EQ(Bank({"REESTR_BANK", "1"}), 1);
  EXPECT_EQ(ui_.boxes, Calls{"error|xbase::Error|Ошибка драйвера"});
}

}  // namespace
