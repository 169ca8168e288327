// Calendar dates as day numbers, so that dates compare, subtract and index like numbers.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace xbase {

struct YearMonthDay {
  int year = 0;
  int month = 0;
  int day = 0;
};

// A date as its Julian day number; 0 is the empty date (a blank D field).
class Date {
 public:
  constexpr Date() = default;
  static constexpr Date FromJulian(int32_t julian) { return Date(julian); }
  // Empty when the day does not exist (31.02, month 13, year 0).
  static Date FromYmd(int year, int month, int day);
  // "YYYYMMDD" as stored in a D field; blanks or an impossible date give the empty date.
  static Date FromDtos(std::string_view text);

  constexpr bool IsEmpty() const { return julian_ == 0; }
  constexpr int32_t Julian() const { return julian_; }
  YearMonthDay Ymd() const;  // all zero for the empty date
  std::string Dtos() const;  // "YYYYMMDD", eight blanks for the empty date

  friend constexpr bool operator==(Date a, Date b) = default;
  friend constexpr auto operator<=>(Date a, Date b) = default;

 private:
  constexpr explicit Date(int32_t julian) : julian_(julian) {}
  int32_t julian_ = 0;
};

// Dates as the payroll system's settings keep them: whole days counted from 30 December 1899
// (day 0).
int64_t DayNumberOf(Date date);
// The date of a day number; empty when it lies outside the years 1 to 9999.
Date DateOfDayNumber(int64_t dayNumber);

}  // namespace xbase
