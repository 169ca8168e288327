// The run modes, as the payroll system names them on the command line and as they travel
// between the steps of a run.
#pragma once

#include <string_view>

namespace common {

enum RunMode : int {
  kReestrBank = 0,  // register of amounts credited to card accounts
  kOpenBank = 1,    // list of card accounts to open
  kRemakeBank = 2,  // list of cards to re-issue
};

// The keyword of the command line, compared whole and with its letter case.
constexpr std::string_view RunModeKeyword(RunMode mode) {
  switch (mode) {
    case kReestrBank:
      return "REESTR_BANK";
    case kOpenBank:
      return "OPEN_BANK";
    case kRemakeBank:
      return "REMAKE_BANK";
  }
  return {};
}

// The run mode of a keyword; -1 for any other text.
constexpr int RunModeOfKeyword(std::string_view keyword) {
  for (RunMode mode : {kReestrBank, kOpenBank, kRemakeBank}) {
    if (keyword == RunModeKeyword(mode)) return mode;
  }
  return -1;
}

}  // namespace common
