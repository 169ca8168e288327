// What the steps of a run reach once the tables are open: the table module, the payroll library,
// the company settings and the start-up values they read. Owned by the run bracket; the amounts,
// the exchange file and the printed forms take it by reference.
#pragma once

#include <string>

#include "amounts/payroll_library.h"
#include "data/table_module.h"
#include "platform/profile_file.h"

namespace amounts {

struct RunContext {
  data::TDModSpis& tables;
  PayrollLibrary& library;
  const platform::ProfileFile& iniFirm;
  std::string programDir;  // ProgramDir: the program's folder, ending with its separator
  std::string reportYear;  // ReportYear: four characters, "2008"
};

}  // namespace amounts
