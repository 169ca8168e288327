// The payroll library's short texts: one length byte, then up to 255 bytes of windows-1251 text.
// Both sides of the C interface read and write them here.
#pragma once

#include <algorithm>
#include <cstddef>
#include <cstring>
#include <string>
#include <string_view>

namespace payroll {

inline constexpr size_t kShortTextBytes = 255;

// The bytes of a short text; a null pointer is an empty text.
inline std::string FromShortText(const unsigned char* text) {
  if (text == nullptr) return {};
  return std::string(reinterpret_cast<const char*>(text + 1), text[0]);
}

// Writes `bytes`, cut to 255, as a short text into `out`, which holds 256 bytes.
inline void ToShortText(std::string_view bytes, unsigned char* out) {
  size_t length = std::min(bytes.size(), kShortTextBytes);
  out[0] = static_cast<unsigned char>(length);
  if (length > 0) std::memcpy(out + 1, bytes.data(), length);
}

}  // namespace payroll
