/*
 * Converts calendar dates to and from Julian day numbers, reads and writes the eight-character
 * YYYYMMDD form of D fields, and counts days from 30 December 1899. FromYmd validates before
 * converting; Ymd inverts it; FromDtos and Dtos wrap those two. An impossible or blank input gives
 * the empty date, whose Julian number is 0.
 */
#include "xbase/date.h"

#include <cstdio>

namespace xbase {
namespace {

bool IsLeap(int y) {
  return (y % 4 == 0 && y % 100 != 0) || y % 400 == 0;
}

int DaysInMonth(int y, int m) {
  static constexpr int kDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  // The month must be 1..12; FromYmd checks this before calling.
  return m == 2 && IsLeap(y) ? 29 : kDays[m - 1];
}

}  // namespace

Date Date::FromYmd(int year, int month, int day) {
  // The range check runs before any arithmetic. For example, 29.02.1900 is refused because 1900 is
  // divisible by 100 but not by 400, so it is not a leap year.
  if (year < 1 || year > 9999 || month < 1 || month > 12 || day < 1 ||
      day > DaysInMonth(year, month))
    return Date();
  // Proleptic Gregorian calendar to Julian day number.
  int a = (14 - month) / 12;
  // a is 1 for January and February, so the count starts each year in March and a leap day falls
  // at the year's end. Trace for 2000-01-01: a = 1, y = 6799, m = 10. The sum is 1 + 306 + 2481635
  // + 1699 - 67 + 16 - 32045 = 2451545.
  int y = year + 4800 - a;
  int m = month + 12 * a - 3;
  return Date(day + (153 * m + 2) / 5 + 365 * y + y / 4 - y / 100 + y / 400 - 32045);
}

Date Date::FromDtos(std::string_view text) {
  // Exactly eight characters are required. Eight blanks fail the digit test below and give the
  // empty date.
  if (text.size() != 8) return Date();
  int parts[3] = {0, 0, 0};
  const int widths[3] = {4, 2, 2};
  size_t pos = 0;
  for (int p = 0; p < 3; ++p) {
    for (int k = 0; k < widths[p]; ++k, ++pos) {
      char c = text[pos];
      if (c < '0' || c > '9') return Date();
      parts[p] = parts[p] * 10 + (c - '0');
    }
  }
  // FromYmd still checks the parsed parts. For example, "20230231" parses cleanly but gives the
  // empty date.
  return FromYmd(parts[0], parts[1], parts[2]);
}

YearMonthDay Date::Ymd() const {
  if (IsEmpty()) return {};
  // Inverts FromYmd. For 2451545, b = 67, c = 36465, d = 99, e = 306 and m = 10. That yields year
  // 2000, month 1 and day 1.
  int a = julian_ + 32044;
  int b = (4 * a + 3) / 146097;
  int c = a - 146097 * b / 4;
  int d = (4 * c + 3) / 1461;
  int e = c - 1461 * d / 4;
  int m = (5 * e + 2) / 153;
  return {100 * b + d - 4800 + m / 10, m + 3 - 12 * (m / 10), e - (153 * m + 2) / 5 + 1};
}

std::string Date::Dtos() const {
  if (IsEmpty()) return std::string(8, ' ');
  YearMonthDay ymd = Ymd();
  char buf[16];
  std::snprintf(buf, sizeof buf, "%04d%02d%02d", ymd.year, ymd.month, ymd.day);
  return buf;
}

namespace {

int64_t DayZeroJulian() {
  // Computed once, on the first call, and reused afterwards.
  static const int64_t julian = Date::FromYmd(1899, 12, 30).Julian();
  return julian;
}

}  // namespace

int64_t DayNumberOf(Date date) {
  // Day 0 is 30.12.1899, so 1.1.1900 is day 2.
  return int64_t{date.Julian()} - DayZeroJulian();
}

Date DateOfDayNumber(int64_t dayNumber) {
  static const int64_t first = Date::FromYmd(1, 1, 1).Julian();
  static const int64_t last = Date::FromYmd(9999, 12, 31).Julian();
  const int64_t julian = DayZeroJulian() + dayNumber;
  // Keeping the result within years 1..9999 means Ymd and Dtos always get a date that FromYmd
  // would accept.
  if (julian < first || julian > last) return {};
  return Date::FromJulian(static_cast<int32_t>(julian));
}

}  // namespace xbase
