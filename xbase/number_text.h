// Numbers as xBase writes them: decimal rounding half away from zero on the number's own decimal
// digits (so 2.675 rounds to 2.68, as a person reading the amount expects), and STR().
#pragma once

#include <string>

namespace xbase {

// The value with exactly `decimals` digits after the point (none when 0), rounded half away from
// zero; no "-" when the result is zero. Empty when the value is not finite.
std::string FixedDecimal(double value, int decimals);

// The value rounded half away from zero to `decimals` places (0 or more).
double RoundDecimal(double value, int decimals);

// STR(number, width, decimals): right-aligned, rounded, "*" filling the width when it does not fit.
std::string FormatNumber(double number, int width, int decimals);

}  // namespace xbase
