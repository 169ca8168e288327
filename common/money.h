// Money of the payroll system: whole ten-thousandths of a rouble, as the payroll library returns
// amounts and as totals are summed; and its text form in the exchange documents. A plain integer
// stands for an amount only at the payroll library's C interface.
#pragma once

#include <compare>
#include <cstdint>
#include <string>

namespace common {

class Money {
 public:
  static constexpr int64_t kPerRouble = 10000;
  static constexpr int64_t kPerKopeck = 100;

  constexpr Money() = default;
  static constexpr Money FromTenThousandths(int64_t amount) {
    Money money;
    money.tenThousandths_ = amount;
    return money;
  }
  static constexpr Money FromRoubles(int64_t roubles) {
    return FromTenThousandths(roubles * kPerRouble);
  }

  constexpr int64_t TenThousandths() const { return tenThousandths_; }

  friend constexpr auto operator<=>(Money, Money) = default;
  constexpr Money operator-() const { return FromTenThousandths(-tenThousandths_); }
  friend constexpr Money operator+(Money a, Money b) {
    return FromTenThousandths(a.tenThousandths_ + b.tenThousandths_);
  }
  friend constexpr Money operator-(Money a, Money b) {
    return FromTenThousandths(a.tenThousandths_ - b.tenThousandths_);
  }
  constexpr Money& operator+=(Money other) { return *this = *this + other; }
  constexpr Money& operator-=(Money other) { return *this = *this - other; }

 private:
  int64_t tenThousandths_ = 0;
};

// Fixed point with exactly two decimals and "." ("1234.50"), no grouping, "-" before a negative
// value. The third and fourth decimals round half away from zero (0.005 gives "0.01", -0.005 gives
// "-0.01"); an amount that rounds to nothing prints "0.00", never "-0.00".
std::string MoneyToStr(Money amount);

// The amount rounded half away from zero to whole kopecks, still in ten-thousandths: what
// MoneyToStr writes, so that a control sum adds up the amounts as the bank reads them.
Money RoundToKopecks(Money amount);

}  // namespace common
