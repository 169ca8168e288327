// The run modes, as the payroll system names them on the command line and as they travel
// between the steps of a run. A text becomes a run mode in one place, RunModeOfKeyword; past it
// every step holds one of the three, so none has an unknown mode to answer.
#pragma once

#include <array>
#include <optional>
#include <string_view>

namespace common {

enum class RunMode {
  kReestrBank,  // register of amounts credited to card accounts
  kOpenBank,    // list of card accounts to open
  kRemakeBank,  // list of cards to re-issue
};

inline constexpr std::array<RunMode, 3> kRunModes{RunMode::kReestrBank, RunMode::kOpenBank,
                                                  RunMode::kRemakeBank};

// The keyword of the command line.
constexpr std::string_view RunModeKeyword(RunMode mode) {
  switch (mode) {
    case RunMode::kReestrBank:
      return "REESTR_BANK";
    case RunMode::kOpenBank:
      return "OPEN_BANK";
    case RunMode::kRemakeBank:
      return "REMAKE_BANK";
  }
  return {};
}

// The run mode of a keyword, compared whole and with its letter case; nothing for any other text.
constexpr std::optional<RunMode> RunModeOfKeyword(std::string_view keyword) {
  for (RunMode mode : kRunModes) {
    if (keyword == RunModeKeyword(mode)) return mode;
  }
  return std::nullopt;
}

}  // namespace common
