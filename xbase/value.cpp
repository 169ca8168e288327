/*
 * Maps each expression value type to its lowercase name.
 */
#include "xbase/value.h"

namespace xbase {

const char* TypeName(ValueType type) {
  switch (type) {
    case ValueType::Character:
      return "character";
    case ValueType::Numeric:
      return "numeric";
    case ValueType::Date:
      return "date";
    case ValueType::Logical:
      return "logical";
  }
  // Reached only by a value outside the four enumerators, such as one cast from an integer.
  return "unknown";
}

}  // namespace xbase
