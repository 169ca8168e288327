// The bank module of a run: it lives while the run driver works and owns the driver's entry,
// PrepareBank. The appearance is set up when the module is created.
#pragma once

#include <functional>

#include "app/start_up.h"
#include "data/table_module.h"

namespace app {

class TDModBank;

// The sequence of work of one run mode. The run driver proper comes with the preparation dialog
// and the printed forms; until then a run has none, and tests give one that records its call.
using RunDriver = std::function<void(TDModBank& bank, int runMode)>;

class TDModBank {
 public:
  TDModBank(Globals& globals, data::TDModSpis& dModSpis, RunDriver driver);
  TDModBank(const TDModBank&) = delete;
  TDModBank& operator=(const TDModBank&) = delete;

  // The one sequence of work of the run mode; does nothing without a driver.
  void PrepareBank(int runMode);

  Globals& RunGlobals() { return globals_; }
  data::TDModSpis& DModSpis() { return dModSpis_; }

 private:
  // Gives the run's windows the look of the payroll system before any of them is shown. The
  // skin comes with the appearance of the module; windows keep the standard look until then.
  void SetupSkin() {}

  Globals& globals_;
  data::TDModSpis& dModSpis_;
  RunDriver driver_;
};

}  // namespace app
