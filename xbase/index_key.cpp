/*
 * Turns an evaluated key value into index key bytes of one fixed width. KeyShapeOf takes the width
 * once, from the expression's value on the blank record, and KeyBytes gives every record's value
 * that width, so plain byte comparison orders the keys.
 */
#include "xbase/index_key.h"

#include "xbase/number_text.h"

namespace xbase {

KeyShape KeyShapeOf(const Value& blankValue) {
  switch (blankValue.type) {
    case ValueType::Character:
      return {static_cast<int>(blankValue.text.size()), 0};
    case ValueType::Numeric:
      return {blankValue.width, blankValue.decimals};
    case ValueType::Date:
      return {8, 0};
    case ValueType::Logical:
      return {1, 0};
  }
  return {};
}

std::string KeyBytes(const Value& value, const KeyShape& shape) {
  const auto size = static_cast<size_t>(shape.size);
  switch (value.type) {
    case ValueType::Character: {
      std::string key = value.text.substr(0, size);
      key.resize(size, ' ');
      return key;
    }
    case ValueType::Numeric: {
      std::string key = FormatNumber(value.number, shape.size, shape.decimals);
      const bool negative = key.find('-') != std::string::npos;
      for (char& c : key) {
        if (c == ' ' || c == '-')
          c = '0';
        else if (negative && c >= '0' && c <= '9')
          c = static_cast<char>(0x2C - (c - '0'));
      }
      return key;
    }
    case ValueType::Date:
      return value.date.Dtos();
    case ValueType::Logical:
      return value.logical ? "T" : "F";
  }
  return std::string(size, ' ');
}

}  // namespace xbase
