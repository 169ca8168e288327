// The programs themselves, with the payroll library they link, on an installation around them:
// the windowed program's silent end, and the batch program's whole runs, exit codes and outputs.
#include <gtest/gtest.h>

#include "app/program_run.h"
#include "support/command_output.h"
#include "support/installation.h"

namespace {

namespace fs = std::filesystem;
using apptest::Outcome;
using apptest::PathAfter;
using apptest::RunProgram;

TEST(BankProgram, AnUnknownRunModeEndsSilently) {
  testsupport::Installation inst;
  EXPECT_EQ(RunProgram(BANK_PROGRAM, inst.Root(), "reestr_bank 12").exitCode, 0);
  EXPECT_FALSE(fs::exists(inst.Work() / "spr_yder.ntx"));
}

class BankBatchTest : public ::testing::Test {
 protected:
  Outcome Batch(const std::string& args) { return demo_.Batch(args); }
  platform::ProfileFile CompanySettings() const { return demo_.CompanySettings(); }

  apptest::DemoInstallation demo_;
  const fs::path& dir_ = demo_.Root();
};

TEST_F(BankBatchTest, EachModeWritesAPdfAndAnExchangeFileThatAnXmlParserReads) {
  for (const char* mode : {"REESTR_BANK", "OPEN_BANK", "REMAKE_BANK"}) {
    SCOPED_TRACE(mode);
    const Outcome run = Batch(std::string(mode) + " 1");
    EXPECT_EQ(run.exitCode, 0) << run.err;
    const std::string pdf = PathAfter(run.out, "Печатная форма: ");
    EXPECT_EQ(pdf, (dir_ / "ved.pdf").string());
    EXPECT_NE(testsupport::PdfText(pdf).find("ООО"), std::string::npos);
    const std::string xml = PathAfter(run.out, "Файл для банка: ");
    ASSERT_FALSE(xml.empty()) << run.out;
    EXPECT_TRUE(fs::exists(xml));
    EXPECT_EQ(std::system(("xmllint --noout '" + xml + "'").c_str()), 0) << xml;
  }
}

TEST_F(BankBatchTest, ThePdfGoesWhereTheCommandLineSaysRelativeToTheCurrentFolder) {
  const Outcome run = Batch("REESTR_BANK --pdf forms/register.pdf");
  fs::create_directories(dir_ / "forms");
  const Outcome again = Batch("REESTR_BANK --pdf forms/register.pdf");
  EXPECT_EQ(again.exitCode, 0) << again.err;
  EXPECT_TRUE(fs::exists(dir_ / "forms" / "register.pdf"));
  EXPECT_EQ(run.exitCode, 1);  // the folder was missing: the PDF cannot be written
  EXPECT_NE(run.err.find("Unable to write to "), std::string::npos) << run.err;
}

TEST_F(BankBatchTest, CommandLineErrorsEndWithTwoAndHelpExplainsIt) {
  for (const char* args : {"", "reestr_bank", "REESTR_BANK x", "REESTR_BANK 1 2",
                           "REESTR_BANK --pdf", "REESTR_BANK --what"}) {
    SCOPED_TRACE(args);
    const Outcome run = Batch(args);
    EXPECT_EQ(run.exitCode, 2);
    EXPECT_NE(run.err.find("bank-batch РЕЖИМ"), std::string::npos) << run.err;
  }
  const Outcome help = Batch("--help");
  EXPECT_EQ(help.exitCode, 0);
  EXPECT_NE(help.out.find("REESTR_BANK, OPEN_BANK или REMAKE_BANK"), std::string::npos);
  EXPECT_FALSE(fs::exists(dir_ / "FIRM1" / "work" / "spr_yder.ntx"));
}

// Where the dialog would stay open for the person to complete the choice, the batch program
// stops with the notice, before anything is written.
TEST_F(BankBatchTest, ACardChoiceWithoutABankStopsWithTheNoticeAndExitCodeOne) {
  CompanySettings().WriteString("Bank", "iFilBik", "1");
  CompanySettings().WriteString("Bank", "sBikMan", "");
  const std::string before = testsupport::ReadFile(dir_ / "FIRM1" / "MORVA.INI");
  const Outcome run = Batch("REESTR_BANK 1");
  EXPECT_EQ(run.exitCode, 1);
  EXPECT_NE(run.err.find("Банк не выбран"), std::string::npos) << run.err;
  EXPECT_EQ(testsupport::ReadFile(dir_ / "FIRM1" / "MORVA.INI"), before);
  EXPECT_FALSE(fs::exists(dir_ / "ved.pdf"));
}

}  // namespace
