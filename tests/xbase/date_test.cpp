/*
 * Checks that xbase::Date converts between year, month and day, the eight-digit DTOS text and day
 * numbers counted from 1899-12-30. It also checks that impossible, blank or out-of-range input
 * gives the empty date, whose DTOS is eight blanks.
 */
#include "xbase/date.h"

#include <gtest/gtest.h>

namespace {

using xbase::Date;

TEST(Date, ConvertsBetweenCalendarAndDayNumbers) {
  struct Case {
    int y, m, d;
    const char* dtos;
  } cases[] = {{1899, 12, 30, "18991230"}, {2020, 1, 1, "20200101"}, {2024, 2, 29, "20240229"},
               {2000, 12, 31, "20001231"}, {1, 1, 1, "00010101"},    {9999, 12, 31, "99991231"}};
  for (const Case& c : cases) {
    Date date = Date::FromYmd(c.y, c.m, c.d);
    ASSERT_FALSE(date.IsEmpty()) << c.dtos;
    EXPECT_EQ(date.Dtos(), c.dtos);
    EXPECT_EQ(Date::FromDtos(c.dtos), date);
    EXPECT_EQ(date.Ymd().year, c.y);
    EXPECT_EQ(date.Ymd().month, c.m);
    EXPECT_EQ(date.Ymd().day, c.d);
  }
  // 2021 is not a leap year, so 28 February and 1 March are adjacent day numbers.
  EXPECT_EQ(Date::FromYmd(2021, 3, 1).Julian() - Date::FromYmd(2021, 2, 28).Julian(), 1);
}

TEST(Date, ImpossibleOrBlankDatesAreEmpty) {
  for (const char* text : {"        ", "20230229", "20231301", "20230000", "2023011", "2023-1-1",
                           "00000101", "abcdefgh"})
    EXPECT_TRUE(Date::FromDtos(text).IsEmpty()) << text;
  EXPECT_EQ(Date().Dtos(), "        ");
  EXPECT_EQ(Date().Ymd().year, 0);
}

TEST(SettingsDayNumber, CountsDaysFromTheLastButOneDayOf1899) {
  EXPECT_EQ(xbase::DayNumberOf(Date::FromYmd(1899, 12, 30)), 0);
  EXPECT_EQ(xbase::DayNumberOf(Date::FromYmd(2020, 1, 1)), 43831);
  EXPECT_EQ(xbase::DateOfDayNumber(43831), Date::FromYmd(2020, 1, 1));
  // Day numbers run below zero too: -1 is the day before 1899-12-30.
  EXPECT_EQ(xbase::DateOfDayNumber(-1), Date::FromYmd(1899, 12, 29));
}

TEST(SettingsDayNumber, NumbersOutsideTheCalendarAreNoDate) {
  // Both numbers lie beyond the years 1 to 9999 covered above.
  EXPECT_TRUE(xbase::DateOfDayNumber(3'000'000).IsEmpty());
  EXPECT_TRUE(xbase::DateOfDayNumber(-700'000).IsEmpty());
}

}  // namespace
