/*
 * Reads the company settings that choose amounts and caches them against a stamp of the file.
 * Current stats the file, compares that stamp with the one from the last read, and reads again
 * only when they differ. After Hold(true), the next Current still looks at the file once; later
 * calls return that reading without touching the file.
 */
#include "payroll/amount_settings.h"

#include <sys/stat.h>

#include "payroll/kind_code.h"
#include "platform/paths.h"
#include "settings/settings_file.h"

namespace payroll {

AmountSettings ReadAmountSettings(const std::string& companyIni) {
  const settings::SettingsFile file(settings::File::kCompany, companyIni);
  AmountSettings amounts;
  amounts.month = file.Read(settings::kRunMonth);
  amounts.firstHalfOnly = file.Read(settings::kFirstHalfOnly);
  amounts.amountsChoice = file.Read(settings::kAmountsChoice);
  amounts.groupKinds = SplitKinds(file.Read(settings::kGroupOfKinds));
  return amounts;
}

std::vector<std::string> SplitKinds(std::string_view group) {
  std::vector<std::string> kinds;
  while (!group.empty()) {
    size_t comma = group.find(',');
    std::string_view part = KindCode(group.substr(0, comma));
    if (!part.empty()) kinds.emplace_back(part);
    if (comma == std::string_view::npos) break;
    group.remove_prefix(comma + 1);
  }
  return kinds;
}

std::string JoinKinds(const std::vector<std::string>& kinds) {
  std::string group;
  for (const std::string& kind : kinds) {
    if (!group.empty()) group += ',';
    group += KindCode(kind);
  }
  return group;
}

AmountSettingsCache::Stamp AmountSettingsCache::StampNow() const {
  struct stat info {};
  // A missing file gives a stamp with exists false, which differs from any stamp of an existing
  // file.
  if (::stat(platform::ToNativePath(companyIni_).c_str(), &info) != 0) return Stamp{};
  return Stamp{info.st_dev,          info.st_ino,         info.st_size,         info.st_mtim.tv_sec,
               info.st_mtim.tv_nsec, info.st_ctim.tv_sec, info.st_ctim.tv_nsec, true};
}

const AmountSettings& AmountSettingsCache::Current() {
  if (readUnderHold_) return settings_;
  Stamp now = StampNow();
  // The first call has no stamp and always reads.
  if (!stamp_ || *stamp_ != now) {
    settings_ = ReadAmountSettings(companyIni_);
    stamp_ = now;
  }
  readUnderHold_ = held_;
  return settings_;
}

void AmountSettingsCache::Hold(bool held) {
  held_ = held;
  // Any change of the hold makes the next Current look at the file again.
  readUnderHold_ = false;
}

}  // namespace payroll
