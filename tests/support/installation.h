// A small payroll installation for tests: settings files in windows-1251 and the tables of one
// company (FIRM1\, report year 2008) with the index files the payroll system keeps beside them.
#pragma once

#include <filesystem>
#include <string>
#include <utility>
#include <vector>

#include "platform/codepage.h"
#include "support/temp_dir.h"
#include "tools/demo_installation/table_layouts.h"
#include "xbase/dbf_writer.h"
#include "xbase/table.h"

namespace testsupport {

using Row = std::vector<std::pair<std::string, xbase::Cell>>;

// Builds a payroll installation in a temporary folder: MYORG.INI and the global MORVA.INI at the
// root, the company MORVA.INI in FIRM1, the company tables under work, the year tables under
// work/YEAR2008, personal files under ank and the bank list under kladr. WriteIni stores text in
// windows-1251; WriteTable creates the folders, appends the rows in order and saves; WriteIndex
// builds an index from the table as it stands on disk. The Installation constructor writes the
// whole set, and WriteEmployees, WriteExtSpis and WriteAnk let a test replace a table's rows
// later, rewriting the index after the table so the two match.
inline void WriteIni(const std::filesystem::path& path, const std::string& utf8Text) {
  std::filesystem::create_directories(path.parent_path());
  WriteFile(path, platform::Utf8ToCp1251(utf8Text));
}

// Any number of rows, including none, which leaves a table with fields and no records.
inline void WriteTable(const std::filesystem::path& path,
                       const std::vector<xbase::FieldDescriptor>& fields,
                       const std::vector<Row>& rows) {
  std::filesystem::create_directories(path.parent_path());
  xbase::DbfWriter writer(path, fields);
  for (const Row& row : rows) writer.Append(row);
  writer.Save();
}

// An index file of the table, as the payroll system would have left it.
inline void WriteIndex(const std::filesystem::path& table, const std::filesystem::path& index,
                       const std::string& key) {
  // Opens the table already on disk, so it must be called after WriteTable.
  xbase::Table t;
  t.Open(table);
  t.CreateIndex(index, key, false);
}

// One row of SPIS.DBF: UNIC, SURNAME and DATA_IN.
struct Employee {
  std::string unic;
  std::string surname;
  xbase::Date hired;
};

// The installation in a temporary folder. Paths of the company are those of sDirFirm FIRM1\.
class Installation {
 public:
  Installation() {
    // sDirFirm names the company folder with a trailing backslash, as Company() expects.
    WriteIni(Root() / "MYORG.INI", "[Firma]\r\nsDirFirm=FIRM1\\\r\n");
    WriteIni(Root() / "MORVA.INI", "[Main]\r\nOtchGod=10\r\n");
    WriteIni(Company() / "MORVA.INI", "[Bank]\r\nsNomReestr=1\r\n");
    WriteTable(Work() / "FIRMA.DBF", {{"NAME", 'C', 40}, {"INN", 'C', 12}},
               {{{"NAME", std::string("ООО Ромашка")}, {"INN", std::string("7700000000")}}});
    // Rows are stored with code 2 before code 1, not in code order.
    WriteTable(Work() / "SHOP.DBF", tools::ShopLayout(),
               {{{"KOD", std::string("2")}, {"NAME", std::string("Цех")}},
                {{"KOD", std::string("1")}, {"NAME", std::string("Бухгалтерия")}}});
    // Two kind codes differ only in letter case and carry different VEDOM values.
    WriteTable(Work() / "SPR_YDER.DBF", tools::SprYderLayout(),
               {{{"KOD_YDER", std::string("НДФЛ")}, {"VEDOM", std::string("2")}},
                {{"KOD_YDER", std::string("АЛИМ")}, {"VEDOM", std::string("1")}},
                {{"KOD_YDER", std::string("алим")}, {"VEDOM", std::string("3")}}});
    WriteTable(Root() / "kladr" / "BIK.DBF", tools::BikLayout(),
               {{{"KOD", std::string("044525225")}, {"NAME", std::string("Сбербанк")}},
                {{"KOD", std::string("040000001")}, {"NAME", std::string("Ярославский банк")}}});
    WriteEmployees(DefaultEmployees());
    // Empty tables still get their index files.
    WriteExtSpis({});
    WriteAnk({});
  }

  const std::filesystem::path& Root() const { return dir_.Path(); }
  std::string ProgramDir() const { return dir_.Prefix(); }
  std::filesystem::path Company() const { return Root() / "FIRM1"; }
  std::filesystem::path Work() const { return Company() / "work"; }
  // The year folder is fixed at 2008.
  std::filesystem::path Year() const { return Work() / "YEAR2008"; }
  std::filesystem::path Ank() const { return Company() / "ank"; }

  // Fifteen employees, UNIC "1" to "15", hired in 2005.
  static std::vector<Employee> DefaultEmployees() {
    std::vector<Employee> employees;
    for (int i = 1; i <= 15; ++i)
      employees.push_back(
          {std::to_string(i), "Сотрудник " + std::to_string(i), xbase::Date::FromYmd(2005, 1, 10)});
    return employees;
  }

  void WriteEmployees(const std::vector<Employee>& employees) const {
    std::vector<Row> rows;
    for (const Employee& e : employees)
      rows.push_back({{"UNIC", e.unic}, {"SURNAME", e.surname}, {"DATA_IN", e.hired}});
    WriteTable(Year() / "SPIS.DBF", {{"SURNAME", 'C', 25}, {"UNIC", 'C', 8}, {"DATA_IN", 'D'}},
               rows);
  }

  // Bank details with ext_spis.ntx on UNIC.
  void WriteExtSpis(const std::vector<Row>& rows) const {
    WriteTable(Year() / "EXT_SPIS.DBF", tools::ExtSpisLayout(), rows);
    // The index is rebuilt from the new rows each time the table is rewritten.
    WriteIndex(Year() / "EXT_SPIS.DBF", Year() / "ext_spis.ntx", "UNIC");
  }

  // Personal files with ank.ntx on UNIC.
  void WriteAnk(const std::vector<Row>& rows) const {
    WriteTable(Ank() / "ANK.DBF", tools::AnkLayout(), rows);
    WriteIndex(Ank() / "ANK.DBF", Ank() / "ank.ntx", "UNIC");
  }

 private:
  TempDir dir_;
};

}  // namespace testsupport
