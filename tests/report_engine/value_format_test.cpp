/*
 * Checks the value and display-format functions on fixed inputs. The inputs cover number patterns
 * applied to Money, dates from day numbers or texts, values printed with no format or as text
 * under a number format, money parsed from text, arithmetic and comparison across value kinds, and
 * the truth of values. The table-driven tests loop over their cases and stream the pattern or text
 * into each failure message. Amounts are built with Roubles or TenThousandths, so every expected
 * result is an exact count of units.
 */
#include <gtest/gtest.h>

#include "report_engine/display_format.h"
#include "report_engine/report_error.h"
#include "report_engine/value.h"
#include "support/money.h"

namespace report {
namespace {

// The bytes the formatter places between digit groups; the expected texts are built with it.
constexpr const char* kNbsp = "\xC2\xA0";

using testsupport::Roubles;
using testsupport::TenThousandths;

struct NumberCase {
  common::Money amount;
  const char* pattern;
  std::string expected;
};

TEST(DisplayFormat, NumberPatterns) {
  std::string grouped = std::string("1") + kNbsp + "234,50";
  // Two decimals round the fifth place away: 0.005 becomes 0,01, 999.999 carries into a new group,
  // and -0.004 rounds to zero and loses its sign. An empty third section prints zero as empty, and
  // 0.001 counts as zero there because it rounds to 0,00.
  const NumberCase cases[] = {
      {Roubles(1234.5), "#,##0.00", grouped},
      {Roubles(-1234.5), "#,##0.00", "-" + grouped},
      {Roubles(1234567.891), "#,##0.00", std::string("1") + kNbsp + "234" + kNbsp + "567,89"},
      {Roubles(0.005), "#,##0.00", "0,01"},
      {Roubles(-0.004), "#,##0.00", "0,00"},
      {Roubles(999.999), "#,##0.00", std::string("1") + kNbsp + "000,00"},
      {common::Money(), "#,##0.00;-#,##0.00;", ""},
      {Roubles(0.001), "#,##0.00;-#,##0.00;", ""},
      {Roubles(-5), "#,##0.00;(#,##0.00);", "(5,00)"},
      {Roubles(12.5), "0", "13"},
      {Roubles(12.5), "0.##", "12,5"},
      {Roubles(7), "000", "007"},
      {Roubles(42), "#,##0 руб.", "42 руб."},
  };
  for (const NumberCase& c : cases) {
    EXPECT_EQ(FormatNumber(c.amount, c.pattern), c.expected)
        << c.pattern << " " << c.amount.TenThousandths();
  }
}

TEST(DisplayFormat, DatesFromDayNumbersAndTexts) {
  DisplayFormat longDate{FormatKind::Date, "d mmmm yyyy г."};
  DisplayFormat shortDate{FormatKind::Date, "dd.mm.yyyy"};
  // 46367 is 11 December 2026 counted from 30 December 1899.
  EXPECT_EQ(FormatValue(Value::Integer(46367), longDate), "11 декабря 2026 г.");
  // Day numbers are counted from day 0, which prints as the start of the count.
  EXPECT_EQ(FormatValue(Value::Integer(43831), shortDate), "01.01.2020");
  EXPECT_EQ(FormatValue(Value::Integer(0), shortDate), "30.12.1899");
  // A text in dd.mm.yyyy form is read as a date and printed in the long pattern, with the day
  // unpadded.
  EXPECT_EQ(FormatValue(Value::Text("05.03.2024"), longDate), "5 марта 2024 г.");
  // What is not a date is printed as it is.
  EXPECT_EQ(FormatValue(Value::Text("скоро"), longDate), "скоро");
  // A day number too large for a date falls back to its plain digits.
  EXPECT_EQ(FormatValue(Value::Integer(99999999), shortDate), "99999999");
}

TEST(DisplayFormat, ValuesWithoutFormatAndTextsUnderNumberFormat) {
  DisplayFormat none;
  DisplayFormat money{FormatKind::Number, "#,##0.00"};
  // Without a format, Money prints with a dot and only the decimals it needs: 1234.5, and -3 with
  // none.
  EXPECT_EQ(FormatValue(Value::FromMoney(Roubles(1234.5)), none), "1234.5");
  EXPECT_EQ(FormatValue(Value::FromMoney(Roubles(-3)), none), "-3");
  EXPECT_EQ(FormatValue(Value::Integer(17), none), "17");
  EXPECT_EQ(FormatValue(Value::Boolean(true), money), "True");
  // Under a number format, a text that parses as money is grouped and rounded like an amount.
  // Other text passes through, and a boolean keeps its word.
  EXPECT_EQ(FormatValue(Value::Text("1234.5"), money), std::string("1") + kNbsp + "234,50");
  EXPECT_EQ(FormatValue(Value::Text("нет"), money), "нет");
}

TEST(Value, ParsesMoneyTexts) {
  struct Case {
    const char* text;
    bool ok;
    int64_t amount;
  };
  // Dot and comma decimals both parse, and an inner space is accepted. A fifth decimal rounds:
  // 0.00005 gives one ten-thousandth, 0.00004 gives zero. The empty text parses as zero.
  const Case cases[] = {
      {"", true, 0},          {"12", true, 120000},
      {"-3.5", true, -35000}, {"1 234,50", true, 12345000},
      {"0.00005", true, 1},   {"0.00004", true, 0},
      {"1.2.3", false, 0},    {"abc", false, 0},
      {"-", false, 0},
  };
  for (const Case& c : cases) {
    // Starting from -1 makes it visible if a successful parse leaves the output untouched. After a
    // failed parse the output is not checked.
    common::Money amount = TenThousandths(-1);
    EXPECT_EQ(ParseMoney(c.text, amount), c.ok) << c.text;
    if (c.ok) {
      EXPECT_EQ(amount, TenThousandths(c.amount)) << c.text;
    }
  }
}

TEST(Value, ArithmeticKeepsKindsAndRounds) {
  EXPECT_EQ(Add(Value::Integer(2), Value::Integer(3)), Value::Integer(5));
  EXPECT_EQ(Add(Value::Integer(2), Value::FromMoney(TenThousandths(5000))),
            Value::FromMoney(TenThousandths(25000)));
  EXPECT_EQ(Add(Value::Text("№ "), Value::Integer(7)), Value::Text("№ 7"));
  // 1.5 × 2.25 = 3.375 fits in four places exactly. 1/3 gives 0.33333…, which is kept as 3333
  // ten-thousandths, and -2/3 as -6667.
  EXPECT_EQ(Multiply(Value::FromMoney(Roubles(1.5)), Value::FromMoney(Roubles(2.25))),
            Value::FromMoney(Roubles(3.375)));
  EXPECT_EQ(Divide(Value::Integer(1), Value::Integer(3)), Value::FromMoney(TenThousandths(3333)));
  EXPECT_EQ(Divide(Value::Integer(-2), Value::Integer(3)), Value::FromMoney(TenThousandths(-6667)));
  EXPECT_THROW(Divide(Value::Integer(1), Value::Integer(0)), ReportError);
  EXPECT_THROW(Value::Text("x").AsMoney(), ReportError);
  // Comparison crosses kinds: integer 2 is below money 2.5, and the text True equals boolean true.
  EXPECT_LT(Compare(Value::Integer(2), Value::FromMoney(TenThousandths(25000))), 0);
  EXPECT_EQ(Compare(Value::Text("True"), Value::Boolean(true)), 0);
}

TEST(Value, TruthOfValues) {
  EXPECT_TRUE(Value::Text("TRUE").AsBoolean());
  EXPECT_TRUE(Value::Text("yes").AsBoolean());
  EXPECT_FALSE(Value::Text("").AsBoolean());
  EXPECT_FALSE(Value::Text("нет").AsBoolean());
  EXPECT_TRUE(Value::FromMoney(TenThousandths(1)).AsBoolean());
  EXPECT_FALSE(Value::Integer(0).AsBoolean());
}

}  // namespace
}  // namespace report
