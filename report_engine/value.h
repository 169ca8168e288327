// A value of the report: text, whole number, money (whole ten-thousandths of a rouble) or yes/no,
// with the conversions and the arithmetic that expressions of the templates use.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "common/money.h"

namespace report {

// Money as the payroll system keeps it: whole ten-thousandths of a rouble.
inline constexpr int64_t kMoneyUnit = common::Money::kPerRouble;

enum class ValueKind { Text, Integer, Money, Boolean };

class Value {
 public:
  Value() = default;  // empty text
  static Value Text(std::string text);
  static Value Integer(int64_t number);
  static Value FromMoney(common::Money amount);
  static Value Boolean(bool flag);

  ValueKind Kind() const { return kind_; }
  bool IsNumber() const { return kind_ == ValueKind::Integer || kind_ == ValueKind::Money; }

  // Plain text form: whole numbers in decimal, money with "." and no trailing zeros ("1234.5"),
  // yes/no as "True"/"False".
  std::string AsText() const;
  // Money of the value; a text must hold a number ("" is 0), otherwise ReportError.
  common::Money AsMoney() const;
  // Whole part of the value, cut towards zero.
  int64_t AsInteger() const;
  // Yes for True, a non-zero number, or the texts "true", "yes", "1" in any letter case.
  bool AsBoolean() const;

  bool operator==(const Value&) const = default;

 private:
  ValueKind kind_ = ValueKind::Text;
  std::string text_;
  int64_t number_ = 0;  // the whole number, the money, or 0/1 for yes/no
};

// A decimal number text ("12", "-3.5", "1 234,50" with blanks or a comma) as money, rounding beyond
// four decimals half away from zero; false when the text is not a number.
bool ParseMoney(std::string_view text, common::Money& amount);

// Money divided by a power of ten, rounded half away from zero: the amount in units of
// 10^-decimals.
int64_t RoundMoney(common::Money amount, int decimals);

// Arithmetic of the expressions. Text on either side of + joins texts; otherwise whole numbers stay
// whole (except /), anything with money gives money. Division by zero is a ReportError.
Value Add(const Value& a, const Value& b);
Value Subtract(const Value& a, const Value& b);
Value Multiply(const Value& a, const Value& b);
Value Divide(const Value& a, const Value& b);
Value Negate(const Value& a);
// -1, 0 or 1: numbers by amount, yes/no by truth, anything else by its text.
int Compare(const Value& a, const Value& b);

}  // namespace report
