/*
 * Turns a moment into its local calendar day, and a stored day number into the date a field shows.
 */
#include "conditions/day_number.h"

#include <ctime>

namespace conditions {
xbase::Date LocalDateOf(std::chrono::system_clock::time_point moment) {
  const std::time_t seconds = std::chrono::system_clock::to_time_t(moment);
  std::tm local{};
  // When localtime_r fails the result is an empty date; tm_year counts from 1900 and tm_mon from
  // 0, hence the additions.
  if (localtime_r(&seconds, &local) == nullptr) return {};
  return xbase::Date::FromYmd(local.tm_year + 1900, local.tm_mon + 1, local.tm_mday);
}

xbase::Date ShownDate(int64_t dayNumber, xbase::Date today) {
  if (dayNumber == 0) return today;
  const xbase::Date date = xbase::DateOfDayNumber(dayNumber);
  return date.IsEmpty() ? today : date;
}

}  // namespace conditions
