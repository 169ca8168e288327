#include "xbase/field_value.h"

#include <charconv>
#include <limits>

namespace xbase {

// Called for every field read; a plain loop, as the set search of find_last_not_of costs a
// search of the set for every blank of a wide field.
std::string_view TrimRight(std::string_view raw) {
  size_t end = raw.size();
  while (end > 0 && (raw[end - 1] == ' ' || raw[end - 1] == '\0')) --end;
  return raw.substr(0, end);
}

std::string_view Trim(std::string_view raw) {
  raw = TrimRight(raw);
  size_t begin = raw.find_first_not_of(' ');
  return begin == std::string_view::npos ? std::string_view() : raw.substr(begin);
}

double NumberOf(std::string_view raw) {
  std::string_view text = Trim(raw);
  if (!text.empty() && text.front() == '+') text.remove_prefix(1);
  double value = 0;
  auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
  (void)end;
  return ec == std::errc() ? value : 0.0;
}

std::optional<int64_t> ScaledOf(std::string_view raw, int scale) {
  std::string_view text = Trim(raw);
  if (text.empty()) return 0;
  bool negative = false;
  if (text.front() == '-' || text.front() == '+') {
    negative = text.front() == '-';
    text.remove_prefix(1);
  }
  constexpr int64_t kLimit = std::numeric_limits<int64_t>::max() / 10 - 9;
  int64_t value = 0;
  int fraction = -1;  // digits taken after the point; -1 before it
  bool roundUp = false;
  bool anyDigit = false;
  for (char c : text) {
    if (c == '.' && fraction < 0) {
      fraction = 0;
      continue;
    }
    if (c < '0' || c > '9') return std::nullopt;
    anyDigit = true;
    if (fraction >= scale) {  // past the wanted decimals: only the first one decides rounding
      if (fraction == scale) roundUp = c >= '5';
      ++fraction;
      continue;
    }
    if (value > kLimit) return std::nullopt;
    value = value * 10 + (c - '0');
    if (fraction >= 0) ++fraction;
  }
  if (!anyDigit) return std::nullopt;
  for (int k = fraction < 0 ? 0 : fraction; k < scale; ++k) {
    if (value > kLimit) return std::nullopt;
    value *= 10;
  }
  if (roundUp) ++value;
  return negative ? -value : value;
}

xbase::Date DateOfRaw(std::string_view raw) {
  return Date::FromDtos(raw);
}

bool LogicalOf(std::string_view raw) {
  std::string_view text = Trim(raw);
  if (text.empty()) return false;
  char c = text.front();
  return c == 'T' || c == 't' || c == 'Y' || c == 'y';
}

}  // namespace xbase
