#include "conditions/day_number.h"

#include <ctime>

namespace conditions {
namespace {

int64_t DayZeroJulian() {
  static const int64_t julian = xbase::Date::FromYmd(1899, 12, 30).Julian();
  return julian;
}

}  // namespace

int64_t DayNumberOf(xbase::Date date) {
  return int64_t{date.Julian()} - DayZeroJulian();
}

xbase::Date DateOfDayNumber(int64_t dayNumber) {
  static const int64_t first = xbase::Date::FromYmd(1, 1, 1).Julian();
  static const int64_t last = xbase::Date::FromYmd(9999, 12, 31).Julian();
  const int64_t julian = DayZeroJulian() + dayNumber;
  if (julian < first || julian > last) return {};
  return xbase::Date::FromJulian(static_cast<int32_t>(julian));
}

xbase::Date LocalDateOf(std::chrono::system_clock::time_point moment) {
  const std::time_t seconds = std::chrono::system_clock::to_time_t(moment);
  std::tm local{};
  if (localtime_r(&seconds, &local) == nullptr) return {};
  return xbase::Date::FromYmd(local.tm_year + 1900, local.tm_mon + 1, local.tm_mday);
}

xbase::Date ShownDate(int64_t dayNumber, xbase::Date today) {
  if (dayNumber == 0) return today;
  const xbase::Date date = DateOfDayNumber(dayNumber);
  return date.IsEmpty() ? today : date;
}

}  // namespace conditions
