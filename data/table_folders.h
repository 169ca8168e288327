// Where a run finds its tables: the company folder read again from MYORG.INI and the year folder of
// the report year, created on the first run of a year.
#pragma once

#include <string>

#include "settings/settings_file.h"

namespace data {

// Program-side folder texts (see platform/paths.h): `programDir` ends with its separator,
// `firmDir` and `yearWorkDir` are relative to it and end with "\" unless empty.
struct TableFolders {
  std::string programDir;
  std::string firmDir;
  std::string yearWorkDir;

  // SPIS.DBF and EXT_SPIS.DBF.
  std::string YearFolder() const { return programDir + yearWorkDir; }
  // FIRMA.DBF, SHOP.DBF, SPR_YDER.DBF and their index files.
  std::string CompanyWorkFolder() const { return programDir + firmDir + "work\\"; }
  std::string AnkFolder() const { return programDir + firmDir + "ank\\"; }
  std::string BikFolder() const { return programDir + "kladr\\"; }
};

// The folder rule of a run. Report year 1998 keeps the employee tables in the program's own
// "work\" folder. Any other year uses FirmDir + "work\YEAR<year>\", creating that last level when
// it is missing, and makes the program folder the current one. A folder that cannot be created
// or made current raises platform::IoError naming it: the run must not look for its tables
// anywhere else.
TableFolders ResolveTableFolders(const std::string& programDir,
                                 const settings::SettingsFile& iniMyOrg,
                                 const std::string& reportYear);

}  // namespace data
