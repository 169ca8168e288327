#include "xbase/index_key.h"

#include <charconv>
#include <cmath>

namespace xbase {

std::string FormatNumber(double number, int width, int decimals) {
  if (width < 1) width = 1;
  if (decimals < 0) decimals = 0;
  char buffer[400];
  // Round half away from zero at the decimals, as xBase does, before the digits are written.
  const double scale = std::pow(10.0, decimals);
  double rounded = std::round(number * scale) / scale;
  if (!std::isfinite(rounded) || std::fabs(rounded) >= 1e300) return std::string(width, '*');
  if (rounded == 0) rounded = 0;  // no "-0.00"
  auto [end, ec] =
      std::to_chars(buffer, buffer + sizeof buffer, rounded, std::chars_format::fixed, decimals);
  if (ec != std::errc()) return std::string(width, '*');
  std::string text(buffer, end);
  if (static_cast<int>(text.size()) > width) return std::string(width, '*');
  return std::string(width - text.size(), ' ') + text;
}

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
