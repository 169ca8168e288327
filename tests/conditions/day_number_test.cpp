// The dates that the dialog's date fields show for the settings' day numbers.
#include "conditions/day_number.h"

#include <gtest/gtest.h>

namespace {

using conditions::ShownDate;
using xbase::Date;

// Both 0 and 3'000'000 fall back to the given today; 43832 maps to 2 January 2020.
TEST(DayNumber, DateFieldShowsTodayForZeroAndForNoDate) {
  const Date today = Date::FromYmd(2021, 6, 7);
  EXPECT_EQ(ShownDate(0, today), today);
  EXPECT_EQ(ShownDate(3'000'000, today), today);
  EXPECT_EQ(ShownDate(43832, today), Date::FromYmd(2020, 1, 2));
}

TEST(DayNumber, LocalDateOfAMoment) {
  // tm_mon counts from zero, so 11 is December; tm_isdst -1 lets mktime pick daylight saving, and
  // 23:59 tests the last local minute of the day.
  std::tm evening{};
  evening.tm_year = 2019 - 1900;
  evening.tm_mon = 11;
  evening.tm_mday = 31;
  evening.tm_hour = 23;
  evening.tm_min = 59;
  evening.tm_isdst = -1;
  const auto moment = std::chrono::system_clock::from_time_t(std::mktime(&evening));
  EXPECT_EQ(conditions::LocalDateOf(moment), Date::FromYmd(2019, 12, 31));
}

}  // namespace
