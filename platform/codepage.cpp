/*
 * Converts between UTF-8 and two single-byte code pages. Each page is described by a table of the
 * code points of its upper 128 bytes, and bytes below 0x80 pass through unchanged in both
 * directions. Two more tables are built from each page table at compile time: the UTF-8 of every
 * upper byte, for decoding, and the byte of every code point, for encoding. Either direction then
 * costs one lookup per character. The case functions work on a page's raw bytes and use none of
 * these tables.
 */
#include "platform/codepage.h"

#include "platform/utf8.h"

#include <array>
#include <cstdint>

namespace platform {
namespace {

using HighHalf = std::array<char16_t, 128>;  // code points of the bytes 0x80..0xFF

constexpr HighHalf kCp866 = {
    // 0x80..0xAF: А..Я, а..п
    0x0410, 0x0411, 0x0412, 0x0413, 0x0414, 0x0415, 0x0416, 0x0417, 0x0418, 0x0419, 0x041A, 0x041B,
    0x041C, 0x041D, 0x041E, 0x041F, 0x0420, 0x0421, 0x0422, 0x0423, 0x0424, 0x0425, 0x0426, 0x0427,
    0x0428, 0x0429, 0x042A, 0x042B, 0x042C, 0x042D, 0x042E, 0x042F, 0x0430, 0x0431, 0x0432, 0x0433,
    0x0434, 0x0435, 0x0436, 0x0437, 0x0438, 0x0439, 0x043A, 0x043B, 0x043C, 0x043D, 0x043E, 0x043F,
    // 0xB0..0xDF: pseudographics
    0x2591, 0x2592, 0x2593, 0x2502, 0x2524, 0x2561, 0x2562, 0x2556, 0x2555, 0x2563, 0x2551, 0x2557,
    0x255D, 0x255C, 0x255B, 0x2510, 0x2514, 0x2534, 0x252C, 0x251C, 0x2500, 0x253C, 0x255E, 0x255F,
    0x255A, 0x2554, 0x2569, 0x2566, 0x2560, 0x2550, 0x256C, 0x2567, 0x2568, 0x2564, 0x2565, 0x2559,
    0x2558, 0x2552, 0x2553, 0x256B, 0x256A, 0x2518, 0x250C, 0x2588, 0x2584, 0x258C, 0x2590, 0x2580,
    // 0xE0..0xEF: р..я
    0x0440, 0x0441, 0x0442, 0x0443, 0x0444, 0x0445, 0x0446, 0x0447, 0x0448, 0x0449, 0x044A, 0x044B,
    0x044C, 0x044D, 0x044E, 0x044F,
    // 0xF0..0xFF
    0x0401, 0x0451, 0x0404, 0x0454, 0x0407, 0x0457, 0x040E, 0x045E, 0x00B0, 0x2219, 0x00B7, 0x221A,
    0x2116, 0x00A4, 0x25A0, 0x00A0};

constexpr HighHalf kCp1251 = {
    // 0x80..0xBF
    0x0402, 0x0403, 0x201A, 0x0453, 0x201E, 0x2026, 0x2020, 0x2021, 0x20AC, 0x2030, 0x0409, 0x2039,
    0x040A, 0x040C, 0x040B, 0x040F, 0x0452, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
    0x0098, 0x2122, 0x0459, 0x203A, 0x045A, 0x045C, 0x045B, 0x045F, 0x00A0, 0x040E, 0x045E, 0x0408,
    0x00A4, 0x0490, 0x00A6, 0x00A7, 0x0401, 0x00A9, 0x0404, 0x00AB, 0x00AC, 0x00AD, 0x00AE, 0x0407,
    0x00B0, 0x00B1, 0x0406, 0x0456, 0x0491, 0x00B5, 0x00B6, 0x00B7, 0x0451, 0x2116, 0x0454, 0x00BB,
    0x0458, 0x0405, 0x0455, 0x0457,
    // 0xC0..0xFF: А..я
    0x0410, 0x0411, 0x0412, 0x0413, 0x0414, 0x0415, 0x0416, 0x0417, 0x0418, 0x0419, 0x041A, 0x041B,
    0x041C, 0x041D, 0x041E, 0x041F, 0x0420, 0x0421, 0x0422, 0x0423, 0x0424, 0x0425, 0x0426, 0x0427,
    0x0428, 0x0429, 0x042A, 0x042B, 0x042C, 0x042D, 0x042E, 0x042F, 0x0430, 0x0431, 0x0432, 0x0433,
    0x0434, 0x0435, 0x0436, 0x0437, 0x0438, 0x0439, 0x043A, 0x043B, 0x043C, 0x043D, 0x043E, 0x043F,
    0x0440, 0x0441, 0x0442, 0x0443, 0x0444, 0x0445, 0x0446, 0x0447, 0x0448, 0x0449, 0x044A, 0x044B,
    0x044C, 0x044D, 0x044E, 0x044F};

// The byte of each code point a code page's upper half holds, 0 for the others: a direct table,
// since the exchange file alone converts hundreds of megabytes for a large employer.
constexpr char32_t kReverseLimit = 0x2600;  // above every code point of both pages
using ReverseTable = std::array<unsigned char, kReverseLimit>;

constexpr ReverseTable Reverse(const HighHalf& half) {
  ReverseTable table{};
  // The loop runs from the top down, so a code point that sat at two bytes would end with the
  // lower byte, which is written last. No table holds code point 0, so a 0 in the result means the
  // page cannot hold that code point. Every code point must lie below kReverseLimit to index the
  // table.
  for (int i = 127; i >= 0; --i) table[half[i]] = static_cast<unsigned char>(0x80 + i);
  return table;
}

constexpr ReverseTable kCp866Reverse = Reverse(kCp866);
constexpr ReverseTable kCp1251Reverse = Reverse(kCp1251);

// The UTF-8 of each byte of a code page's upper half, ready to copy: tables and exchange files run
// to hundreds of megabytes for a large employer.
struct Utf8OfByte {
  // Three bytes per entry are enough for any code point below 0x10000, which is all a char16_t
  // table can hold; length says how many of them count.
  std::array<std::array<char, 3>, 128> bytes{};
  std::array<unsigned char, 128> length{};
};

constexpr Utf8OfByte Utf8Table(const HighHalf& half) {
  Utf8OfByte table{};
  for (size_t i = 0; i < half.size(); ++i) {
    const char32_t cp = half[i];
    auto& out = table.bytes[i];
    // Example: 0x0400 is below 0x800, so it gives 0xC0|0x10 = 0xD0 and 0x80|0x00 = 0x80. No entry
    // is below 0x80, so no one-byte form is needed.
    if (cp < 0x800) {
      out[0] = static_cast<char>(0xC0 | (cp >> 6));
      out[1] = static_cast<char>(0x80 | (cp & 0x3F));
      table.length[i] = 2;
    } else {
      // Example: 0x2500 gives 0xE2, then 0x80|0x14 = 0x94, then 0x80.
      out[0] = static_cast<char>(0xE0 | (cp >> 12));
      out[1] = static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
      out[2] = static_cast<char>(0x80 | (cp & 0x3F));
      table.length[i] = 3;
    }
  }
  return table;
}

constexpr Utf8OfByte kCp866Utf8 = Utf8Table(kCp866);
constexpr Utf8OfByte kCp1251Utf8 = Utf8Table(kCp1251);

std::string Decode(std::string_view bytes, const Utf8OfByte& table) {
  // No input byte turns into more than three output bytes, so the string never has to grow inside
  // the loop; the resize at the end cuts it to what was written.
  std::string out(bytes.size() * 3, '\0');
  char* to = out.data();
  for (char c : bytes) {
    const auto b = static_cast<unsigned char>(c);
    if (b < 0x80) {
      *to++ = c;
      continue;
    }
    const auto& utf8 = table.bytes[b - 0x80];
    // All three bytes are copied whatever the length, and the pointer then moves by the real
    // length. The unused third byte of a two-byte entry is overwritten by the next character or
    // cut by the resize. After k input bytes at most 3k bytes are written, so these writes stay in
    // range.
    to[0] = utf8[0];
    to[1] = utf8[1];
    to[2] = utf8[2];
    to += table.length[b - 0x80];
  }
  out.resize(static_cast<size_t>(to - out.data()));
  return out;
}

// A malformed UTF-8 sequence yields U+FFFD, which no code page holds.
char32_t NextCodePoint(std::string_view text, size_t& i) {
  char32_t cp = 0;
  return DecodeUtf8(text, i, cp) ? cp : 0xFFFD;
}

// Each code point takes at least one byte of UTF-8 and gives exactly one byte.
std::string Encode(std::string_view text, const ReverseTable& reverse) {
  std::string out(text.size(), '\0');
  size_t written = 0;
  for (size_t i = 0; i < text.size();) {
    const auto lead = static_cast<unsigned char>(text[i]);
    if (lead < 0x80) {
      out[written++] = static_cast<char>(lead);
      ++i;
      continue;
    }
    char32_t cp = 0;
    const auto next = i + 1 < text.size() ? static_cast<unsigned char>(text[i + 1]) : 0;
    // This is a fast path for a well-formed two-byte sequence. Example: 0xD0 0x90 gives (0x10 <<
    // 6) | 0x10 = 0x410. A lead byte in the last position sees next = 0 and goes to the general
    // decoder.
    if (lead >= 0xC2 && lead <= 0xDF && (next & 0xC0) == 0x80) {
      cp = (char32_t{lead & 0x1Fu} << 6) | (next & 0x3Fu);  // Cyrillic: two bytes
      i += 2;
    } else {
      cp = NextCodePoint(text, i);
    }
    // Code points at or above kReverseLimit, U+FFFD among them, are not looked up at all. They and
    // the code points whose table entry is 0 both become '?'.
    const unsigned char byte = cp < kReverseLimit ? reverse[cp] : 0;
    out[written++] = byte != 0 ? static_cast<char>(byte) : '?';
  }
  out.resize(written);
  return out;
}

}  // namespace

std::string Cp866ToUtf8(std::string_view bytes) {
  return Decode(bytes, kCp866Utf8);
}
std::string Cp1251ToUtf8(std::string_view bytes) {
  return Decode(bytes, kCp1251Utf8);
}
std::string Utf8ToCp866(std::string_view text) {
  return Encode(text, kCp866Reverse);
}
std::string Utf8ToCp1251(std::string_view text) {
  return Encode(text, kCp1251Reverse);
}

// Upper case lies 0x20 below the first sixteen lower-case letters and 0x50 below the last sixteen.
// The pseudographics block splits the lower-case letters in two.
char Cp866Upper(char byte) {
  auto b = static_cast<unsigned char>(byte);
  if (b >= 'a' && b <= 'z') return static_cast<char>(b - 0x20);
  if (b >= 0xA0 && b <= 0xAF) return static_cast<char>(b - 0x20);  // а..п -> А..П
  if (b >= 0xE0 && b <= 0xEF) return static_cast<char>(b - 0x50);  // р..я -> Р..Я
  return byte;
}

char Cp1251Upper(char byte) {
  auto b = static_cast<unsigned char>(byte);
  if (b >= 'a' && b <= 'z') return static_cast<char>(b - 0x20);
  // Every byte from 0xE0 up is a lower-case letter here, so no upper bound is checked. Example:
  // 0xE0 - 0x20 = 0xC0.
  if (b >= 0xE0) return static_cast<char>(b - 0x20);  // а..я -> А..Я
  if (b == 0xB8) return static_cast<char>(0xA8);      // ё -> Ё
  return byte;
}

// This is the inverse of Cp866Upper: 0x80..0x8F move up by 0x20 to 0xA0..0xAF, and 0x90..0x9F move
// up by 0x50 to 0xE0..0xEF.
char Cp866Lower(char byte) {
  auto b = static_cast<unsigned char>(byte);
  if (b >= 'A' && b <= 'Z') return static_cast<char>(b + 0x20);
  if (b >= 0x80 && b <= 0x8F) return static_cast<char>(b + 0x20);
  if (b >= 0x90 && b <= 0x9F) return static_cast<char>(b + 0x50);
  return byte;
}

}  // namespace platform
