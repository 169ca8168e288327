// Amounts in the tests: written as ten-thousandths or as roubles, and printed by GoogleTest as
// the number of ten-thousandths they hold.
#pragma once

#include <cstdint>
#include <ostream>

#include "common/money.h"

namespace testsupport {

inline common::Money TenThousandths(int64_t amount) {
  return common::Money::FromTenThousandths(amount);
}

// Roubles with up to four decimals, rounded half away from zero to the ten-thousandth.
inline common::Money Roubles(double roubles) {
  return TenThousandths(
      static_cast<int64_t>(roubles * common::Money::kPerRouble + (roubles < 0 ? -0.5 : 0.5)));
}

}  // namespace testsupport

namespace common {

inline void PrintTo(Money amount, std::ostream* out) {
  *out << amount.TenThousandths() << " ten-thousandths";
}

}  // namespace common
