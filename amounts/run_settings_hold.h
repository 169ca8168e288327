// The run's hold on its settings, from the confirmation of its conditions to its last file: the
// program's own reading of the settings files and the payroll library's reading of the company
// settings both keep what they read, so the printed form, the amounts and the exchange file are
// made under the conditions the person confirmed, whatever another program writes meanwhile.
// The run's own writes are still seen (see platform::ProfileFileHold).
#pragma once

#include "amounts/payroll_library.h"
#include "platform/profile_file.h"

namespace amounts {

class RunSettingsHold {
 public:
  // Taken once the run's conditions are written: what is read from then on is what the run keeps.
  explicit RunSettingsHold(PayrollLibrary& library);
  ~RunSettingsHold();
  RunSettingsHold(const RunSettingsHold&) = delete;
  RunSettingsHold& operator=(const RunSettingsHold&) = delete;

 private:
  platform::ProfileFileHold files_;
  PayrollLibrary& library_;
};

}  // namespace amounts
