// What the steps of a run reach once the tables are open: the table module, the payroll library,
// the company settings and the start-up values they read. Owned by the run's bank module; the
// preparation dialog, the amounts, the printed forms and the exchange file take it by reference.
#pragma once

#include <chrono>
#include <functional>
#include <string>

#include "amounts/payroll_library.h"
#include "data/table_module.h"
#include "settings/settings_file.h"

namespace amounts {

struct RunContext {
  data::TDModSpis& tables;
  PayrollLibrary& library;
  settings::SettingsFile& iniFirm;  // IniFirm: the bank's section named by the run's BankKey
  std::string programDir;           // ProgramDir: the program's folder, ending with its separator
  std::string reportYear;           // ReportYear: four characters, "2008"
  std::chrono::system_clock::time_point startDateTime{};
  // Called when the conditions are about to be written: the run takes its turn in the program
  // folder, waiting while another run works there; false when the wait was given up. Nothing to
  // wait for when empty.
  std::function<bool()> beginRun{};
};

}  // namespace amounts
