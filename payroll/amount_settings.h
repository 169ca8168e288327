// The company settings that choose which amounts the library gives: the month and half of the
// period, the amounts choice and the group of kinds. The dialog of the bank module writes them
// while the library is open, so they are read again whenever the file has changed, except while
// the program holds them for a run.
#pragma once

#include <sys/types.h>

#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace payroll {

struct AmountSettings {
  int month = 12;
  bool firstHalfOnly = false;
  int amountsChoice = 0;                // 2 means the accruals of the chosen group
  std::vector<std::string> groupKinds;  // the chosen group
};

// Amounts choice under which SumInHand("") gives the accruals of the chosen group of kinds.
inline constexpr int kGroupOfKinds = 2;

AmountSettings ReadAmountSettings(const std::string& companyIni);

// The group as the settings keep it: kind codes joined by ",". Empty parts are skipped.
std::vector<std::string> SplitKinds(std::string_view group);
std::string JoinKinds(const std::vector<std::string>& kinds);

// The settings of one company file, read again only when the file changed (another file, size or
// modification time), so that asking for every employee's amounts does not parse it each time.
// While held, the settings read at the first question after the hold began are kept, with no look
// at the file: the program takes the hold once it has written the run's conditions, and a file
// changed by someone else during the run must not give half the employees another month.
class AmountSettingsCache {
 public:
  explicit AmountSettingsCache(std::string companyIni) : companyIni_(std::move(companyIni)) {}
  const AmountSettings& Current();
  void Hold(bool held);

 private:
  struct Stamp {
    dev_t device = 0;
    ino_t inode = 0;
    off_t size = 0;
    long long modifiedSeconds = 0;
    long long modifiedNanoseconds = 0;
    long long changedSeconds = 0;
    long long changedNanoseconds = 0;
    bool exists = false;
    bool operator==(const Stamp&) const = default;
  };
  Stamp StampNow() const;

  std::string companyIni_;
  std::optional<Stamp> stamp_;
  AmountSettings settings_;
  bool held_ = false;
  bool readUnderHold_ = false;
};

}  // namespace payroll
