// The bank module of a run: it owns the report data link over the employee table and the run
// driver PrepareBank, the one sequence of work of a run mode. The windows' look is set up when the
// module is created.
#pragma once

#include <memory>

#include "amounts/payroll_library.h"
#include "amounts/run_context.h"
#include "app/run_lock.h"
#include "app/start_up.h"
#include "app/table_data_link.h"
#include "app/user_interface.h"
#include "common/run_mode.h"
#include "data/table_module.h"

namespace reports {
class TDModRep;
class EmployeeVariables;
}  // namespace reports

namespace app {

class TDModBank {
 public:
  // `runLock`: the program folder's lock, taken when the conditions are confirmed.
  TDModBank(Globals& globals, data::TDModSpis& dModSpis, amounts::PayrollLibrary& library,
            UserInterface& ui, RunLock& runLock);
  ~TDModBank();
  TDModBank(const TDModBank&) = delete;
  TDModBank& operator=(const TDModBank&) = delete;

  // The report module whose forms take their rows from frDBDataSetSpis; set once it exists.
  void SetReportModule(reports::TDModRep* dModRep) { dModRep_ = dModRep; }

  // The run driver: the conditions dialog, the list restriction, the printed form and, when the
  // person wants it, the exchange file. Cancelling the dialog ends it at once.
  void PrepareBank(common::RunMode runMode);

  report::DataLink& frDBDataSetSpis() { return frDBDataSetSpis_; }

 private:
  void SetupSkin();
  bool AskConditions(common::RunMode runMode);
  void RestrictEmployees();
  void PrepareForm(report::Report& rep, common::RunMode runMode);

  Globals& globals_;
  data::TDModSpis& dModSpis_;
  amounts::PayrollLibrary& library_;
  UserInterface& ui_;
  RunLock& runLock_;
  amounts::RunContext context_;
  TableDataLink frDBDataSetSpis_;
  std::unique_ptr<reports::EmployeeVariables> employeeVariables_;
  reports::TDModRep* dModRep_ = nullptr;
};

}  // namespace app
