// One run of the module, bracketed: the payroll library's data module around everything, the
// tables opened and the library told the current employee, the bank and report modules around the
// run driver.
#pragma once

#include <memory>

#include "amounts/payroll_library.h"
#include "app/bank_module.h"
#include "app/run_lock.h"
#include "app/start_up.h"
#include "app/user_interface.h"
#include "common/run_mode.h"
#include "data/table_module.h"

namespace app {

// What a run works with. The table module stays here after the run, as it lives until the
// program ends; so does the program folder's lock, taken at the confirmation of the conditions, so
// that whatever the run still writes after the driver (the batch program's PDF) is covered.
struct RunContext {
  Globals& globals;
  amounts::PayrollLibrary& library;
  UserInterface& ui;
  std::unique_ptr<data::TDModSpis> dModSpis;
  RunLock runLock{globals.ProgramDir};
};

// Runs the run mode on the employee of SPIS.DBF's physical record `recNo` (0: where opening
// leaves the table). Once MorvaDataModCreat has returned, MorvaDataModDestroy runs whatever
// happens; the modules are released when the driver is left. An error leaves the run after
// that; the tables are then left open for the end of the program.
void BankMainRun(int recNo, common::RunMode runMode, RunContext& run);

}  // namespace app
