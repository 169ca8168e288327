// The report module of a run: the printed forms of the three run modes take their rows from the
// bank module's employee link, so it is created after the bank module and released after it.
#pragma once

#include "app/bank_module.h"

namespace app {

class TDModRep {
 public:
  explicit TDModRep(TDModBank& bank) : bank_(bank) {}
  TDModRep(const TDModRep&) = delete;
  TDModRep& operator=(const TDModRep&) = delete;

  TDModBank& Bank() { return bank_; }

 private:
  TDModBank& bank_;
};

}  // namespace app
