// A small payroll installation in a fresh folder for the library's tests: MYORG.INI naming FIRM1\,
// the global MORVA.INI, and FIRM1\work\ with SPR_YDER.DBF and YEAR2008\ with SPIS.DBF and NY.DBF.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

#include "platform/profile_file.h"
#include "support/temp_dir.h"
#include "tools/demo_installation/table_layouts.h"
#include "xbase/dbf_writer.h"

namespace payrolltest {

struct NyRow {
  std::string unic;
  int month = 0;
  int half = 0;
  std::string kind;
  std::string summa;  // as stored: roubles and kopecks
  bool deduction = false;
  bool deleted = false;
};

// The entries of the usual fixture. Employee "1": March 10000.00 + 20000.00 salary (ОКЛ) and a
// 5000.50 bonus (ПРЕМ), deductions 4550.07 tax (НДФЛ) and alimony (АЛИМ) 1000.00 + 2000.00 in
// March, 50.00 in February's second half, 400.00 + 800.00 in April; a deleted 99999.00 salary in
// March; 12345.67 salary in December. Employee "2": 7000.00 salary in March's first half.
// Employee "3" has no entries; an entry of "9", who is not listed, belongs to nobody.
inline std::vector<NyRow> UsualEntries() {
  return {
      {"1", 3, 1, "ОКЛ", "10000.00", false},  {"1", 3, 2, "ОКЛ", "20000.00", false},
      {"1", 3, 2, "ПРЕМ", "5000.50", false},  {"1", 3, 2, "НДФЛ", "4550.07", true},
      {"1", 3, 1, "АЛИМ", "1000.00", true},   {"1", 3, 2, "АЛИМ", "2000.00", true},
      {"1", 2, 2, "АЛИМ", "50.00", true},     {"1", 4, 1, "АЛИМ", "400.00", true},
      {"1", 4, 2, "АЛИМ", "800.00", true},    {"1", 3, 2, "ОКЛ", "99999.00", false, true},
      {"1", 12, 2, "ОКЛ", "12345.67", false}, {"2", 3, 1, "ОКЛ", "7000.00", false},
      {"9", 3, 1, "ОКЛ", "555.00", false},
  };
}

class PayrollInstallation {
 public:
  PayrollInstallation() {
    std::filesystem::create_directories(YearDir());
    testsupport::WriteFile(dir_.Path() / "MYORG.INI", "[Firma]\r\nsDirFirm=FIRM1\\\r\n");
    testsupport::WriteFile(dir_.Path() / "MORVA.INI", "[Main]\r\nOtchGod=10\r\n");
    WriteKinds();
    WriteEmployees({"1", "2", "3"});
    WriteEntries(UsualEntries());
  }

  std::string ProgramDir() const { return dir_.Prefix(); }
  std::filesystem::path Folder() const { return dir_.Path(); }
  std::filesystem::path YearDir() const { return dir_.Path() / "FIRM1" / "work" / "YEAR2008"; }
  platform::ProfileFile CompanyIni() const {
    return platform::ProfileFile(ProgramDir() + "FIRM1\\MORVA.INI");
  }

  void WriteEmployees(const std::vector<std::string>& unics) const {
    xbase::DbfWriter spis(YearDir() / "SPIS.DBF", {{"UNIC", 'C', 8}, {"SURNAME", 'C', 25}});
    for (const std::string& unic : unics) spis.Append({{"UNIC", unic}});
    spis.Save();
  }

  void WriteEntries(const std::vector<NyRow>& rows) const {
    xbase::DbfWriter ny(YearDir() / "NY.DBF", tools::NyLayout());
    for (const NyRow& row : rows) {
      uint32_t recNo = ny.Append({{"UNIC", row.unic},
                                  {"MES", static_cast<double>(row.month)},
                                  {"HALF", static_cast<double>(row.half)},
                                  {"KOD_YDER", row.kind},
                                  {"SUMMA", row.summa},
                                  {"L_YDER", row.deduction}});
      if (row.deleted) ny.MarkDeleted(recNo);
    }
    ny.Save();
  }

 private:
  void WriteKinds() const {
    xbase::DbfWriter kinds(dir_.Path() / "FIRM1" / "work" / "SPR_YDER.DBF",
                           {{"KOD_YDER", 'C', 8}, {"NAME", 'C', 30}});
    kinds.Append({{"KOD_YDER", std::string("ОКЛ")}, {"NAME", std::string("Оклад")}});
    kinds.Append({{"KOD_YDER", std::string("ПРЕМ")}, {"NAME", std::string("Премия")}});
    uint32_t old =
        kinds.Append({{"KOD_YDER", std::string("СТАР")}, {"NAME", std::string("Снятый вид")}});
    kinds.MarkDeleted(old);
    kinds.Append({{"KOD_YDER", std::string("АЛИМ")}, {"NAME", std::string("Алименты")}});
    kinds.Save();
  }

  testsupport::TempDir dir_;
};

}  // namespace payrolltest
