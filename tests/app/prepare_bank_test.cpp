// The run driver on a demo installation with a scripted person and payroll library: what is
// printed, asked and written for each answer, and that the printed form and the exchange file
// go through the same employees.
#include <gtest/gtest.h>

#include "app/bank_main_run.h"
#include "app/entry.h"
#include "conditions/conditions_model.h"
#include "platform/codepage.h"
#include "report_engine/report.h"
#include "report_engine/variable_store.h"
#include "support/fake_payroll_library.h"
#include "support/recording_user_interface.h"
#include "support/temp_dir.h"
#include "tools/demo_installation/demo_installation.h"
#include "xbase/table.h"

namespace {

namespace fs = std::filesystem;
using Texts = std::vector<std::string>;

// The text the recording interface logs for the final yes/no question, the last step of every run
// that gets that far.
constexpr const char* kQuestion = "confirm|Подготовить файл с данными?";

class PrepareBankTest : public ::testing::Test {
 protected:
  // Every test starts from a fresh demo installation of six employees whose conditions dialog is
  // confirmed; the prepared-report hook keeps the page count and the report's RecCount variable
  // for later checks.
  PrepareBankTest() {
    tools::DemoOptions options;
    options.employees = 6;
    tools::WriteDemoInstallation(dir_.Prefix(), options);
    library_.sumInHand[""] = testsupport::TenThousandths(1234500);  // 123.45 for every employee
    ui_.onConditions = [](conditions::ConditionsModel&) { return true; };
    ui_.onPrepared = [this](report::Report& rep) {
      pages_ = rep.Prepared().pages.size();
      recCount_ = report::GlobalVariables().Find("RecCount").value_or(report::Value()).AsInteger();
    };
  }
  // Restores the working folder captured before the installation was made, so a run that changes
  // it cannot affect later tests.
  ~PrepareBankTest() override { fs::current_path(startFolder_); }

  // Start-up and the bank run both happen inside ExitCodeOf, so settings a test writes before the
  // call are read anew, and any throw, including value() on an unknown keyword, becomes exit code
  // 1 with a box.
  int Bank(const std::string& mode, int recNo = 1) {
    return app::ExitCodeOf(ui_, [&] {
      app::Globals globals = app::StartUp(dir_.Prefix(), std::chrono::system_clock::now());
      app::RunContext run{globals, library_, ui_, nullptr};
      app::BankMainRun(recNo, common::RunModeOfKeyword(mode).value(), run);
    });
  }

  // The employees of SPIS.DBF that are not deleted.
  int64_t LiveEmployees() const {
    xbase::Table spis;
    // The year folder the demo installation writes.
    spis.Open(dir_.Path() / "FIRM1" / "work" / "YEAR2024" / "SPIS.DBF");
    return spis.CountAdmitted();
  }

  platform::ProfileFile CompanySettings() const {
    return platform::ProfileFile(dir_.Path() / "FIRM1" / "MORVA.INI");
  }

  Texts ExchangeFiles() const {
    Texts names;
    // Looks only at the top level of the program folder and only at an exact upper-case ".XML"
    // extension.
    for (const auto& entry : fs::directory_iterator(dir_.Path()))
      if (entry.path().extension() == ".XML") names.push_back(entry.path().filename().string());
    return names;
  }

  Texts HandedOver() const {
    Texts paths;
    // Each hand-over shows up in the fake library's call log as an entry starting with
    // "CallAskFile(".
    for (const std::string& call : library_.calls)
      if (call.rfind("CallAskFile(", 0) == 0) paths.push_back(call);
    return paths;
  }

  // Declared before dir_, so it is read before the temporary folder exists.
  fs::path startFolder_ = fs::current_path();
  testsupport::TempDir dir_;
  testsupport::FakePayrollLibrary library_;
  testsupport::RecordingUserInterface ui_;
  size_t pages_ = 0;
  // Stays -1 until a report is prepared, so a run that never prints cannot match an employee
  // count.
  int64_t recCount_ = -1;
};

TEST_F(PrepareBankTest, CancelledDialogPrintsAsksAndWritesNothing) {
  // Declining the conditions dialog must end the run with code 0 after that single step, with no
  // bank folder, no exchange file and the company settings unchanged byte for byte.
  ui_.onConditions = [](conditions::ConditionsModel&) { return false; };
  const std::string settings = testsupport::ReadFile(dir_.Path() / "FIRM1" / "MORVA.INI");
  EXPECT_EQ(Bank("REESTR_BANK"), 0);
  EXPECT_EQ(ui_.steps, Texts{"conditions|ZoviZezu VUZ"});
  EXPECT_FALSE(fs::exists(dir_.Path() / "bank"));
  EXPECT_TRUE(ExchangeFiles().empty());
  EXPECT_EQ(testsupport::ReadFile(dir_.Path() / "FIRM1" / "MORVA.INI"), settings);
}

TEST_F(PrepareBankTest, EachModePrintsItsFormAsksOnceAndOnYesWritesItsFile) {
  struct Case {
    const char* mode;
    const char* templateCopy;
    const char* fileLetter;
  };
  for (const Case& c :
       {Case{"REESTR_BANK", "Reestr.frf", "z"}, Case{"OPEN_BANK", "ForOpen.frf", "o"},
        Case{"REMAKE_BANK", "ForRemake.frf", "r"}}) {
    SCOPED_TRACE(c.mode);
    // The fixture serves all three modes, so every recorded log is cleared before the next run.
    ui_.steps.clear();
    library_.calls.clear();
    library_.settingsHolds.clear();
    EXPECT_EQ(Bank(c.mode), 0);
    // The run keeps the conditions it confirmed until its file is handed over, then lets go.
    EXPECT_EQ(library_.settingsHolds, (std::vector<bool>{true, false}));
    EXPECT_TRUE(library_.handedOverHeld);
    EXPECT_EQ(ui_.steps, (Texts{"conditions|ZoviZezu VUZ", "prepared", kQuestion}));
    EXPECT_TRUE(fs::exists(dir_.Path() / "bank" / c.templateCopy));
    EXPECT_GE(pages_, 1u);
    // The report counts exactly the employees not deleted from SPIS.DBF.
    EXPECT_EQ(recCount_, LiveEmployees());
    ASSERT_EQ(HandedOver().size(), 1u);
    // The handed-over path ends in the mode's letter just before ".XML".
    EXPECT_NE(HandedOver()[0].find(std::string(c.fileLetter) + ".XML"), std::string::npos)
        << HandedOver()[0];
  }
  EXPECT_TRUE(ui_.boxes.empty()) << ui_.boxes.front();
}

TEST_F(PrepareBankTest, NoInTheFinalQuestionEndsTheRunWithoutAFile) {
  // The question is still asked after printing, but answering no hands nothing over and writes
  // nothing.
  ui_.answerYes = false;
  EXPECT_EQ(Bank("REESTR_BANK"), 0);
  EXPECT_EQ(ui_.steps, (Texts{"conditions|ZoviZezu VUZ", "prepared", kQuestion}));
  EXPECT_TRUE(ExchangeFiles().empty());
  EXPECT_TRUE(HandedOver().empty());
}

TEST_F(PrepareBankTest, AOneRecordFilterGivesOneRowAndOneBlock) {
  // A filter keeping only record 3 must cut both the printed count and the exchange file down to
  // one employee, numbered 1.
  CompanySettings().WriteString("Main", "sFilSpis", "RECNO() = 3");
  EXPECT_EQ(Bank("REESTR_BANK"), 0);
  EXPECT_EQ(recCount_, 1);
  const Texts files = ExchangeFiles();
  ASSERT_EQ(files.size(), 1u);
  // The exchange file is stored in code page 1251, so it is converted before searching it for
  // UTF-8 text.
  const std::string xml = platform::Cp1251ToUtf8(testsupport::ReadFile(dir_.Path() / files[0]));
  EXPECT_NE(xml.find("<КоличествоЗаписей>1</КоличествоЗаписей>"), std::string::npos) << xml;
  EXPECT_NE(xml.find("<Сотрудник Нпп=\"1\""), std::string::npos) << xml;
  EXPECT_EQ(xml.find("<Сотрудник Нпп=\"2\""), std::string::npos);
}

TEST_F(PrepareBankTest, ATemplateCopyOnDiskIsLeftAsItIs) {
  // A template copy already in the bank folder is used as it stands rather than overwritten, and
  // the form is still prepared from it.
  fs::create_directories(dir_.Path() / "bank");
  testsupport::WriteFile(dir_.Path() / "bank" / "Reestr.frf", "edited by hand");
  ui_.answerYes = false;
  EXPECT_EQ(Bank("REESTR_BANK"), 0);
  EXPECT_EQ(testsupport::ReadFile(dir_.Path() / "bank" / "Reestr.frf"), "edited by hand");
  EXPECT_GE(pages_, 1u);
}

TEST_F(PrepareBankTest, AFilterThatIsNoLogicalExpressionEndsTheRunBeforeAnythingIsPrinted) {
  // The incomplete filter stops the run right after the dialog with code 1, and the box quotes the
  // filter without its trailing space.
  CompanySettings().WriteString("Main", "sFilSpis", "SHOP = ");
  EXPECT_EQ(Bank("REESTR_BANK"), 1);
  EXPECT_EQ(ui_.steps, Texts{"conditions|ZoviZezu VUZ"});
  ASSERT_EQ(ui_.boxes.size(), 1u);
  EXPECT_NE(ui_.boxes[0].find("\"SHOP =\""), std::string::npos) << ui_.boxes[0];
  EXPECT_TRUE(ExchangeFiles().empty());
  // The payroll library is still destroyed last even though the run failed.
  EXPECT_EQ(library_.calls.back(), "MorvaDataModDestroy");
}

}  // namespace
