// Where the payroll installation lies: the program folder, the current company's folder, the year
// folder of the employee tables and the company settings file, found the way the module finds them.
#pragma once

#include <filesystem>
#include <string>
#include <string_view>

namespace payroll {

struct Installation {
  std::string programDir;   // ends with its separator
  std::string firmDir;      // the company folder of MYORG.INI, joined unchanged
  std::string reportYear;   // 1998 + the global offset, at most four characters
  std::string yearWorkDir;  // relative to programDir; already holds firmDir

  std::string CompanyIni() const;
  // SPIS.DBF and NY.DBF.
  std::filesystem::path YearTable(std::string_view name) const;
  // SPR_YDER.DBF and the company's other reference tables.
  std::filesystem::path CompanyTable(std::string_view name) const;
};

// Reads MYORG.INI and the global MORVA.INI in `programDir` (a folder ending with its separator).
// Missing files and keys give the defaults: no company folder, report year 2008.
Installation FindInstallation(std::string programDir);

}  // namespace payroll
