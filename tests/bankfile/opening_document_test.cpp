// The account opening and card re-issue documents: the blocks byte for byte, the passport split,
// the place of birth, the embossed name, the header and the trailer, escaping, and a whole
// document read by an XML parser.
#include "bankfile/opening_document.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cctype>
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "data/table_module.h"
#include "platform/codepage.h"
#include "support/fake_payroll_library.h"
#include "support/installation.h"

namespace {

namespace fs = std::filesystem;
using testsupport::Row;

// Lines ended by CR LF, as the documents are written.
std::string Crlf(const std::vector<std::string>& lines) {
  // Every line, the last included, gets its own CR LF.
  std::string text;
  for (const std::string& line : lines) text.append(line).append("\r\n");
  return text;
}

// The value of the first line "<element>value</element>" of a block; nothing when there is none.
std::optional<std::string> ValueOf(const std::string& block, const std::string& element) {
  // The closing tag includes CR LF, so only a whole line matches. An element present with an empty
  // value gives "" rather than nullopt.
  const std::string open = "<" + element + ">";
  const std::string close = "</" + element + ">\r\n";
  for (size_t begin = 0; begin < block.size();) {
    // Lines are found by their CR LF; the blocks under test end every line with one.
    const size_t end = block.find("\r\n", begin) + 2;
    const std::string_view line(block.data() + begin, end - begin);
    if (line.starts_with(open) && line.ends_with(close))
      return std::string(line.substr(open.size(), line.size() - open.size() - close.size()));
    begin = end;
  }
  return std::nullopt;
}

bool HasLine(const std::string& block, const std::string& line) {
  // The block is prefixed with CR LF so its first line can match too, and the line is searched
  // between two CR LFs so that a fragment inside a longer line does not count.
  return ("\r\n" + block).find("\r\n" + line + "\r\n") != std::string::npos;
}

// The header with its document identifier masked by "#" once the identifier has been found to be
// a GUID of 8-4-4-4-12 upper-case hexadecimal digits; the header unchanged otherwise.
std::string WithoutGuid(std::string header) {
  const std::string attribute = "ИдПервичногоДокумента=\"";
  const size_t start = header.find(attribute);
  if (start == std::string::npos) return header;
  const size_t begin = start + attribute.size();
  // The identifier must fill exactly 36 characters and be followed by the closing quote at offset
  // 36.
  if (header.size() < begin + 37 || header[begin + 36] != '"') return header;
  for (size_t i = 0; i < 36; ++i) {
    const char c = header[begin + i];
    // Dashes are expected at offsets 8, 13, 18 and 23; every other offset must be an upper-case
    // hexadecimal digit.
    const bool dash = i == 8 || i == 13 || i == 18 || i == 23;
    if (dash ? c != '-' : !std::isxdigit(static_cast<unsigned char>(c)) || std::islower(c))
      return header;
  }
  // Only the 36 identifier characters are masked, so every other byte of the header is still
  // compared.
  return header.replace(begin, 36, std::string(36, '#'));
}

// Each descriptor gives the field name, the type letter and the width; date and logical fields
// take no width.
const std::vector<xbase::FieldDescriptor> kSpisFields{
    {"UNIC", 'C', 8},  {"SURNAME", 'C', 25}, {"NAME", 'C', 17},      {"PATRON", 'C', 20},
    {"PASP", 'C', 24}, {"KOD_DOC", 'C', 2},  {"DAT_BORN", 'D'},      {"MAN", 'L'},
    {"DATA_IN", 'D'},  {"REZIDENT", 'L'},    {"KOD_REGION", 'C', 2}, {"DISTRICT", 'C', 40},
    {"TOWN", 'C', 40}, {"PUNKT", 'C', 40},   {"STREET", 'C', 40},    {"HOUSE", 'C', 8},
    {"KOR", 'C', 8},   {"FLAT", 'C', 8},     {"FACE_PI", 'N', 6}};

const std::vector<xbase::FieldDescriptor> kFirmaFields{
    {"NAME", 'C', 240}, {"INN", 'C', 12},   {"KOD_REGION", 'C', 2}, {"DISTRICT", 'C', 40},
    {"TOWN", 'C', 40},  {"PUNKT", 'C', 40}, {"STREET", 'C', 40},    {"HOUSE", 'C', 8},
    {"KOR", 'C', 8},    {"FLAT", 'C', 8},   {"FACE_PI", 'N', 6}};

const std::vector<xbase::FieldDescriptor> kAnkFields{
    {"UNIC", 'C', 8},      {"MBD", 'C', 60},       {"PSP_DATE", 'D'},     {"PSP_KPDR", 'C', 7},
    {"MR_STATE", 'C', 30}, {"MR_REGION", 'C', 40}, {"MR_DISTR", 'C', 40}, {"MR_PUNKT", 'C', 40}};

// An employee living in Yaroslavl; `extra` adds or overrides fields.
Row Employee(const std::string& unic, const std::string& surname, const std::string& name,
             Row extra = {}) {
  // Defaults for every test: passport "12 34 567890", document code 21, born 1980-05-17, male,
  // resident, living in Yaroslavl with index 150000.
  Row row{{"UNIC", unic},
          {"SURNAME", surname},
          {"NAME", name},
          {"PATRON", std::string("Ильич")},
          {"PASP", std::string("12 34 567890")},
          {"KOD_DOC", std::string("21")},
          {"DAT_BORN", xbase::Date::FromYmd(1980, 5, 17)},
          {"MAN", true},
          {"REZIDENT", true},
          {"KOD_REGION", std::string("76")},
          {"TOWN", std::string("Ярославль г")},
          {"STREET", std::string("Ленина ул")},
          {"HOUSE", std::string("5")},
          {"KOR", std::string("2")},
          {"FLAT", std::string("12")},
          {"FACE_PI", 150000.0}};
  // An override removes the default of the same name and is appended at the end of the row. When
  // `extra` names a field twice, the later one wins.
  for (const auto& cell : extra) {
    std::erase_if(row, [&cell](const auto& given) { return given.first == cell.first; });
    row.push_back(cell);
  }
  return row;
}

Row Ank(const std::string& unic, Row extra = {}) {
  // Only UNIC is added; any personal-file field not given in `extra` is left blank.
  extra.emplace_back("UNIC", unic);
  return extra;
}

// MBD holds a comma, which comes out as a space in КемВыдан. MR_DISTR shows up in the block as
// Регион and MR_REGION as Район.
const Row kFullAnk = Ank("1", {{"MBD", std::string("ОВД Кировского р-на, г. Ярославля")},
                               {"PSP_DATE", xbase::Date::FromYmd(2001, 2, 3)},
                               {"PSP_KPDR", std::string("762-001")},
                               {"MR_STATE", std::string("Россия")},
                               {"MR_DISTR", std::string("Ярославская обл")},
                               {"MR_REGION", std::string("Ростовский р-н")},
                               {"MR_PUNKT", std::string("Ростов г")}});

class OpeningDocumentTest : public ::testing::Test {
 protected:
  OpeningDocumentTest() {
    // Region code 76 maps to "Ярославская обл"; the documents split this into the name
    // "Ярославская" and the abbreviation "обл".
    library_.regionNames = {{"76", "Ярославская обл"}};
    WriteCompany("ООО Ромашка");
    // The office 8614 is written whole, while the branch 123456 comes out as 1234.
    WriteSettings(
        "[BankSber]\r\nsOtdBank=8614\r\nsFilBank=123456\r\n"
        "[Firma]\r\nsTelBuh=4852000000\r\n");
  }
  // Restores the working folder captured when the fixture was built, so later tests start in the
  // same folder.
  void TearDown() override { fs::current_path(startFolder_); }

  void WriteCompany(const std::string& name) {
    testsupport::WriteTable(inst_.Work() / "FIRMA.DBF", kFirmaFields,
                            {{{"NAME", name},
                              {"INN", std::string("7604000000")},
                              {"KOD_REGION", std::string("76")},
                              {"TOWN", std::string("Ярославль г")},
                              {"STREET", std::string("Свободы ул")},
                              {"HOUSE", std::string("1")},
                              {"FACE_PI", 150001.0}}});
  }
  void WriteSettings(const std::string& text) {
    testsupport::WriteIni(inst_.Company() / "MORVA.INI", text);
  }
  void WriteEmployees(const std::vector<Row>& rows) {
    testsupport::WriteTable(inst_.Year() / "SPIS.DBF", kSpisFields, rows);
  }
  void WriteAnk(const std::vector<Row>& rows) {
    testsupport::WriteTable(inst_.Ank() / "ANK.DBF", kAnkFields, rows);
    // The personal file gets an index on UNIC, written after the table it indexes.
    testsupport::WriteIndex(inst_.Ank() / "ANK.DBF", inst_.Ank() / "ank.ntx", "UNIC");
  }

  // Opens the tables as the run does and stands on the employee.
  void StandOn(uint32_t recNo) {
    // All three tables are opened before the record pointer is moved.
    tables_.ApTSpis().Open();
    tables_.ApTFirma().Open();
    tables_.ApTAnk().Open();
    // Record numbers start at 1, in the table's own order.
    tables_.ApTSpis()->GoTo(recNo);
  }
  // `written` is the number of blocks already written; the block's Нпп is `written` + 1.
  std::string Opening(uint32_t recNo, int written = 0) {
    StandOn(recNo);
    return bankfile::OpeningEmployee(context_, written);
  }
  std::string Remake(uint32_t recNo, int written = 0) {
    StandOn(recNo);
    return bankfile::RemakeEmployee(context_, written);
  }

  // Members are built in this order: the folder is captured first, tables_ needs inst_, and
  // context_ needs tables_, library_ and iniFirm_, which are all declared above it.
  fs::path startFolder_ = fs::current_path();
  testsupport::Installation inst_;
  testsupport::FakePayrollLibrary library_;
  data::TDModSpis tables_{inst_.ProgramDir(), settings::MyOrgSettings(inst_.ProgramDir()), "2008"};
  settings::SettingsFile iniFirm_ =
      settings::CompanySettings(inst_.ProgramDir(), "FIRM1\\", "2008");
  amounts::RunContext context_{tables_, library_, iniFirm_, inst_.ProgramDir(), "2008"};
};

// The place block of both Yaroslavl addresses up to the street.
std::vector<std::string> YaroslavlPlaces(const std::string& street) {
  return {"<Индекс>",
          "<Страна>",
          "<СтранаНазвание>Российская Федерация</СтранаНазвание>",
          "</Страна>",
          "<Регион>",
          "<РегионНазвание>Ярославская</РегионНазвание>",
          "<РегионСокращение>обл</РегионСокращение>",
          "</Регион>",
          "<Город>",
          "<ГородНазвание>Ярославль</ГородНазвание>",
          "<ГородСокращение>г</ГородСокращение>",
          "</Город>",
          "<Улица>",
          "<УлицаНазвание>" + street + "</УлицаНазвание>",
          "<УлицаСокращение>ул</УлицаСокращение>",
          "</Улица>"};
}

std::vector<std::string> Address(const std::string& element, const std::string& index,
                                 const std::string& street, std::vector<std::string> rest) {
  // The index replaces the empty <Индекс> placeholder, and `rest` follows the street.
  std::vector<std::string> lines{"<" + element + ">"};
  for (const std::string& line : YaroslavlPlaces(street))
    lines.push_back(line == "<Индекс>" ? "<Индекс>" + index + "</Индекс>" : line);
  lines.insert(lines.end(), rest.begin(), rest.end());
  lines.push_back("</" + element + ">");
  return lines;
}

TEST_F(OpeningDocumentTest, OpeningBlockByteForByte) {
  // The employee stands at record 2 but has UNIC "1", which is the UNIC of kFullAnk. The personal
  // file is therefore matched by UNIC, not by record position.
  WriteEmployees({Employee("7", "Другой", "Иван"), Employee("1", "Щукин", "Пётр")});
  WriteAnk({kFullAnk});
  // Four blocks already written, so Нпп is "5".
  const std::string block = Opening(2, 4);

  std::vector<std::string> lines{
      "<Сотрудник Нпп=\"5\">",
      "<Фамилия>Щукин</Фамилия>",
      "<Имя>Пётр</Имя>",
      "<Отчество>Ильич</Отчество>",
      "<ОтделениеБанка>8614</ОтделениеБанка>",
      "<ФилиалОтделенияБанка>1234</ФилиалОтделенияБанка>",
      "<ВидВклада КодВидаВклада=\"50\" КодПодвидаВклада=\"2\" КодВалюты=\"810\" />",
      "<УдостоверениеЛичности>",
      "<ВидДокумента>Паспорт РФ</ВидДокумента>",
      "<Серия>12 34</Серия>",
      "<Номер>567890</Номер>",
      "<ДатаВыдачи>2001-02-03</ДатаВыдачи>",
      "<КемВыдан>ОВД Кировского р-на  г. Ярославля</КемВыдан>",
      "<КодПодразделения>762-001</КодПодразделения>",
      "<КодВидаДокумента>21</КодВидаДокумента>",
      "</УдостоверениеЛичности>",
      "<ДатаРождения>1980-05-17</ДатаРождения>",
      "<Пол>М</Пол>"};
  // The work address comes from FIRMA.DBF: index 150001 from FACE_PI, house 1, and no building or
  // flat.
  for (const std::string& line : Address("АдресМестаРаботы", "150001", "Свободы", {"<Дом>1</Дом>"}))
    lines.push_back(line);
  for (const char* line :
       {"<Должность>сотрудник</Должность>", "<МестоРождения>", "<Страна>",
        "<СтранаНазвание>Россия</СтранаНазвание>", "</Страна>", "<Регион>",
        "<РегионНазвание>Ярославская обл</РегионНазвание>", "</Регион>", "<Район>",
        "<РайонНазвание>Ростовский р-н</РайонНазвание>", "</Район>", "<НаселенныйПункт>",
        "<НаселенныйПунктНазвание>Ростов г</НаселенныйПунктНазвание>", "</НаселенныйПункт>",
        "</МестоРождения>"})
    lines.push_back(line);
  for (const char* element : {"АдресПрописки", "АдресПроживания"})
    for (const std::string& line :
         Address(element, "150000", "Ленина",
                 {"<Дом>5</Дом>", "<Корпус>2</Корпус>", "<Квартира>12</Квартира>"}))
      lines.push_back(line);
  for (const char* line : {"<РабочийТелефон>4852000000</РабочийТелефон>",
                           "<ДомашнийТелефон>0000000000</ДомашнийТелефон>",
                           "<ЭмбоссированныйТекст Поле1=\"PYOTR\" Поле2=\"SHCHUKIN\"/>",
                           "<Резидент>true</Резидент>", "<Гражданство>РОССИЯ</Гражданство>",
                           "<КатегорияНаселения>207</КатегорияНаселения>", "</Сотрудник>"})
    lines.push_back(line);
  EXPECT_EQ(block, Crlf(lines));

  // "<Сотрудник Нпп="5">" in windows-1251: one byte a character.
  EXPECT_EQ(platform::Utf8ToCp1251(block).substr(0, 21),
            "<\xD1\xEE\xF2\xF0\xF3\xE4\xED\xE8\xEA \xCD\xEF\xEF=\"5\">\r\n");
  EXPECT_EQ(platform::Utf8ToCp1251(block), platform::Utf8ToCp1251(Crlf(lines)));
}

TEST_F(OpeningDocumentTest, RemakeBlockByteForByte) {
  WriteEmployees({Employee("1", "Щукин", "Пётр"), Employee("2", "Ёлкин", "Олег")});
  // Only UNIC "1" has an account in the extra employee table.
  inst_.WriteExtSpis(
      {{{"UNIC", std::string("1")}, {"BNK_SCHET", std::string("40817810000000000001")}}});
  const auto block = [](const std::string& number, const std::string& surname,
                        const std::string& name, const std::string& account) {
    return Crlf({"<Сотрудник Нпп=\"" + number + "\">", "<Фамилия>" + surname + "</Фамилия>",
                 "<Имя>" + name + "</Имя>", "<Отчество>Ильич</Отчество>",
                 "<ОтделениеБанка>8614</ОтделениеБанка>",
                 "<ФилиалОтделенияБанка>1234</ФилиалОтделенияБанка>", "<УдостоверениеЛичности>",
                 "<ВидДокумента>Паспорт РФ</ВидДокумента>", "<Серия>12 34</Серия>",
                 "<Номер>567890</Номер>", "</УдостоверениеЛичности>",
                 "<ЛицевойСчет>" + account + "</ЛицевойСчет>", "</Сотрудник>"});
  };
  EXPECT_EQ(Remake(1, 0), block("1", "Щукин", "Пётр", "40817810000000000001"));
  // Without bank details the bank still gets the employee, and is told why there is no account.
  EXPECT_EQ(Remake(2, 1), block("2", "Ёлкин", "Олег", "Не указан № для БИК"));
}

TEST_F(OpeningDocumentTest, PassportTextSplitsIntoSeriesAndNumber) {
  struct Case {
    std::string pasp, series, number;
  };
  // The series is the first five characters and the number starts at the seventh, so the sixth is
  // dropped. Example: "1234 567890" gives "1234 " and "67890". Cutting counts characters, so
  // "IV-АБ" stays whole. Shorter texts leave the number empty.
  const std::vector<Case> cases{{"12 34 567890", "12 34", "567890"},
                                {"1234 567890", "1234 ", "67890"},
                                {"IV-АБ 123456", "IV-АБ", "123456"},
                                {"12 34 ", "12 34", ""},
                                {"12 3", "12 3", ""},
                                {"", "", ""}};
  std::vector<Row> rows;
  for (size_t i = 0; i < cases.size(); ++i)
    rows.push_back(Employee(std::to_string(i + 1), "Петров", "Иван", {{"PASP", cases[i].pasp}}));
  WriteEmployees(rows);
  for (size_t i = 0; i < cases.size(); ++i) {
    // Both kinds of document split the passport the same way.
    for (const std::string& block : {Opening(i + 1), Remake(i + 1)}) {
      EXPECT_EQ(ValueOf(block, "Серия"), cases[i].series) << cases[i].pasp;
      EXPECT_EQ(ValueOf(block, "Номер"), cases[i].number) << cases[i].pasp;
    }
  }
}

TEST_F(OpeningDocumentTest, EmployeeWithoutPersonalFileStillGetsABlock) {
  // UNIC "3" has no personal file, and the birth date is blank.
  WriteEmployees({Employee("3", "Петрова", "Анна", {{"DAT_BORN", xbase::Date()}, {"MAN", false}})});
  WriteAnk({kFullAnk});
  const std::string block = Opening(1);
  // A blank or missing date prints as 1899-12-30.
  EXPECT_EQ(ValueOf(block, "ДатаВыдачи"), "1899-12-30");
  // The issuing office is written empty, but the office code and place of birth are left out
  // entirely.
  EXPECT_EQ(ValueOf(block, "КемВыдан"), "");
  EXPECT_EQ(ValueOf(block, "КодПодразделения"), std::nullopt);
  EXPECT_EQ(block.find("МестоРождения"), std::string::npos);
  EXPECT_EQ(ValueOf(block, "ДатаРождения"), "1899-12-30");
  // MAN false gives "Ж".
  EXPECT_EQ(ValueOf(block, "Пол"), "Ж");
  EXPECT_TRUE(block.ends_with("</Сотрудник>\r\n"));
}

TEST_F(OpeningDocumentTest, IssuingOfficeCodeOnlyWhenNotBlank) {
  WriteEmployees({Employee("1", "А", "Б"), Employee("2", "В", "Г")});
  // The first code holds only blanks. Each comma in MBD becomes one space, so two commas give two
  // spaces.
  WriteAnk({Ank("1", {{"PSP_KPDR", std::string("   ")}, {"MBD", std::string("УФМС,,Ярославль")}}),
            Ank("2", {{"PSP_KPDR", std::string(" 76-01")}})});
  EXPECT_EQ(ValueOf(Opening(1), "КодПодразделения"), std::nullopt);
  EXPECT_EQ(ValueOf(Opening(1), "КемВыдан"), "УФМС  Ярославль");
  // The leading blank is kept; blankness decides only whether the element appears.
  EXPECT_EQ(ValueOf(Opening(2), "КодПодразделения"), " 76-01");  // written as read
}

TEST_F(OpeningDocumentTest, PlaceOfBirthGroupHasTheGivenPartsOnly) {
  struct Case {
    std::string state, distr, region, punkt;
    std::vector<std::string> group;  // empty: no group at all
  };
  // The parts are given as state, MR_DISTR, MR_REGION and punkt. The output puts MR_DISTR under
  // Регион and MR_REGION under Район. A part of blanks alone counts as absent, but a non-blank
  // value keeps its leading blank.
  const std::vector<Case> cases{
      {"Россия", "", "", "", {}},  // the country alone does not open the group
      {"", "", "", "", {}},
      {"Россия", "  ", "", "", {}},
      {"",
       "",
       "",
       "Углич г",
       {"<МестоРождения>", "<НаселенныйПункт>",
        "<НаселенныйПунктНазвание>Углич г</НаселенныйПунктНазвание>", "</НаселенныйПункт>",
        "</МестоРождения>"}},
      {"СССР",
       "",
       " Угличский р-н",
       "",
       {"<МестоРождения>", "<Страна>", "<СтранаНазвание>СССР</СтранаНазвание>", "</Страна>",
        "<Район>", "<РайонНазвание> Угличский р-н</РайонНазвание>", "</Район>",
        "</МестоРождения>"}},
      {"",
       "Ярославская обл",
       "",
       "",
       {"<МестоРождения>", "<Регион>", "<РегионНазвание>Ярославская обл</РегионНазвание>",
        "</Регион>", "</МестоРождения>"}},
  };
  std::vector<Row> employees, files;
  for (size_t i = 0; i < cases.size(); ++i) {
    const std::string unic = std::to_string(i + 1);
    employees.push_back(Employee(unic, "Петров", "Иван"));
    files.push_back(Ank(unic, {{"MR_STATE", cases[i].state},
                               {"MR_DISTR", cases[i].distr},
                               {"MR_REGION", cases[i].region},
                               {"MR_PUNKT", cases[i].punkt}}));
  }
  WriteEmployees(employees);
  WriteAnk(files);
  for (size_t i = 0; i < cases.size(); ++i) {
    const std::string block = Opening(i + 1);
    // The group must sit between the position line and the registration address, so an empty group
    // means these two lines are adjacent.
    const std::string expected =
        "<Должность>сотрудник</Должность>\r\n" + Crlf(cases[i].group) + "<АдресПрописки>\r\n";
    EXPECT_NE(block.find(expected), std::string::npos) << "case " << i << "\n" << block;
  }
}

TEST_F(OpeningDocumentTest, EmbossedNameInLatinCapitals) {
  struct Case {
    std::string name, surname, field1, field2;
  };
  // Sample transliterations: ё→YO, щ→SHCH, ъ and ь dropped, я→YA, ю→YU, х→KH, э→E, й→Y, ж→ZH,
  // ц→TS. Latin letters, digits, spaces and hyphens pass through, upper-cased. Поле1 carries the
  // first name and Поле2 the surname.
  const std::vector<Case> cases{{"Пётр", "Щукин", "PYOTR", "SHCHUKIN"},
                                {"Игорь", "Ёлкин", "IGOR", "YOLKIN"},
                                {"Юлия", "Подъездова", "YULIYA", "PODEZDOVA"},
                                {"Анна-Мария", "Хачатурян", "ANNA-MARIYA", "KHACHATURYAN"},
                                {"John 2", "Эйхман", "JOHN 2", "EYKHMAN"},
                                {"Жанна", "Цыганкова", "ZHANNA", "TSYGANKOVA"}};
  std::vector<Row> rows;
  for (size_t i = 0; i < cases.size(); ++i)
    rows.push_back(Employee(std::to_string(i + 1), cases[i].surname, cases[i].name));
  WriteEmployees(rows);
  for (size_t i = 0; i < cases.size(); ++i)
    EXPECT_TRUE(HasLine(Opening(i + 1), "<ЭмбоссированныйТекст Поле1=\"" + cases[i].field1 +
                                            "\" Поле2=\"" + cases[i].field2 + "\"/>"))
        << cases[i].name << " " << cases[i].surname;
}

TEST_F(OpeningDocumentTest, MarkupCharactersInNamesAreEscaped) {
  // Markup characters go into the surname, first name, patronymic and issuing office.
  WriteEmployees({Employee("1", "О'Нил & <Ко>", "Анна \"Ли\"", {{"PATRON", std::string("a>b")}})});
  WriteAnk({Ank("1", {{"MBD", std::string("ОВД \"Центр\" & <Юг>")}})});
  const std::string block = Opening(1);
  // In element text &, < and > are escaped, while the apostrophe and double quotes stay as they
  // are.
  EXPECT_TRUE(HasLine(block, "<Фамилия>О'Нил &amp; &lt;Ко&gt;</Фамилия>"));
  EXPECT_TRUE(HasLine(block, "<Имя>Анна \"Ли\"</Имя>"));
  EXPECT_TRUE(HasLine(block, "<Отчество>a&gt;b</Отчество>"));
  EXPECT_TRUE(HasLine(block, "<КемВыдан>ОВД \"Центр\" &amp; &lt;Юг&gt;</КемВыдан>"));
  // Inside the attribute the double quote is escaped too, and the transliterated text is escaped
  // after upper-casing.
  EXPECT_TRUE(HasLine(block,
                      "<ЭмбоссированныйТекст Поле1=\"ANNA &quot;LI&quot;\" "
                      "Поле2=\"O'NIL &amp; &lt;KO&gt;\"/>"));
  EXPECT_TRUE(HasLine(Remake(1), "<Фамилия>О'Нил &amp; &lt;Ко&gt;</Фамилия>"));
}

TEST_F(OpeningDocumentTest, BankOfficeWholeAndBranchCutToFourCharacters) {
  struct Case {
    std::string settings, office, branch;
  };
  // The office is written whole and the branch cut to four characters. A missing key gives "0000",
  // while a key set empty gives "". Cutting happens before escaping: "Ф<1>" is four characters and
  // grows only once escaped.
  const std::vector<Case> cases{
      {"[BankSber]\r\nsOtdBank=861400\r\nsFilBank=123456\r\n", "861400", "1234"},
      {"[BankSber]\r\nsFilBank=12\r\n", "0000", "12"},
      {"", "0000", "0000"},
      {"[BankSber]\r\nsOtdBank=\r\nsFilBank=Ф<1>\r\n", "", "Ф&lt;1&gt;"}};
  WriteEmployees({Employee("1", "А", "Б")});
  for (const Case& c : cases) {
    WriteSettings(c.settings);
    for (const std::string& block : {Opening(1), Remake(1)}) {
      EXPECT_EQ(ValueOf(block, "ОтделениеБанка"), c.office) << c.settings;
      EXPECT_EQ(ValueOf(block, "ФилиалОтделенияБанка"), c.branch) << c.settings;
    }
  }
}

TEST_F(OpeningDocumentTest, WorkPhoneLeftOutOnlyWhenSetEmpty) {
  struct Case {
    std::string settings;
    std::optional<std::string> phone;
  };
  // The work phone takes the set value; a key set empty leaves the element out; a missing key or
  // section gives ten zeros.
  const std::vector<Case> cases{{"[Firma]\r\nsTelBuh=4852303030\r\n", "4852303030"},
                                {"[Firma]\r\nsTelBuh=\r\n", std::nullopt},
                                {"[Firma]\r\n", "0000000000"},
                                {"", "0000000000"}};
  WriteEmployees({Employee("1", "А", "Б")});
  for (const Case& c : cases) {
    WriteSettings(c.settings);
    const std::string block = Opening(1);
    EXPECT_EQ(ValueOf(block, "РабочийТелефон"), c.phone) << c.settings;
    // The home phone is ten zeros in every case.
    EXPECT_EQ(ValueOf(block, "ДомашнийТелефон"), "0000000000");
  }
}

TEST_F(OpeningDocumentTest, HeaderOfVariantB) {
  WriteCompany("ООО \"Рога & Копыта\"");
  // The dates are day counts from 1899-12-30: 43831 gives 2020-01-01 and 39448 gives 2008-01-01.
  WriteSettings(
      "[Main]\r\niDateSost=43831\r\n[BankSber]\r\nsKodFirm=77<01>\r\niDateDog=39448\r\n"
      "sNomShet=40702810000000000001\r\nsBIK=044525225\r\n");
  // The header reads the company from FIRMA.DBF, so that table must be open first.
  tables_.ApTFirma().Open();
  // In the company name each double quote becomes a space and & is escaped, in the contract number
  // < and > are escaped, and the identifier is masked by WithoutGuid.
  const std::string expected =
      Crlf({"<?xml version=\"1.0\" encoding=\"windows-1251\" ?>",
            "<СчетаПК ДатаФормирования=\"2020-01-01\" НомерДоговора=\"77&lt;01&gt;\" "
            "ДатаДоговора=\"2008-01-01\" НаименованиеОрганизации=\"ООО  Рога &amp; Копыта \" "
            "ИНН=\"7604000000\" РасчетныйСчетОрганизации=\"40702810000000000001\" "
            "БИК=\"044525225\" ИдПервичногоДокумента=\"" +
                std::string(36, '#') + "\">",
            "<ОткрытиеСчетов>"});
  const std::string first = bankfile::OpeningHeader(context_);
  const std::string second = bankfile::OpeningHeader(context_);
  EXPECT_EQ(WithoutGuid(first), expected);
  EXPECT_EQ(WithoutGuid(second), expected);
  // The headers differ only in the identifier, since both equal `expected` once masked.
  EXPECT_NE(first, second);  // a new document identifier every time
}

TEST_F(OpeningDocumentTest, HeaderWithoutSettingsTakesTheDefaults) {
  WriteSettings("");
  tables_.ApTFirma().Open();
  const std::string header = bankfile::OpeningHeader(context_);
  // Without settings, the dates fall back to 1899-12-30, the contract number to "NNNN", and the
  // account and BIK to zeros of their full widths.
  EXPECT_THAT(header, ::testing::HasSubstr(
                          "<СчетаПК ДатаФормирования=\"1899-12-30\" НомерДоговора=\"NNNN\" "
                          "ДатаДоговора=\"1899-12-30\" НаименованиеОрганизации=\"ООО Ромашка\" "
                          "ИНН=\"7604000000\" РасчетныйСчетОрганизации=\"00000000000000000000\" "
                          "БИК=\"000000000\" ИдПервичногоДокумента=\""));
}

TEST(OpeningTrailerTest, CountAndALiteralZeroTotal) {
  for (int count : {0, 3, 120}) {
    // The record count is written as given, and the total is always the literal 0.
    EXPECT_EQ(bankfile::OpeningTrailer(count),
              Crlf({"</ОткрытиеСчетов>", "<КонтрольныеСуммы>",
                    "<КоличествоЗаписей>" + std::to_string(count) + "</КоличествоЗаписей>",
                    "<СуммаИтого>0</СуммаИтого>", "</КонтрольныеСуммы>", "</СчетаПК>"}));
  }
}

// The documents as the bank receives them: windows-1251 bytes that an XML parser accepts, also
// with markup characters in the company's, the employees' and the places' names.
TEST_F(OpeningDocumentTest, WholeDocumentsAreWellFormedXml) {
  WriteCompany("ЗАО \"Рога & Копыта\" <Юг>");
  WriteEmployees(
      {Employee("1", "Щукин", "Пётр"),
       Employee("2", "О'Нил & <Ко>", "Анна \"Ли\"", {{"STREET", std::string("Мира & <Труда> ул")}}),
       Employee("3", "Ёлкин", "Олег", {{"PASP", std::string("")}})});
  WriteAnk({kFullAnk, Ank("2", {{"MBD", std::string("ОВД <Центр> & \"Юг\"")},
                                {"MR_PUNKT", std::string("Рыбинск & <Ко> г")}})});
  // The same employees go once into an opening document and once into a re-issue document.
  for (bool opening : {true, false}) {
    // The header needs the company table open, which StandOn does.
    StandOn(1);
    std::string document = bankfile::OpeningHeader(context_);
    for (uint32_t recNo = 1; recNo <= 3; ++recNo)
      document += opening ? Opening(recNo, static_cast<int>(recNo - 1))
                          : Remake(recNo, static_cast<int>(recNo - 1));
    // The trailer counts the three blocks, and a final CR LF follows it.
    document += bankfile::OpeningTrailer(3) + "\r\n";

    const fs::path file = inst_.Root() / (opening ? "8614001o.XML" : "8614001r.XML");
    testsupport::WriteFile(file, platform::Utf8ToCp1251(document));
    // The check needs xmllint on the command path; output is merged into the shell's, and only the
    // exit status is tested.
    const std::string command = "xmllint --noout '" + file.string() + "' 2>&1";
    EXPECT_EQ(std::system(command.c_str()), 0) << document;
    // The employee with an empty passport still gets a block.
    EXPECT_NE(document.find("<Сотрудник Нпп=\"3\">"), std::string::npos);
  }
}

}  // namespace
