#include "app/bank_module.h"

#include <utility>

namespace app {

TDModBank::TDModBank(Globals& globals, data::TDModSpis& dModSpis, RunDriver driver)
    : globals_(globals), dModSpis_(dModSpis), driver_(std::move(driver)) {
  SetupSkin();
}

void TDModBank::PrepareBank(int runMode) {
  if (driver_) driver_(*this, runMode);
}

}  // namespace app
