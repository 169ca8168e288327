#include "app/bank_module.h"

#include "platform/io_error.h"
#include "reports/employee_variables.h"

namespace app {

TDModBank::TDModBank(Globals& globals, data::TDModSpis& dModSpis, amounts::PayrollLibrary& library,
                     UserInterface& ui, RunLock& runLock)
    : globals_(globals),
      dModSpis_(dModSpis),
      library_(library),
      ui_(ui),
      runLock_(runLock),
      context_{dModSpis,
               library,
               globals.IniFirm,
               globals.ProgramDir,
               globals.ReportYear,
               globals.StartDateTime,
               [this] { return runLock_.Acquire(ui_); }},
      frDBDataSetSpis_(dModSpis.ApTSpis().Table(), "DModSpis.ApTSpis") {
  SetupSkin();
}

TDModBank::~TDModBank() = default;

// A skin whose first choice cannot be recorded only costs the look of the windows; the person
// is told and the run goes on.
void TDModBank::SetupSkin() {
  try {
    ui_.SetupSkin(globals_.IniGlobal, globals_.ProgramDir);
  } catch (const platform::IoError& error) {
    ui_.Inform(error.what(), "Error");
  }
}

}  // namespace app
