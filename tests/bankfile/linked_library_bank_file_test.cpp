// The crediting file with the payroll library itself: the amounts and writ deductions that the
// library works out from the company's entries go into the document the bank receives.
#include <gtest/gtest.h>

#include <memory>

#include "amounts/payroll_library.h"
#include "exchange_fixture.h"
#include "payroll/testing.h"
#include "tools/demo_installation/table_layouts.h"
#include "xbase/dbf_writer.h"

namespace {

using namespace bankfiletest;

// One entry row for NY.DBF: the employee's UNIC, the half of the month, the kind code, the amount
// as text, and whether the row is withheld rather than earned.
struct Entry {
  const char* unic;
  int half;
  const char* kind;
  const char* summa;
  bool deduction;
};

// The library, created before the fixture that hands it to the run.
struct LinkedLibraryHolder {
  // Loaded with an empty argument; the fixture below dereferences it without a check, so it must
  // load.
  std::unique_ptr<amounts::PayrollLibrary> linked = amounts::LoadPayrollLibrary("");
};

// Base classes are built in the order they are listed, so the holder comes first and `linked`
// already exists when ExchangeFixture's constructor is handed `*linked`.
class LinkedLibraryBankFileTest : private LinkedLibraryHolder, public ExchangeFixture {
 protected:
  LinkedLibraryBankFileTest() : ExchangeFixture(*linked) {
    // March entries: Иванов 20000.00 salary less 2600.00 tax and 1000.50 alimony; Петрова
    // 7000.00 in the first half; Кузнецов nothing; О'Нил more withheld than earned; Сидоров is in
    // another department.
    WriteEntries({{"1", 2, "ОКЛ", "20000.00", false},
                  {"1", 2, "НДФЛ", "2600.00", true},
                  {"1", 2, "АЛИМ", "1000.50", true},
                  {"2", 1, "ОКЛ", "7000.00", false},
                  {"3", 2, "ОКЛ", "99999.00", false},
                  {"5", 2, "ОКЛ", "123.45", false},
                  {"5", 2, "НДФЛ", "200.00", true}});
  }
  // The program folder is set before the library builds its data module, so the module is created
  // against this installation.
  void SetUp() override {
    payroll::SetProgramDirForTesting(inst_.ProgramDir());
    linked->MorvaDataModCreat();
  }
  // Teardown runs in the reverse order of SetUp: the module is destroyed while the program folder
  // still points at the installation, and only then is the folder reset and the fixture's own
  // teardown run.
  void TearDown() override {
    linked->MorvaDataModDestroy();
    payroll::SetProgramDirForTesting("");
    ExchangeFixture::TearDown();
  }

  // Writes every entry into NY.DBF for month 3, with HALF stored as a number.
  void WriteEntries(const std::vector<Entry>& entries) const {
    xbase::DbfWriter ny(inst_.Year() / "NY.DBF", tools::NyLayout());
    for (const Entry& e : entries)
      ny.Append({{"UNIC", std::string(e.unic)},
                 {"MES", 3.0},
                 {"HALF", static_cast<double>(e.half)},
                 {"KOD_YDER", std::string(e.kind)},
                 {"SUMMA", std::string(e.summa)},
                 {"L_YDER", e.deduction}});
    // Nothing is on disk until Save.
    ny.Save();
  }
};

TEST_F(LinkedLibraryBankFileTest, CreditingFileCarriesTheLibrarysAmounts) {
  OpenTables();
  testing::internal::CaptureStdout();
  MakeBankFile(common::RunMode::kReestrBank);
  // The captured output is read here, after the run, because the notice is printed during
  // MakeBankFile.
  const std::string notice = testing::internal::GetCapturedStdout();

  const fs::path file = BankFolder() / "1234007z.XML";
  const std::string bytes = testsupport::ReadFile(file);
  const std::string blocks = Crlf({"<Сотрудник Нпп=\"1\">",
                                   "<Фамилия>Иванов</Фамилия>",
                                   "<Имя>Пётр</Имя>",
                                   "<Отчество>Ильич</Отчество>",
                                   "<ОтделениеБанка>1234</ОтделениеБанка>",
                                   "<ФилиалОтделенияБанка>123456</ФилиалОтделенияБанка>",
                                   "<ЛицевойСчет>40817810000000000001</ЛицевойСчет>",
                                   "<Сумма>16399.50</Сумма>",
                                   "<КодВалюты>643</КодВалюты>",
                                   "<ОбщаяСуммаУдержаний>1000.50</ОбщаяСуммаУдержаний>",
                                   "</Сотрудник>",
                                   "<Сотрудник Нпп=\"2\">",
                                   "<Фамилия>Петрова</Фамилия>",
                                   "<Имя>Анна</Имя>",
                                   "<Отчество>Сергеевна</Отчество>",
                                   "<ОтделениеБанка>1234</ОтделениеБанка>",
                                   "<ФилиалОтделенияБанка>123456</ФилиалОтделенияБанка>",
                                   "<ЛицевойСчет>40817810000000000002</ЛицевойСчет>",
                                   "<Сумма>7000.00</Сумма>",
                                   "<КодВалюты>643</КодВалюты>",
                                   "</Сотрудник>"});
  // The identifier is read back from the written file, so the comparison below covers every other
  // byte of the document.
  const std::string id = DocumentId(platform::Cp1251ToUtf8(bytes));
  // Worked totals: 20000.00 − 2600.00 − 1000.50 = 16399.50 for the first block, plus 7000.00 gives
  // 23399.50 over two records. Only the 1000.50 alimony shows as ОбщаяСуммаУдержаний, and an extra
  // CR LF follows the trailer.
  EXPECT_EQ(bytes, platform::Utf8ToCp1251(Crlf(CreditHeaderLines("ООО Ромашка", id)) + blocks +
                                          Crlf(CreditTrailerLines("2", "23399.50")) + "\r\n"));
  // A run that goes as expected leaves no notices.
  EXPECT_TRUE(notices_.empty());
  // Without a display the library announces the file on standard output.
  EXPECT_EQ(notice, "Файл для банка: " + (BankFolder() / "1234007z.XML").string() + "\n");
}

}  // namespace
