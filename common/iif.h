// The choice between two values that the module's formulas use everywhere.
#pragma once

#include <type_traits>

namespace common {

// a when the condition holds, b otherwise. Both values are worked out before the choice, so neither
// may be an expression that is only valid under its own condition.
template <typename A, typename B>
std::common_type_t<A, B> IIF(bool condition, A a, B b) {
  if (condition) return a;
  return b;
}

}  // namespace common
