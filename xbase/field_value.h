// Values of a DBF field from its stored bytes, as every reader of the engine interprets them.
#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

#include "xbase/date.h"

namespace xbase {

std::string_view TrimRight(std::string_view raw);  // trailing blanks (and NULs) removed
std::string_view Trim(std::string_view raw);

// N: the stored text as a number; blank or unreadable text is 0, as xBase engines read it.
double NumberOf(std::string_view raw);
// N as an exact count of 10^-scale units, rounded half away from zero; nullopt when the text is
// not a number or does not fit.
std::optional<int64_t> ScaledOf(std::string_view raw, int scale);
// D: "YYYYMMDD"; blanks or an impossible date give the empty date.
xbase::Date DateOfRaw(std::string_view raw);
// L: T, t, Y, y are true; F, N, "?" and blank are false.
bool LogicalOf(std::string_view raw);

}  // namespace xbase
