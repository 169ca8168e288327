// Little-endian integers of the DBF and NTX files.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace xbase {

// Low byte first: the bytes 0x34 0x12 read as 0x1234. Each char is cast to uint8_t before
// shifting, so a byte above 0x7F is not sign-extended.
inline uint16_t ReadU16(std::string_view b, size_t at) {
  return static_cast<uint16_t>(static_cast<uint8_t>(b[at]) | static_cast<uint8_t>(b[at + 1]) << 8);
}

// Two 16-bit halves, with the low half at `at` and the high half at at + 2.
inline uint32_t ReadU32(std::string_view b, size_t at) {
  return uint32_t{ReadU16(b, at)} | uint32_t{ReadU16(b, at + 2)} << 16;
}

// Overwrites bytes in place and never grows the string, so at + 2 must already lie within it.
inline void WriteU16(std::string& b, size_t at, uint16_t v) {
  b[at] = static_cast<char>(v & 0xFF);
  b[at + 1] = static_cast<char>(v >> 8);
}

inline void WriteU32(std::string& b, size_t at, uint32_t v) {
  WriteU16(b, at, static_cast<uint16_t>(v & 0xFFFF));
  WriteU16(b, at + 2, static_cast<uint16_t>(v >> 16));
}

// For example, 10 gives "0x0A".
inline std::string HexByte(uint8_t v) {
  const char* digits = "0123456789ABCDEF";
  return std::string("0x") + digits[v >> 4] + digits[v & 15];
}

}  // namespace xbase
