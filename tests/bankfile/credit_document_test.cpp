// The salary crediting document's builders: header defaults and escaping, the employee block's
// amounts and deductions line, and the trailer's income kind.
#include "bankfile/credit_document.h"

#include <gtest/gtest.h>

#include "exchange_fixture.h"

namespace {

using namespace bankfiletest;

// The fixture hands its ScriptedPayroll to the run context, so the amounts and deductions a test
// scripts per record are what the builders receive.
class CreditDocumentTest : public ExchangeFixture {
 protected:
  CreditDocumentTest() : ExchangeFixture(library_) {}

  // The block of the employee as the pass makes it: his amount asked first, then the block.
  std::string Block(uint32_t recNo, int64_t amount, int64_t withheld, int written = 0) {
    // An empty filter leaves every employee reachable, including those outside department "1".
    OpenTables("");
    tables_.ApTSpis()->GoTo(recNo);
    // Both maps are keyed by record number, and ScriptedPayroll answers from the record its
    // SpisGoTo was last given.
    library_.amountOf[static_cast<int>(recNo)] = amount;
    library_.withheldOf[static_cast<int>(recNo)] = withheld;
    // The file amount is an argument, so it is evaluated before the block is built. `written` is
    // the count of blocks already written, and the block's Нпп is one more than it.
    return bankfile::CreditEmployee(context_, amounts_, written, amounts_.EmployeeFileAmount());
  }

  ScriptedPayroll library_;
  amounts::EmployeeAmounts amounts_{context_};
};

TEST_F(CreditDocumentTest, BlockOfAnEmployee) {
  // Record 4 is Кузнецов, whose account is in the fixture's extra list. 12345000 ten-thousandths
  // is 1234.5 roubles, written "1234.50". With 6 blocks written, Нпп is 7. A zero deduction adds
  // no deductions line.
  EXPECT_EQ(Block(4, 12345000, 0, 6),
            Crlf({"<Сотрудник Нпп=\"7\">", "<Фамилия>Кузнецов</Фамилия>", "<Имя>Иван</Имя>",
                  "<Отчество>Петрович</Отчество>", "<ОтделениеБанка>1234</ОтделениеБанка>",
                  "<ФилиалОтделенияБанка>123456</ФилиалОтделенияБанка>",
                  "<ЛицевойСчет>40817810000000000004</ЛицевойСчет>", "<Сумма>1234.50</Сумма>",
                  "<КодВалюты>643</КодВалюты>", "</Сотрудник>"}));
}

// Amounts are ten-thousandths rounded half up to kopecks: 15000050 gives 1500.01, 15000049 gives
// 1500.00 and 50 gives 0.01. The deductions line appears for any positive deduction, even one that
// rounds to 0.00. A negative deduction gets no line, and 99999999 rounds up to 10000.00.
TEST_F(CreditDocumentTest, AmountsWithTwoDecimalsAndTheDeductionsLineOnlyWhenPositive) {
  const struct {
    int64_t amount;
    int64_t withheld;
    const char* amountText;
    const char* deductionLine;  // empty: no line
  } cases[] = {
      {15000000, 0, "1500.00", ""},
      {15000000, -2505000, "1500.00", ""},
      {15000050, 2505000, "1500.01", "<ОбщаяСуммаУдержаний>250.50</ОбщаяСуммаУдержаний>"},
      {15000049, 1, "1500.00", "<ОбщаяСуммаУдержаний>0.00</ОбщаяСуммаУдержаний>"},
      {50, 99999999, "0.01", "<ОбщаяСуммаУдержаний>10000.00</ОбщаяСуммаУдержаний>"},
  };
  for (const auto& c : cases) {
    // The same record 1 is reused for each case, with that case's scripted values.
    const std::string block = Block(1, c.amount, c.withheld);
    const std::string tail =
        "<Сумма>" + std::string(c.amountText) + "</Сумма>\r\n<КодВалюты>643</КодВалюты>\r\n" +
        (*c.deductionLine ? std::string(c.deductionLine) + "\r\n" : "") + "</Сотрудник>\r\n";
    // Only the tail is compared; names, bank office and account are covered by BlockOfAnEmployee.
    EXPECT_TRUE(block.ends_with(tail)) << c.amount << " " << c.withheld << "\n" << block;
  }
}

TEST_F(CreditDocumentTest, AnEmployeeWithoutAnAccountAtTheChosenBankKeepsHisBlock) {
  // iFilBik and sBikMan make accounts be chosen by another BIK. The fixture's extra list gives no
  // account for 049999999, so the placeholder text takes the account's place while the block is
  // still written.
  platform::ProfileFile(iniFirm_.FileName()).WriteInteger("Bank", "iFilBik", 1);
  platform::ProfileFile(iniFirm_.FileName()).WriteString("Bank", "sBikMan", "049999999");
  const std::string block = Block(1, 10000, 0);
  EXPECT_NE(block.find("<ЛицевойСчет>Не указан № для БИК</ЛицевойСчет>\r\n"), std::string::npos);
}

// With no settings, the dates fall back to 1899-12-30, the contract number to NNNN, the account
// and BIK to zeros, and the register number to 1. Each double quote in the company name becomes a
// space.
TEST_F(CreditDocumentTest, HeaderWithoutSettingsTakesTheDefaults) {
  WriteSettings("");
  WriteCompany("\"Заря\" и \"Восход\"");
  OpenTables();
  const std::string header = bankfile::CreditHeader(context_);
  const std::string id = DocumentId(header);
  ASSERT_FALSE(id.empty());
  EXPECT_EQ(header,
            Crlf({"<?xml version=\"1.0\" encoding=\"windows-1251\" ?>",
                  "<СчетаПК xmlns:xs=\"http://www.w3.org/2001/XMLSchema\" "
                  "xmlns:xsi=\"http://www.w3.org/2001/XMLSchema-instance\" "
                  "xmlns=\"http://v8.1c.ru/edi/edi_stnd/109\" xsi:type=\"СчетПК\" "
                  "ДатаФормирования=\"1899-12-30\" НомерДоговора=\"NNNN\" "
                  "ДатаДоговора=\"1899-12-30\" НаименованиеОрганизации=\" Заря  и  Восход \" "
                  "ИНН=\"7604000000\" РасчетныйСчетОрганизации=\"00000000000000000000\" "
                  "БИК=\"000000000\" ИдПервичногоДокумента=\"" +
                      id + "\" НомерРеестра=\"1\" ДатаРеестра=\"1899-12-30\">",
                  "<ЗачислениеЗарплаты>"}));
  // Each header call makes a new document identifier.
  EXPECT_NE(DocumentId(bankfile::CreditHeader(context_)), id);
}

TEST_F(CreditDocumentTest, HeaderEscapesItsAttributesAndKeepsDatesInTheCalendar) {
  // 2147483647 is outside the calendar, so the formation and register dates fall back to
  // 1899-12-30. A contract date of -1 gives 1899-12-29, the day before.
  WriteSettings(
      "[Main]\r\niDateSost=2147483647\r\n"
      "[Bank]\r\nsNomReestr=7<8\r\n"
      "[BankSber]\r\nsKodFirm=Д-1 \"А&Б\"\r\niDateDog=-1\r\n");
  OpenTables();
  const std::string header = bankfile::CreditHeader(context_);
  // In the contract number, quotes and the ampersand are escaped as entities rather than replaced
  // with spaces, as the company name's quotes are.
  EXPECT_NE(
      header.find(" ДатаФормирования=\"1899-12-30\" НомерДоговора=\"Д-1 &quot;А&amp;Б&quot;\" "
                  "ДатаДоговора=\"1899-12-29\" "),
      std::string::npos)
      << header;
  EXPECT_NE(header.find(" НомерРеестра=\"7&lt;8\" ДатаРеестра=\"1899-12-30\">\r\n"),
            std::string::npos)
      << header;
}

// A missing, zero or negative iIspList gives income kind 1, and a positive one is written as
// given. The total, 1234567890 ten-thousandths, is 123456.789 roubles, written "123456.79".
TEST_F(CreditDocumentTest, TrailerWritesTheIncomeKindAndTheControlSums) {
  const struct {
    const char* settings;
    const char* kind;
  } cases[] = {{"", "1"},
               {"[Bank]\r\niIspList=0\r\n", "1"},
               {"[Bank]\r\niIspList=-5\r\n", "1"},
               {"[Bank]\r\niIspList=3\r\n", "3"}};
  for (const auto& c : cases) {
    // Each case rewrites the settings file, so no case sees an earlier one's iIspList.
    WriteSettings(c.settings);
    EXPECT_EQ(bankfile::CreditTrailer(iniFirm_, 12, testsupport::TenThousandths(1234567890)),
              Crlf({"</ЗачислениеЗарплаты>", "<ВидЗачисления>01</ВидЗачисления>",
                    "<КодВидаДохода>" + std::string(c.kind) + "</КодВидаДохода>",
                    "<КонтрольныеСуммы>", "<КоличествоЗаписей>12</КоличествоЗаписей>",
                    "<СуммаИтого>123456.79</СуммаИтого>", "</КонтрольныеСуммы>", "</СчетаПК>"}))
        << c.settings;
  }
}

}  // namespace
