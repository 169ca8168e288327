/*
 * Checks number-to-text conversion: fixed decimals rounded half away from zero, and right-aligned
 * fields that fill with stars when the number does not fit.
 */
#include "xbase/number_text.h"

#include <gtest/gtest.h>

namespace {

TEST(NumberText, RoundsHalvesAwayFromZeroOnTheWrittenDigits) {
  // 2.675 and 1.005 are held in binary just below the half, yet the expected text rounds up, so
  // rounding follows the decimal digits; -0.004 also loses its minus sign at 0.00.
  struct Case {
    double value;
    int decimals;
    const char* text;
  } cases[] = {
      {2.675, 2, "2.68"},
      {1.005, 2, "1.01"},
      {-2.675, 2, "-2.68"},
      {0.125, 2, "0.13"},
      {-0.004, 2, "0.00"},
      {-0.005, 2, "-0.01"},
      {9.995, 2, "10.00"},
      {999.5, 0, "1000"},
      {1234.5, 2, "1234.50"},
      {0, 0, "0"},
      {-0.0, 2, "0.00"},
      {12.3456, 3, "12.346"},
      {1e15, 2, "1000000000000000.00"},
      {0.1 + 0.2, 2, "0.30"},
  };
  for (const Case& c : cases)
    EXPECT_EQ(xbase::FixedDecimal(c.value, c.decimals), c.text) << c.value;
  EXPECT_DOUBLE_EQ(xbase::RoundDecimal(2.675, 2), 2.68);
}

TEST(NumberText, StrRightAlignsAndStarsWhatDoesNotFit) {
  EXPECT_EQ(xbase::FormatNumber(12.5, 7, 2), "  12.50");
  EXPECT_EQ(xbase::FormatNumber(-12.5, 6, 2), "-12.50");
  EXPECT_EQ(xbase::FormatNumber(123456, 5, 0), "*****");
  EXPECT_EQ(xbase::FormatNumber(1.0 / 0.0, 4, 0), "****");
}

}  // namespace
