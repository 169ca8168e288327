// The run modes, as the payroll system names them on the command line and as they travel
// between the steps of a run.
#pragma once

namespace common {

enum RunMode : int {
  kReestrBank = 0,  // register of amounts credited to card accounts
  kOpenBank = 1,    // list of card accounts to open
  kRemakeBank = 2,  // list of cards to re-issue
};

}  // namespace common
