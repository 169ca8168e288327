// Money of the payroll system: whole ten-thousandths of a rouble, as the payroll library returns
// amounts and as totals are summed; and its text form in the exchange documents.
#pragma once

#include <cstdint>
#include <string>

namespace common {

using Money = int64_t;

// Fixed point with exactly two decimals and "." ("1234.50"), no grouping, "-" before a negative
// value. The third and fourth decimals round half away from zero (0.005 gives "0.01", -0.005 gives
// "-0.01"); an amount that rounds to nothing prints "0.00", never "-0.00".
std::string MoneyToStr(Money amount);

// The amount rounded half away from zero to whole kopecks, still in ten-thousandths: what
// MoneyToStr writes, so that a control sum adds up the amounts as the bank reads them.
Money RoundToKopecks(Money amount);

}  // namespace common
