// bank-check as support staff use it: what it prints for each file and its exit codes.
#include "tools/bank_check/bank_check.h"

#include <gtest/gtest.h>

#include <sstream>

#include "platform/codepage.h"
#include "support/temp_dir.h"

namespace {

// The exit code and the text of both streams from one run, so each test can check all three
// together.
struct Result {
  int code;
  std::string out, err;
};

// Calls the tool in process with string streams standing in for the console, so its output is
// compared as exact text and nothing reaches the terminal.
Result RunTool(const std::vector<std::string>& args) {
  std::ostringstream out, err;
  const int code = tools::RunBankCheck(args, out, err);
  return {code, out.str(), err.str()};
}

// An account opening list of one employee, as another program of the project might write it;
// `surname` and `series` go in as given.
std::string OpeningList(const std::string& surname, const std::string& series) {
  return platform::Utf8ToCp1251(
      "<?xml version=\"1.0\" encoding=\"windows-1251\"?>\n"
      "<СчетаПК ДатаФормирования=\"2024-04-05\" НомерДоговора=\"38140\" ДатаДоговора=\"2023-12-01\""
      " НаименованиеОрганизации=\"ООО Ромашка\" ИНН=\"7701123451\""
      " РасчетныйСчетОрганизации=\"40702810200000000001\" БИК=\"044525225\""
      " ИдПервичногоДокумента=\"0F8FAD5B-D9CB-469F-A165-70867728950E\">\n"
      "<ОткрытиеСчетов><Сотрудник Нпп=\"1\"><Фамилия>" +
      surname +
      "</Фамилия><Имя>Анна</Имя><Отчество/><ОтделениеБанка>9038</ОтделениеБанка>"
      "<ФилиалОтделенияБанка>1774</ФилиалОтделенияБанка>"
      "<ВидВклада КодВидаВклада=\"50\" КодПодвидаВклада=\"2\" КодВалюты=\"810\"/>"
      "<УдостоверениеЛичности><ВидДокумента>Паспорт РФ</ВидДокумента><Серия>" +
      series +
      "</Серия><Номер>123456</Номер><ДатаВыдачи>2005-03-01</ДатаВыдачи><КемВыдан>ОВД</КемВыдан>"
      "<КодВидаДокумента>21</КодВидаДокумента></УдостоверениеЛичности>"
      "<ДатаРождения>1980-05-17</ДатаРождения><Пол>Ж</Пол>"
      "<АдресМестаРаботы><Индекс/><Страна><СтранаНазвание>РФ</СтранаНазвание></Страна>"
      "<Регион><РегионНазвание>Москва</РегионНазвание><РегионСокращение>г</РегионСокращение>"
      "</Регион><Дом>7</Дом></АдресМестаРаботы><Должность>сотрудник</Должность>"
      "<АдресПрописки><Индекс/><Страна><СтранаНазвание>РФ</СтранаНазвание></Страна>"
      "<Регион><РегионНазвание/><РегионСокращение/></Регион><Дом>1</Дом></АдресПрописки>"
      "<АдресПроживания><Индекс/><Страна><СтранаНазвание>РФ</СтранаНазвание></Страна>"
      "<Регион><РегионНазвание/><РегионСокращение/></Регион><Дом>1</Дом></АдресПроживания>"
      "<ДомашнийТелефон>0000000000</ДомашнийТелефон>"
      "<ЭмбоссированныйТекст Поле1=\"ANNA\" Поле2=\"KIM\"/><Резидент>true</Резидент>"
      "<Гражданство>РОССИЯ</Гражданство><КатегорияНаселения>207</КатегорияНаселения>"
      "</Сотрудник></ОткрытиеСчетов>\n"
      "<КонтрольныеСуммы><КоличествоЗаписей>1</КоличествоЗаписей><СуммаИтого>0</СуммаИтого>"
      "</КонтрольныеСуммы></СчетаПК>\n");
}

// Each test gets its own TempDir, so the files it writes are gone when it ends.
class BankCheckTest : public ::testing::Test {
 protected:
  // Returns the path as a string, the form RunTool's arguments take.
  std::string File(const std::string& name, const std::string& bytes) const {
    const std::string path = (dir_.Path() / name).string();
    testsupport::WriteFile(path, bytes);
    return path;
  }

  testsupport::TempDir dir_;
};

TEST_F(BankCheckTest, EachFileGetsItsCountAndFindingsAndTheWorstDecidesTheExitCode) {
  // The two lists differ only in the series. "45 04" has the passport form, and "MR 24" is the one
  // the tool must report.
  const std::string good = File("0001001o.XML", OpeningList("Ким", "45 04"));
  const std::string bad = File("0001002o.XML", OpeningList("Ким", "MR 24"));
  // The first 400 bytes of a good list end in the middle of the XML, so the file cannot be parsed.
  const std::string broken = File("broken.XML", OpeningList("Ким", "45 04").substr(0, 400));
  const std::string missing = (dir_.Path() / "missing.XML").string();

  // A clean file gives kNoFindings, a "0 замечаний" line and nothing on the error stream.
  Result r = RunTool({good});
  EXPECT_EQ(r.code, tools::kNoFindings);
  EXPECT_EQ(r.out, good + ": 0 замечаний\n");
  EXPECT_EQ(r.err, "");

  // Files are reported in the order given, and the exit code follows the worse one. Each finding
  // names the line (3, where the employee's element is), the Нпп, the name and the element path.
  r = RunTool({good, bad});
  EXPECT_EQ(r.code, tools::kFindings);
  EXPECT_EQ(r.out, good + ": 0 замечаний\n" + bad +
                       ": 1 замечание\n  строка 3, Нпп 1 Ким Анна, УдостоверениеЛичности/Серия: "
                       "серия «MR 24» не в форме «NN NN» паспорта РФ\n");

  // An unparsable file outranks a file with findings, so the code is kUnreadable even though the
  // bad list comes second. Only the start of the report and the XML phrase are checked, not the
  // rest of the message.
  r = RunTool({broken, bad});
  EXPECT_EQ(r.code, tools::kUnreadable);
  EXPECT_TRUE(r.out.starts_with(broken + ": 1 замечание\n  строка ")) << r.out;
  EXPECT_NE(r.out.find(": не читается как XML: "), std::string::npos) << r.out;

  // A file that cannot be opened is reported as one finding naming it, with the same exit code as
  // unparsable XML.
  r = RunTool({missing});
  EXPECT_EQ(r.code, tools::kUnreadable);
  EXPECT_EQ(r.out, missing + ": 1 замечание\n  файл " + missing + " не читается\n");
}

// The account passes the control key with the document's own БИК 044525225, so a plain run finds
// nothing. Naming another bank with --bik makes the same account fail against 044525974.
TEST_F(BankCheckTest, TheBikOfTheEmployeesBankIsTheDocumentsUnlessGiven) {
  // A re-issue list naming an account of the bank of BIK 044525225.
  const std::string list = File(
      "0001001r.XML",
      platform::Utf8ToCp1251(
          "<?xml version=\"1.0\" encoding=\"windows-1251\"?><СчетаПК "
          "ДатаФормирования=\"2024-04-05\""
          " НомерДоговора=\"38140\" ДатаДоговора=\"2023-12-01\" НаименованиеОрганизации=\"ООО\""
          " ИНН=\"7701123451\" РасчетныйСчетОрганизации=\"40702810200000000001\""
          " БИК=\"044525225\" ИдПервичногоДокумента=\"x\"><ОткрытиеСчетов>"
          "<Сотрудник Нпп=\"1\"><Фамилия>Ким</Фамилия><Имя>Анна</Имя><Отчество/>"
          "<ОтделениеБанка>9038</ОтделениеБанка><ФилиалОтделенияБанка>1774</ФилиалОтделенияБанка>"
          "<УдостоверениеЛичности><ВидДокумента>Паспорт РФ</ВидДокумента><Серия>45 04</Серия>"
          "<Номер>123456</Номер></УдостоверениеЛичности>"
          "<ЛицевойСчет>40817810700000000001</ЛицевойСчет></Сотрудник></ОткрытиеСчетов>"
          "<КонтрольныеСуммы><КоличествоЗаписей>1</КоличествоЗаписей><СуммаИтого>0</СуммаИтого>"
          "</КонтрольныеСуммы></СчетаПК>"));
  EXPECT_EQ(RunTool({list}).code, tools::kNoFindings);
  const Result elsewhere = RunTool({"--bik", "044525974", list});
  EXPECT_EQ(elsewhere.code, tools::kFindings);
  EXPECT_NE(elsewhere.out.find("Нпп 1 Ким Анна, ЛицевойСчет: счёт 40817810700000000001 не "
                               "сходится по контрольному ключу с БИК 044525974"),
            std::string::npos)
      << elsewhere.out;
}

TEST_F(BankCheckTest, ABadCommandLineEndsWithTwoAndTheUsage) {
  // The argument lists are: no arguments, --bik without a value, two BIK values the tool rejects,
  // and an unknown option. Each must give kBankCheckBadCommandLine, the usage on the error stream
  // and nothing on standard output.
  for (const std::vector<std::string>& args : {std::vector<std::string>{},
                                               {"--bik"},
                                               {"--bik", "12345678", "x.XML"},
                                               {"--bik", "000000000", "x.XML"},
                                               {"--what", "x.XML"}}) {
    const Result r = RunTool(args);
    EXPECT_EQ(r.code, tools::kBankCheckBadCommandLine);
    EXPECT_NE(r.err.find("Использование: bank-check"), std::string::npos) << r.err;
    EXPECT_EQ(r.out, "");
  }
  // Asking for help is not an error: it exits 0 and prints the usage, with the --bik option, on
  // standard output.
  const Result help = RunTool({"--help"});
  EXPECT_EQ(help.code, 0);
  EXPECT_NE(help.out.find("--bik БИК"), std::string::npos);
}

}  // namespace
