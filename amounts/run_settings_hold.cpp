#include "amounts/run_settings_hold.h"

namespace amounts {

RunSettingsHold::RunSettingsHold(PayrollLibrary& library) : library_(library) {
  library_.HoldSettings(true);
}

RunSettingsHold::~RunSettingsHold() {
  try {
    library_.HoldSettings(false);
  } catch (...) {
    // A library that cannot let go keeps the run's settings until its data module is closed; the
    // error that may be ending the run is the one to report.
  }
}

}  // namespace amounts
