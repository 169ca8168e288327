#include "xbase/number_text.h"

#include <algorithm>
#include <charconv>
#include <cmath>

namespace xbase {

std::string FixedDecimal(double value, int decimals) {
  if (!std::isfinite(value)) return {};
  decimals = std::clamp(decimals, 0, 30);
  // The shortest decimal text that reads back as the same double: the digits the number was
  // written with, not the binary approximation's tail.
  char buffer[400];
  auto [end, ec] = std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::fixed);
  if (ec != std::errc()) return {};
  std::string text(buffer, end);
  const bool negative = !text.empty() && text.front() == '-';
  if (negative) text.erase(0, 1);
  const size_t point = text.find('.');
  std::string whole = text.substr(0, point);
  std::string fraction = point == std::string::npos ? "" : text.substr(point + 1);
  fraction.resize(std::max(fraction.size(), static_cast<size_t>(decimals) + 1), '0');
  const bool up = fraction[static_cast<size_t>(decimals)] >= '5';
  std::string digits = whole + fraction.substr(0, static_cast<size_t>(decimals));
  for (size_t i = digits.size(); up && i-- > 0;) {
    if (digits[i] == '9') {
      digits[i] = '0';
      if (i == 0) digits.insert(digits.begin(), '1');
      continue;
    }
    ++digits[i];
    break;
  }
  const size_t wholeDigits = digits.size() - static_cast<size_t>(decimals);
  // Built by appending into one text: GCC's optimiser misreads a temporary's concatenation here
  // as an overlapping copy (a false -Wrestrict at -O3).
  const bool zero = digits.find_first_not_of('0') == std::string::npos;
  std::string result;
  result.reserve(digits.size() + 2);
  if (negative && !zero) result.push_back('-');
  result.append(digits, 0, wholeDigits);
  if (decimals > 0) result.append(1, '.').append(digits, wholeDigits);
  return result;
}

double RoundDecimal(double value, int decimals) {
  std::string text = FixedDecimal(value, decimals);
  if (text.empty()) return value;
  double rounded = 0;
  std::from_chars(text.data(), text.data() + text.size(), rounded);
  return rounded;
}

std::string FormatNumber(double number, int width, int decimals) {
  if (width < 1) width = 1;
  std::string text = FixedDecimal(number, decimals);
  if (text.empty() || static_cast<int>(text.size()) > width) return std::string(width, '*');
  return std::string(static_cast<size_t>(width) - text.size(), ' ') + text;
}

}  // namespace xbase
