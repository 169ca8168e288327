// A company for the exchange-file tests: five employees (four in department "1") with names,
// passports and addresses, their bank details, the bank's settings and the bank folder; and the
// checks that every exchange document passes.
#pragma once

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "amounts/run_context.h"
#include "bankfile/bank_file.h"
#include "data/table_module.h"
#include "platform/codepage.h"
#include "platform/paths.h"
#include "support/fake_payroll_library.h"
#include "support/installation.h"

namespace bankfiletest {

namespace fs = std::filesystem;
using testsupport::Row;

// Lines ended by CR LF, as the documents are written.
inline std::string Crlf(const std::vector<std::string>& lines) {
  std::string text;
  for (const std::string& line : lines) text.append(line).append("\r\n");
  return text;
}

// An XML parser's opinion of the file: true when xmllint reads it without complaint.
inline bool XmlParserAccepts(const fs::path& file) {
  const std::string command = "xmllint --noout '" + file.string() + "'";
  return std::system(command.c_str()) == 0;
}

// The document identifier of a document's root tag, checked for its form (groups of 8, 4, 4, 4
// and 12 upper-case hexadecimal digits joined by dashes); empty when there is none.
inline std::string DocumentId(const std::string& utf8Document) {
  const std::string attribute = "ИдПервичногоДокумента=\"";
  const size_t begin = utf8Document.find(attribute);
  if (begin == std::string::npos) return {};
  const std::string id = utf8Document.substr(begin + attribute.size(), 37);
  if (id.size() != 37 || id.back() != '"') return {};
  for (size_t i = 0; i < 36; ++i) {
    const bool dash = i == 8 || i == 13 || i == 18 || i == 23;
    const char c = id[i];
    if (dash ? c != '-' : !((c >= '0' && c <= '9') || (c >= 'A' && c <= 'F'))) return {};
  }
  return id.substr(0, 36);
}

// The values of the elements of that name, in the document's order.
inline std::vector<std::string> ValuesOf(const std::string& document, const std::string& element) {
  const std::string open = "<" + element + ">";
  const std::string close = "</" + element + ">";
  std::vector<std::string> values;
  for (size_t at = document.find(open); at != std::string::npos; at = document.find(open, at)) {
    at += open.size();
    values.push_back(document.substr(at, document.find(close, at) - at));
  }
  return values;
}

// The lines of the crediting document around its blocks, for the fixture's settings.
inline std::vector<std::string> CreditHeaderLines(const std::string& company,
                                                  const std::string& id) {
  return {"<?xml version=\"1.0\" encoding=\"windows-1251\" ?>",
          "<СчетаПК xmlns:xs=\"http://www.w3.org/2001/XMLSchema\" "
          "xmlns:xsi=\"http://www.w3.org/2001/XMLSchema-instance\" "
          "xmlns=\"http://v8.1c.ru/edi/edi_stnd/109\" xsi:type=\"СчетПК\" "
          "ДатаФормирования=\"2020-01-01\" НомерДоговора=\"12345\" ДатаДоговора=\"2019-12-01\" "
          "НаименованиеОрганизации=\"" +
              company +
              "\" ИНН=\"7604000000\" РасчетныйСчетОрганизации=\"40702810000000000001\" "
              "БИК=\"044525225\" ИдПервичногоДокумента=\"" +
              id + "\" НомерРеестра=\"7\" ДатаРеестра=\"2020-01-01\">",
          "<ЗачислениеЗарплаты>"};
}

inline std::vector<std::string> CreditTrailerLines(const std::string& count,
                                                   const std::string& total) {
  return {"</ЗачислениеЗарплаты>",
          "<ВидЗачисления>01</ВидЗачисления>",
          "<КодВидаДохода>2</КодВидаДохода>",
          "<КонтрольныеСуммы>",
          "<КоличествоЗаписей>" + count + "</КоличествоЗаписей>",
          "<СуммаИтого>" + total + "</СуммаИтого>",
          "</КонтрольныеСуммы>",
          "</СчетаПК>"};
}

inline std::vector<std::string> Join(std::vector<std::string> a,
                                     const std::vector<std::string>& b) {
  a.insert(a.end(), b.begin(), b.end());
  return a;
}

// The payroll library answering per employee, by the record number it was last positioned on.
class ScriptedPayroll : public testsupport::FakePayrollLibrary {
 public:
  // Ten-thousandths of a rouble by record.
  std::map<int, int64_t> amountOf;    // SumInHand of each record
  std::map<int, int64_t> withheldOf;  // SumYderHalfForKod of each record

  void SpisGoTo(int recNo) override {
    FakePayrollLibrary::SpisGoTo(recNo);
    current_ = recNo;
  }
  common::Money SumInHand(const std::string& kind) override {
    FakePayrollLibrary::SumInHand(kind);
    return common::Money::FromTenThousandths(amountOf[current_]);
  }
  common::Money SumYderHalfForKod(const std::string& kind, int firstHalf, int lastHalf,
                                  int listSumNY) override {
    FakePayrollLibrary::SumYderHalfForKod(kind, firstHalf, lastHalf, listSumNY);
    return common::Money::FromTenThousandths(withheldOf[current_]);
  }

 private:
  int current_ = 0;
};

struct Person {
  std::string unic;
  std::string surname;
  std::string name;
  std::string patron;
  std::string shop;
};

inline const std::vector<Person>& Staff() {
  static const std::vector<Person> staff{
      {"1", "Иванов", "Пётр", "Ильич", "1"},       {"2", "Петрова", "Анна", "Сергеевна", "1"},
      {"3", "Сидоров", "Олег", "Олегович", "2"},   {"4", "Кузнецов", "Иван", "Петрович", "1"},
      {"5", "О'Нил", "Ян \"Ко\" & <Ко>", "", "1"},
  };
  return staff;
}

// The tables, settings and folders of a run, with the payroll library the test gives.
class ExchangeFixture : public ::testing::Test {
 protected:
  explicit ExchangeFixture(amounts::PayrollLibrary& library)
      : context_{tables_, library, iniFirm_, inst_.ProgramDir(), "2008"} {
    fs::create_directories(BankFolder());
    WriteStaff(Staff());
    WriteCompany("ООО Ромашка");
    WriteAnk({});
    inst_.WriteExtSpis(
        {{{"UNIC", std::string("1")}, {"BNK_SCHET", std::string("40817810000000000001")}},
         {{"UNIC", std::string("2")}, {"BNK_SCHET", std::string("40817810000000000002")}},
         {{"UNIC", std::string("4")}, {"BNK_SCHET", std::string("40817810000000000004")}}});
    WriteSettings(BankSettings());
  }
  void TearDown() override { fs::current_path(startFolder_); }

  fs::path BankFolder() const { return inst_.Root() / "bank"; }

  // The bank's settings of a usual run: March, register 7 of office 1234, the bank folder.
  std::string BankSettings() const {
    return "[Main]\r\niDateSost=43831\r\niLastMes=3\r\n"
           "[Bank]\r\nsNomReestr=7\r\niIspList=2\r\nsPathBank=" +
           BankFolder().string() +
           "\r\n"
           "[BankSber]\r\nsKodFirm=12345\r\niDateDog=43800\r\nsNomShet=40702810000000000001\r\n"
           "sBIK=044525225\r\nsOtdBank=1234\r\nsFilBank=123456\r\n";
  }
  void WriteSettings(const std::string& text) const {
    testsupport::WriteIni(inst_.Company() / "MORVA.INI", text);
  }

  // `adjust` may change a person's row before it is written.
  void WriteStaff(const std::vector<Person>& staff,
                  const std::function<void(const Person&, Row&)>& adjust = {}) const {
    std::vector<Row> rows;
    for (const Person& p : staff) {
      rows.push_back({{"UNIC", p.unic},
                      {"SURNAME", p.surname},
                      {"NAME", p.name},
                      {"PATRON", p.patron},
                      {"SHOP", p.shop},
                      {"PASP", std::string("12 34 56789") + p.unic},
                      {"KOD_DOC", std::string("21")},
                      {"DAT_BORN", xbase::Date::FromYmd(1980, 5, 17)},
                      {"MAN", true},
                      {"REZIDENT", true},
                      {"KOD_REGION", std::string("76")},
                      {"TOWN", std::string("Ярославль г")},
                      {"STREET", std::string("Ленина ул")},
                      {"HOUSE", std::string("5")},
                      {"FACE_PI", 150000.0}});
      if (adjust) adjust(p, rows.back());
    }
    testsupport::WriteTable(
        inst_.Year() / "SPIS.DBF",
        {{"UNIC", 'C', 8},      {"SURNAME", 'C', 25}, {"NAME", 'C', 17},   {"PATRON", 'C', 20},
         {"SHOP", 'C', 8},      {"PASP", 'C', 24},    {"KOD_DOC", 'C', 2}, {"DAT_BORN", 'D'},
         {"MAN", 'L'},          {"DATA_IN", 'D'},     {"REZIDENT", 'L'},   {"KOD_REGION", 'C', 2},
         {"DISTRICT", 'C', 40}, {"TOWN", 'C', 40},    {"PUNKT", 'C', 40},  {"STREET", 'C', 40},
         {"HOUSE", 'C', 8},     {"KOR", 'C', 8},      {"FLAT", 'C', 8},    {"FACE_PI", 'N', 6}},
        rows);
  }

  // The personal files, ANK.DBF, with their index.
  void WriteAnk(const std::vector<Row>& rows) const {
    testsupport::WriteTable(inst_.Ank() / "ANK.DBF",
                            {{"UNIC", 'C', 8},
                             {"MBD", 'C', 60},
                             {"PSP_DATE", 'D'},
                             {"PSP_KPDR", 'C', 7},
                             {"MR_STATE", 'C', 30},
                             {"MR_REGION", 'C', 40},
                             {"MR_DISTR", 'C', 40},
                             {"MR_PUNKT", 'C', 40}},
                            rows);
    testsupport::WriteIndex(inst_.Ank() / "ANK.DBF", inst_.Ank() / "ank.ntx", "UNIC");
  }

  void WriteCompany(const std::string& name, const std::string& inn = "7604000000") const {
    testsupport::WriteTable(inst_.Work() / "FIRMA.DBF",
                            {{"NAME", 'C', 240},
                             {"INN", 'C', 12},
                             {"KOD_REGION", 'C', 2},
                             {"DISTRICT", 'C', 40},
                             {"TOWN", 'C', 40},
                             {"PUNKT", 'C', 40},
                             {"STREET", 'C', 40},
                             {"HOUSE", 'C', 8},
                             {"KOR", 'C', 8},
                             {"FLAT", 'C', 8},
                             {"FACE_PI", 'N', 6}},
                            {{{"NAME", name},
                              {"INN", inn},
                              {"KOD_REGION", std::string("76")},
                              {"TOWN", std::string("Ярославль г")},
                              {"STREET", std::string("Свободы ул")},
                              {"HOUSE", std::string("1")},
                              {"FACE_PI", 150001.0}}});
  }

  // The run's tables open as the run bracket leaves them, the employees of the department chosen.
  void OpenTables(const std::string& filter = "SHOP = \"1\"") {
    tables_.ApTSpis().Open();
    tables_.ApTFirma().Open();
    tables_.ApTSpis()->SetFilter(filter);
  }

  // Runs the procedure; every exchange file it makes must be one that an XML parser reads.
  void MakeBankFile(common::RunMode mode) {
    const size_t noticesBefore = notices_.size();
    bankfile::MakeBankFile(context_, mode,
                           [this](const std::string& text) { notices_.push_back(text); });
    if (notices_.size() != noticesBefore) return;
    const fs::path file = platform::ToNativePath(bankfile::ExchangeFileName(context_, mode));
    EXPECT_TRUE(XmlParserAccepts(file)) << file;
  }

  std::string ProgramFile(const std::string& name) const {
    return testsupport::ReadFile(inst_.Root() / name);
  }

  fs::path startFolder_ = fs::current_path();
  testsupport::Installation inst_;
  data::TDModSpis tables_{inst_.ProgramDir(), settings::MyOrgSettings(inst_.ProgramDir()), "2008"};
  settings::SettingsFile iniFirm_ =
      settings::CompanySettings(inst_.ProgramDir(), "FIRM1\\", "2008");
  amounts::RunContext context_;
  std::vector<std::string> notices_;
};

}  // namespace bankfiletest
