// The programs themselves, with the payroll library they link, on an installation around them:
// the windowed program's silent end, and the batch program's whole runs, exit codes and outputs.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdlib>

#include "platform/codepage.h"
#include "platform/profile_file.h"
#include "support/command_output.h"
#include "support/installation.h"
#include "support/temp_dir.h"
#include "tools/demo_installation/demo_installation.h"

namespace {

namespace fs = std::filesystem;

struct Outcome {
  int exitCode = -1;
  std::string out, err;
};

// Runs the program copied into the program folder `root`, without a display. A window left open
// would wait for a person forever; the time limit only ends such a run.
Outcome RunProgram(const char* built, const fs::path& root, const std::string& args) {
  const fs::path program = root / fs::path(built).filename();
  fs::copy_file(built, program, fs::copy_options::overwrite_existing);
  fs::permissions(program, fs::perms::owner_all);
  const std::string command = "cd '" + root.string() +
                              "' && QT_QPA_PLATFORM=offscreen timeout 120 '" + program.string() +
                              "' " + args + " >out.txt 2>err.txt";
  const int status = std::system(command.c_str());
  Outcome outcome;
  outcome.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  outcome.out = testsupport::ReadFile(root / "out.txt");
  outcome.err = testsupport::ReadFile(root / "err.txt");
  return outcome;
}

TEST(BankProgram, AnUnknownRunModeEndsSilently) {
  testsupport::Installation inst;
  EXPECT_EQ(RunProgram(BANK_PROGRAM, inst.Root(), "reestr_bank 12").exitCode, 0);
  EXPECT_FALSE(fs::exists(inst.Work() / "spr_yder.ntx"));
}

class BankBatchTest : public ::testing::Test {
 protected:
  BankBatchTest() {
    tools::DemoOptions options;
    options.employees = 12;
    tools::WriteDemoInstallation(dir_.Prefix(), options);
  }

  Outcome Batch(const std::string& args) {
    return RunProgram(BANK_BATCH_PROGRAM, dir_.Path(), args);
  }

  // The path printed after `label` on a line of its own.
  static std::string PathAfter(const std::string& text, const std::string& label) {
    const size_t at = text.find(label);
    if (at == std::string::npos) return {};
    const size_t begin = at + label.size();
    return text.substr(begin, text.find('\n', begin) - begin);
  }

  platform::ProfileFile CompanySettings() const {
    return platform::ProfileFile(dir_.Path() / "FIRM1" / "MORVA.INI");
  }

  testsupport::TempDir dir_;
};

TEST_F(BankBatchTest, EachModeWritesAPdfAndAnExchangeFileThatAnXmlParserReads) {
  for (const char* mode : {"REESTR_BANK", "OPEN_BANK", "REMAKE_BANK"}) {
    SCOPED_TRACE(mode);
    const Outcome run = Batch(std::string(mode) + " 1");
    EXPECT_EQ(run.exitCode, 0) << run.err;
    const std::string pdf = PathAfter(run.out, "Печатная форма: ");
    EXPECT_EQ(pdf, (dir_.Path() / "ved.pdf").string());
    EXPECT_NE(testsupport::PdfText(pdf).find("ООО"), std::string::npos);
    const std::string xml = PathAfter(run.out, "Файл для банка: ");
    ASSERT_FALSE(xml.empty()) << run.out;
    EXPECT_TRUE(fs::exists(xml));
    EXPECT_EQ(std::system(("xmllint --noout '" + xml + "'").c_str()), 0) << xml;
  }
}

TEST_F(BankBatchTest, ThePdfGoesWhereTheCommandLineSaysRelativeToTheCurrentFolder) {
  const Outcome run = Batch("REESTR_BANK --pdf forms/register.pdf");
  fs::create_directories(dir_.Path() / "forms");
  const Outcome again = Batch("REESTR_BANK --pdf forms/register.pdf");
  EXPECT_EQ(again.exitCode, 0) << again.err;
  EXPECT_TRUE(fs::exists(dir_.Path() / "forms" / "register.pdf"));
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
  EXPECT_FALSE(fs::exists(dir_.Path() / "FIRM1" / "work" / "spr_yder.ntx"));
}

// Where the dialog would stay open for the person to complete the choice, the batch program
// stops with the notice, before anything is written.
TEST_F(BankBatchTest, ACardChoiceWithoutABankStopsWithTheNoticeAndExitCodeOne) {
  CompanySettings().WriteString("Bank", "iFilBik", "1");
  CompanySettings().WriteString("Bank", "sBikMan", "");
  const std::string before = testsupport::ReadFile(dir_.Path() / "FIRM1" / "MORVA.INI");
  const Outcome run = Batch("REESTR_BANK 1");
  EXPECT_EQ(run.exitCode, 1);
  EXPECT_NE(run.err.find("Банк не выбран"), std::string::npos) << run.err;
  EXPECT_EQ(testsupport::ReadFile(dir_.Path() / "FIRM1" / "MORVA.INI"), before);
  EXPECT_FALSE(fs::exists(dir_.Path() / "ved.pdf"));
}

TEST_F(BankBatchTest, AnExchangeFolderThatDoesNotExistEndsWithTheNoticeAndExitCodeOne) {
  CompanySettings().WriteString("Bank", "sPathBank", (dir_.Path() / "nowhere").string());
  const Outcome run = Batch("REESTR_BANK 1");
  EXPECT_EQ(run.exitCode, 1);
  EXPECT_NE(run.err.find("НЕ создан файл "), std::string::npos) << run.err;
  EXPECT_TRUE(PathAfter(run.out, "Файл для банка: ").empty());
}

}  // namespace
