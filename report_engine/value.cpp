/*
 * Holds one report value as a kind tag plus either a text or a 64-bit number, and gives the
 * template expressions their conversions and arithmetic. Money is kept as whole ten-thousandths of
 * a rouble. Integer and Boolean widen to money by multiplying by kMoneyUnit, and a text is parsed
 * by ParseMoney when a number is needed. The operators pick the result kind from the operand kinds
 * and use MoneyOf for mixed cases. Products and quotients go through 128-bit intermediates and are
 * rounded back to four decimals, half away from zero.
 */
#include "report_engine/value.h"

#include <algorithm>
#include <cstdlib>
#include <limits>

#include "report_engine/report_error.h"

namespace report {

namespace {

// Products of two amounts with four decimals each need more than 64 bits before rounding back.
__extension__ typedef __int128 Wide;

// Four fraction digits are assumed, matching ten-thousandths: 12345000 splits into "1234" and
// "5000", and trimming gives "1234.5". For 30000 the whole fraction goes, giving "3", and 5
// becomes "0.0005".
std::string MoneyText(int64_t amount) {
  std::string sign = amount < 0 ? "-" : "";
  // Negating in unsigned arithmetic gives the lowest int64 a magnitude too.
  uint64_t magnitude =
      amount < 0 ? 0 - static_cast<uint64_t>(amount) : static_cast<uint64_t>(amount);
  std::string text = sign + std::to_string(magnitude / kMoneyUnit);
  std::string fraction = std::to_string(magnitude % kMoneyUnit);
  fraction.insert(0, 4 - fraction.size(), '0');
  while (!fraction.empty() && fraction.back() == '0') fraction.pop_back();
  if (!fraction.empty()) text += "." + fraction;
  return text;
}

// Gives money for any kind; a text that is not a number throws ReportError from here.
int64_t MoneyOf(const Value& v) {
  return v.AsMoney().TenThousandths();
}

Value Amount(int64_t tenThousandths) {
  return Value::FromMoney(common::Money::FromTenThousandths(tenThousandths));
}

}  // namespace

// kind_ already defaults to Text, so only the text is set.
Value Value::Text(std::string text) {
  Value v;
  v.text_ = std::move(text);
  return v;
}

Value Value::Integer(int64_t number) {
  Value v;
  v.kind_ = ValueKind::Integer;
  v.number_ = number;
  return v;
}

Value Value::FromMoney(common::Money amount) {
  Value v;
  v.kind_ = ValueKind::Money;
  v.number_ = amount.TenThousandths();
  return v;
}

Value Value::Boolean(bool flag) {
  Value v;
  v.kind_ = ValueKind::Boolean;
  v.number_ = flag ? 1 : 0;
  return v;
}

std::string Value::AsText() const {
  switch (kind_) {
    case ValueKind::Text:
      return text_;
    case ValueKind::Integer:
      return std::to_string(number_);
    case ValueKind::Money:
      return MoneyText(number_);
    case ValueKind::Boolean:
      return number_ != 0 ? "True" : "False";
  }
  return {};
}

common::Money Value::AsMoney() const {
  switch (kind_) {
    case ValueKind::Integer:
      return common::Money::FromTenThousandths(number_ * kMoneyUnit);
    case ValueKind::Money:
    case ValueKind::Boolean:
      return common::Money::FromTenThousandths(kind_ == ValueKind::Money ? number_
                                                                         : number_ * kMoneyUnit);
    case ValueKind::Text:
      break;
  }
  // Only Text reaches here; an empty text parses as zero.
  common::Money amount;
  if (!ParseMoney(text_, amount)) throw ReportError("Not a number: \"" + text_ + "\"");
  return amount;
}

int64_t Value::AsInteger() const {
  if (kind_ == ValueKind::Integer || kind_ == ValueKind::Boolean) return number_;
  // Integer division cuts money toward zero, so -1.5 gives -1.
  return AsMoney().TenThousandths() / kMoneyUnit;
}

bool Value::AsBoolean() const {
  if (kind_ != ValueKind::Text) return number_ != 0;
  std::string lower;
  // Only ASCII capitals are lowered and every other character stays as it is.
  for (char c : text_) lower += (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
  return lower == "true" || lower == "yes" || lower == "1";
}

bool ParseMoney(std::string_view text, common::Money& amount) {
  std::string compact;  // without blanks and no-break spaces, with "." for the decimal comma
  for (size_t i = 0; i < text.size(); ++i) {
    if (text[i] == ' ') continue;
    if (text.substr(i, 2) == "\xC2\xA0") {
      ++i;
      continue;
    }
    compact += text[i] == ',' ? '.' : text[i];
  }
  // A text that is empty after compaction counts as zero, not as a failure.
  if (compact.empty()) {
    amount = common::Money();
    return true;
  }
  std::string_view body = compact;
  bool negative = body[0] == '-';
  if (body[0] == '-' || body[0] == '+') body.remove_prefix(1);
  int64_t whole = 0, fraction = 0;
  int decimals = 0;
  bool seenPoint = false, seenDigit = false, roundUp = false;
  // A second point, a sign after the first character or any other non-digit fails the parse, as
  // does a text with no digit at all.
  for (char c : body) {
    if (c == '.' && !seenPoint) {
      seenPoint = true;
      continue;
    }
    if (c < '0' || c > '9') return false;
    seenDigit = true;
    int digit = c - '0';
    if (!seenPoint) {
      // Rejects a whole part too big to scale by kMoneyUnit within int64.
      if (whole > (std::numeric_limits<int64_t>::max() / kMoneyUnit - digit) / 10) return false;
      whole = whole * 10 + digit;
    } else if (decimals < 4) {
      fraction = fraction * 10 + digit;
      ++decimals;
    } else if (decimals++ == 4) {
      roundUp = digit >= 5;
    }
  }
  if (!seenDigit) return false;
  // Pads a short fraction: "3.5" has fraction 5 with one decimal, which is scaled to 5000.
  for (int i = std::min(decimals, 4); i < 4; ++i) fraction *= 10;
  // When a fraction of 9999 rounds up, plain addition carries it into the whole part.
  const int64_t magnitude = whole * kMoneyUnit + fraction + (roundUp ? 1 : 0);
  amount = common::Money::FromTenThousandths(negative ? -magnitude : magnitude);
  return true;
}

int64_t RoundMoney(common::Money money, int decimals) {
  const int64_t amount = money.TenThousandths();
  int64_t divisor = 1;
  // With 4 or more decimals the divisor stays 1 and the amount comes back unchanged.
  for (int i = decimals; i < 4; ++i) divisor *= 10;
  int64_t quotient = amount / divisor;
  int64_t remainder = amount % divisor;
  // Truncating division plus a signed step rounds half away from zero. With 2 decimals, 12350
  // gives quotient 123 and remainder 50; since 2×50 ≥ 100 the result is 124, and -12350 gives
  // -124.
  if (2 * std::llabs(remainder) >= divisor) quotient += amount < 0 ? -1 : 1;
  return quotient;
}

Value Add(const Value& a, const Value& b) {
  // Text on either side wins, so Text("a") plus Integer(1) gives "a1".
  if (a.Kind() == ValueKind::Text || b.Kind() == ValueKind::Text) {
    return Value::Text(a.AsText() + b.AsText());
  }
  if (a.Kind() == ValueKind::Integer && b.Kind() == ValueKind::Integer) {
    return Value::Integer(a.AsInteger() + b.AsInteger());
  }
  // Any other mix, Boolean included, is added in ten-thousandths and gives money.
  return Amount(MoneyOf(a) + MoneyOf(b));
}

Value Subtract(const Value& a, const Value& b) {
  return Add(a, Negate(b));
}

Value Negate(const Value& a) {
  if (a.Kind() == ValueKind::Integer) return Value::Integer(-a.AsInteger());
  return Amount(-MoneyOf(a));
}

Value Multiply(const Value& a, const Value& b) {
  if (a.Kind() == ValueKind::Integer && b.Kind() == ValueKind::Integer) {
    return Value::Integer(a.AsInteger() * b.AsInteger());
  }
  // Four decimals on both sides: the product carries eight, rounded back to four.
  Wide product = static_cast<Wide>(MoneyOf(a)) * MoneyOf(b);
  // The signed half unit makes the truncating division round half away from zero. For 1.5 ×
  // 2.0001, 15000 × 20001 = 300015000; adding 5000 and dividing by 10000 gives 30002, that is
  // 3.0002.
  Wide half = product < 0 ? -kMoneyUnit / 2 : kMoneyUnit / 2;
  return Amount(static_cast<int64_t>((product + half) / kMoneyUnit));
}

Value Divide(const Value& a, const Value& b) {
  // Division always gives money, even for two whole numbers. The divisor is checked as money, so
  // an empty text counts as zero.
  int64_t divisor = MoneyOf(b);
  if (divisor == 0) throw ReportError("Division by zero");
  // Scaling the dividend by one more unit keeps four decimals in the quotient. Rounding works on
  // the magnitudes and the sign is put back afterwards: 1 / 3 becomes (100000000 + 15000) / 30000
  // = 3333, that is 0.3333.
  Wide dividend = static_cast<Wide>(MoneyOf(a)) * kMoneyUnit;
  bool negative = (dividend < 0) != (divisor < 0);
  Wide n = dividend < 0 ? -dividend : dividend;
  Wide d = divisor < 0 ? -static_cast<Wide>(divisor) : divisor;
  auto quotient = static_cast<int64_t>((n + d / 2) / d);
  return Amount(negative ? -quotient : quotient);
}

int Compare(const Value& a, const Value& b) {
  // Boolean is not a number here, so Integer against Boolean goes to the truth comparison below.
  if (a.IsNumber() && b.IsNumber()) {
    int64_t x = MoneyOf(a), y = MoneyOf(b);
    return (x > y) - (x < y);
  }
  if (a.Kind() == ValueKind::Boolean || b.Kind() == ValueKind::Boolean) {
    bool x = a.AsBoolean(), y = b.AsBoolean();
    return static_cast<int>(x) - static_cast<int>(y);
  }
  // Plain std::string comparison, byte by byte, with no regard to locale or letter case.
  int order = a.AsText().compare(b.AsText());
  return (order > 0) - (order < 0);
}

}  // namespace report
