// Kind codes (KOD_YDER) compare without their trailing blanks, whoever padded them.
#pragma once

#include <string_view>

namespace payroll {

inline std::string_view KindCode(std::string_view code) {
  size_t end = code.find_last_not_of(' ');
  return end == std::string_view::npos ? std::string_view() : code.substr(0, end + 1);
}

}  // namespace payroll
