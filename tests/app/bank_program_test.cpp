// The programs themselves, with the payroll library they link, on an installation around them:
// the windowed program's silent end, and the batch program's whole runs, exit codes and outputs.
#include <gtest/gtest.h>

#include <map>

#include "app/program_run.h"
#include "platform/codepage.h"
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
    // An ordinary employer's file passes the bank's intake check.
    EXPECT_NE(run.err.find("Проверка файла: 0 замечаний\n"), std::string::npos) << run.err;
  }
}

// Full name and amount of each block of a crediting document, summed per name.
std::map<std::string, int64_t> CreditedByName(const std::string& file) {
  const std::string text = platform::Cp1251ToUtf8(testsupport::ReadFile(file));
  auto value = [&](const std::string& element, size_t from) {
    const size_t begin = text.find("<" + element + ">", from) + element.size() + 2;
    return text.substr(begin, text.find("</" + element + ">", begin) - begin);
  };
  std::map<std::string, int64_t> credited;
  for (size_t at = text.find("<Сотрудник "); at != std::string::npos;
       at = text.find("<Сотрудник ", at + 1)) {
    const std::string sum = value("Сумма", at);
    const std::string name =
        value("Фамилия", at) + " " + value("Имя", at) + " " + value("Отчество", at);
    credited[name] +=
        std::stoll(sum.substr(0, sum.find('.'))) * 100 + std::stoll(sum.substr(sum.find('.') + 1));
  }
  return credited;
}

// The month's net pay of every live employee of the installation: what was accrued less what was
// withheld, not counting the first half's pay that the month's settlement takes off.
std::map<std::string, int64_t> NetPayByName(const tools::DemoOptions& options) {
  std::map<std::string, int64_t> net;
  for (uint32_t recNo = 1; recNo <= options.employees; ++recNo) {
    const tools::DemoEmployee e = tools::MakeDemoEmployee(options, recNo);
    int64_t kopecks = 0;
    for (const tools::DemoEntry& entry : e.entries)
      if (entry.month == options.month && entry.kind != tools::kAdvancePaidKind)
        kopecks += entry.deduction ? -entry.kopecks : entry.kopecks;
    if (!e.deleted && kopecks > 0) net[e.surname + " " + e.name + " " + e.patron] += kopecks;
  }
  return net;
}

TEST_F(BankBatchTest, TheFirstHalfAndTheWholeMonthTogetherCreditTheMonthsNetPayOnce) {
  CompanySettings().WriteString("Vedom", "b1Half", "1");
  const Outcome firstHalf = Batch("REESTR_BANK 1");
  ASSERT_EQ(firstHalf.exitCode, 0) << firstHalf.err;
  const std::map<std::string, int64_t> first =
      CreditedByName(PathAfter(firstHalf.out, "Файл для банка: "));
  CompanySettings().WriteString("Vedom", "b1Half", "0");
  const Outcome wholeMonth = Batch("REESTR_BANK 1");
  ASSERT_EQ(wholeMonth.exitCode, 0) << wholeMonth.err;
  std::map<std::string, int64_t> both =
      CreditedByName(PathAfter(wholeMonth.out, "Файл для банка: "));
  for (const auto& [name, kopecks] : first) {
    EXPECT_GT(kopecks, 0) << name;
    EXPECT_LT(kopecks, both[name]) << name << ": the first half is the smaller part";
    both[name] += kopecks;
  }
  EXPECT_EQ(both, NetPayByName(demo_.Options()));
}

// An installation with the edge cases: employees without an account, with accounts at other
// banks, a non-resident, one without a personal file.
class BankBatchEdgeCasesTest : public ::testing::Test {
 protected:
  std::string FullName(uint32_t recNo) const {
    const tools::DemoEmployee e = tools::MakeDemoEmployee(demo_.Options(), recNo);
    return e.surname + " " + e.name + (e.patron.empty() ? "" : " " + e.patron);
  }

  apptest::DemoInstallation demo_{true};
};

TEST_F(BankBatchEdgeCasesTest, FindingsArePrintedAndUnderStrictTheFileIsNotHandedOver) {
  const Outcome lenient = demo_.Batch("REESTR_BANK 1");
  EXPECT_EQ(lenient.exitCode, 0) << lenient.err;
  const std::string xml = PathAfter(lenient.out, "Файл для банка: ");
  EXPECT_FALSE(xml.empty()) << lenient.out;
  EXPECT_NE(lenient.err.find("Проверка файла: "), std::string::npos) << lenient.err;
  EXPECT_NE(lenient.err.find(FullName(7) + ", ЛицевойСчет: «Не указан № для БИК»"),
            std::string::npos)
      << lenient.err;

  fs::remove(xml);
  const Outcome strict = demo_.Batch("REESTR_BANK 1 --strict");
  EXPECT_EQ(strict.exitCode, 1);
  EXPECT_EQ(PathAfter(strict.out, "Файл для банка: "), "") << strict.out;
  EXPECT_NE(strict.err.find("Файл для банка не передан библиотеке зарплаты"), std::string::npos)
      << strict.err;
  EXPECT_TRUE(fs::exists(xml));  // made, and left for the accountant to see
  EXPECT_NE(strict.out.find("Печатная форма: "), std::string::npos);
}

TEST_F(BankBatchEdgeCasesTest, BankCheckListsTheDeliberateEdgeCasesByName) {
  std::vector<std::string> files;
  for (const char* mode : {"REESTR_BANK 1", "OPEN_BANK 1"}) {
    const Outcome run = demo_.Batch(mode);
    ASSERT_EQ(run.exitCode, 0) << run.err;
    files.push_back(PathAfter(run.out, "Файл для банка: "));
  }
  const Outcome check =
      RunProgram(BANK_CHECK_PROGRAM, demo_.Root(), "'" + files[0] + "' '" + files[1] + "'");
  EXPECT_EQ(check.exitCode, 1) << check.err;
  const std::string& out = check.out;
  const size_t opening = out.find(files[1] + ": ");
  ASSERT_NE(opening, std::string::npos) << out;
  const std::string credit = out.substr(0, opening), open = out.substr(opening);
  // Salary at another bank, the salary bank's account second.
  EXPECT_NE(credit.find(FullName(4) + ", ЛицевойСчет: счёт "), std::string::npos) << credit;
  EXPECT_NE(credit.find("не сходится по контрольному ключу с БИК 044525225"), std::string::npos);
  // No bank details, and an account at the second place only.
  for (uint32_t recNo : {7u, 11u})
    EXPECT_NE(credit.find(FullName(recNo) + ", ЛицевойСчет: «Не указан № для БИК»"),
              std::string::npos)
        << FullName(recNo) << "\n"
        << credit;
  // No personal file: the passport's issue is unknown.
  EXPECT_NE(open.find(FullName(7) + ", УдостоверениеЛичности/ДатаВыдачи: дата не указана"),
            std::string::npos)
      << open;
  EXPECT_NE(open.find(FullName(7) + ", УдостоверениеЛичности/КемВыдан: "), std::string::npos);
  // The non-resident's foreign passport in the place of a Russian one.
  EXPECT_NE(open.find(FullName(9) + ", УдостоверениеЛичности/Серия: серия «MR "), std::string::npos)
      << open;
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
