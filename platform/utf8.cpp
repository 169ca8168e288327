/*
 * Implements strict UTF-8 stepping: DecodeUtf8 accepts only shortest-form sequences of Unicode
 * scalars and otherwise consumes a single byte, so Utf8Length, Utf8Prefix and Utf8Upper can walk
 * any bytes without stalling. Upper-casing maps only ASCII and the basic Cyrillic block.
 */
#include "platform/utf8.h"

namespace platform {
namespace {

constexpr char32_t kReplacement = 0xFFFD;

int ContinuationCount(unsigned char lead) {
  if (lead >= 0xC2 && lead <= 0xDF) return 1;
  if (lead >= 0xE0 && lead <= 0xEF) return 2;
  if (lead >= 0xF0 && lead <= 0xF4) return 3;
  return -1;  // a stray continuation byte, an overlong lead (C0, C1) or beyond U+10FFFF
}

bool IsScalar(char32_t cp) {
  return cp <= 0x10FFFF && (cp < 0xD800 || cp > 0xDFFF);
}

char32_t MinimumFor(int extra) {
  // Smallest code point each length may carry; E0 80 80 decodes to 0, below 0x800, and is rejected
  // as overlong.
  static constexpr char32_t kMinimum[] = {0, 0x80, 0x800, 0x10000};
  return kMinimum[extra];
}

}  // namespace

bool DecodeUtf8(std::string_view text, size_t& i, char32_t& codePoint) {
  auto lead = static_cast<unsigned char>(text[i]);
  if (lead < 0x80) {
    codePoint = lead;
    ++i;
    return true;
  }
  int extra = ContinuationCount(lead);
  // A sequence needs all its continuation bytes inside the text: a lone D0 as the last byte fails.
  if (extra < 0 || i + static_cast<size_t>(extra) >= text.size()) {
    ++i;
    return false;
  }
  // Keeps the lead's payload bits: D0 B0 gives (0xD0 & 0x1F) << 6 | 0x30 = 0x430.
  char32_t cp = lead & (0x3F >> extra);
  for (int k = 1; k <= extra; ++k) {
    auto next = static_cast<unsigned char>(text[i + k]);
    if ((next & 0xC0) != 0x80) {
      // Only the lead is skipped, so the byte that broke the sequence is read again as a possible
      // lead.
      ++i;
      return false;
    }
    cp = (cp << 6) | (next & 0x3F);
  }
  // Catches overlong forms, surrogates such as ED A0 80, and values past U+10FFFF from an F4 lead.
  if (cp < MinimumFor(extra) || !IsScalar(cp)) {
    ++i;
    return false;
  }
  codePoint = cp;
  i += extra + 1;
  return true;
}

void AppendUtf8(std::string& out, char32_t cp) {
  if (!IsScalar(cp)) cp = kReplacement;
  if (cp < 0x80) {
    out += static_cast<char>(cp);
  } else if (cp < 0x800) {
    out += static_cast<char>(0xC0 | (cp >> 6));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  } else if (cp < 0x10000) {
    out += static_cast<char>(0xE0 | (cp >> 12));
    out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  } else {
    out += static_cast<char>(0xF0 | (cp >> 18));
    out += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
    out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  }
}

size_t Utf8Length(std::string_view text) {
  size_t count = 0;
  char32_t cp = 0;
  for (size_t i = 0; i < text.size(); ++count) DecodeUtf8(text, i, cp);
  return count;
}

std::string_view Utf8Prefix(std::string_view text, size_t count) {
  size_t i = 0;
  char32_t cp = 0;
  // Stops when the text runs out, so a count beyond its length returns the whole text.
  for (size_t taken = 0; taken < count && i < text.size(); ++taken) DecodeUtf8(text, i, cp);
  return text.substr(0, i);
}

char32_t UpperLetter(char32_t cp) {
  if (cp >= U'a' && cp <= U'z') return cp - 0x20;
  if (cp >= 0x0430 && cp <= 0x044F) return cp - 0x20;  // а..я
  // 0x450..0x45F move to 0x400..0x40F, for example 0x451 to 0x401.
  if (cp >= 0x0450 && cp <= 0x045F) return cp - 0x50;  // ѐ..џ, ё among them
  return cp;
}

std::string Utf8Upper(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  for (size_t i = 0; i < text.size();) {
    const auto byte = static_cast<unsigned char>(text[i]);
    if (byte < 0x80) {  // names of settings and fields are mostly Latin: no decoding for them
      out += byte >= 'a' && byte <= 'z' ? static_cast<char>(byte - 'a' + 'A') : text[i];
      ++i;
      continue;
    }
    size_t start = i;
    char32_t cp = 0;
    if (DecodeUtf8(text, i, cp))
      AppendUtf8(out, UpperLetter(cp));
    else
      out.append(text.substr(start, i - start));  // a foreign byte stays as it is
  }
  return out;
}

}  // namespace platform
