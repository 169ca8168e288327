/*
 * Provides UTF-8 text helpers that count characters, not bytes, built on platform's UTF-8
 * routines. CountOf maps negative counts to zero, and every cut goes through platform::Utf8Prefix,
 * so a result never ends inside a character.
 */
#include "common/text.h"

#include <charconv>

#include "platform/guid.h"
#include "platform/utf8.h"

namespace common {
namespace {

size_t CountOf(int n) {
  // A negative n becomes 0, so reserve and the loops never see a wrapped, huge size_t.
  return n > 0 ? static_cast<size_t>(n) : 0;
}

}  // namespace

std::string ShortText(std::string_view text) {
  return std::string(platform::Utf8Prefix(text, kShortTextLength));
}

std::string Replicate(char32_t c, int n) {
  std::string one;
  platform::AppendUtf8(one, c);
  std::string out;
  // One Cyrillic letter takes two bytes, so n = 3 reserves 6 bytes.
  out.reserve(one.size() * CountOf(n));
  for (size_t i = 0; i < CountOf(n); ++i) out += one;
  return out;
}

std::string Spaces(int n) {
  return Replicate(U' ', n);
}

std::string PadRight(std::string_view s, int width, char32_t c) {
  const size_t length = platform::Utf8Length(s);
  // Both branches pass through ShortText, so a width of 300 over a 10-character s gives 255
  // characters.
  if (length >= CountOf(width)) return ShortText(platform::Utf8Prefix(s, CountOf(width)));
  return ShortText(std::string(s) + Replicate(c, static_cast<int>(CountOf(width) - length)));
}

std::string PadLeft(std::string_view s, int width, char32_t c) {
  const size_t length = platform::Utf8Length(s);
  if (length >= CountOf(width)) return std::string(platform::Utf8Prefix(s, CountOf(width)));
  return Replicate(c, static_cast<int>(CountOf(width) - length)) + std::string(s);
}

std::string ReplaceChar(std::string_view s, char32_t f, char32_t r) {
  std::string out;
  out.reserve(s.size());
  for (size_t i = 0; i < s.size();) {
    const size_t start = i;
    char32_t c = 0;
    // The loop depends on DecodeUtf8 moving i past what it read. A sequence that does not decode
    // is copied as it stands.
    if (platform::DecodeUtf8(s, i, c) && c == f)
      platform::AppendUtf8(out, r);
    else
      out.append(s.substr(start, i - start));
  }
  return out;
}

std::string ReplaceStr(std::string_view s, std::string_view pattern, std::string_view replacement) {
  if (pattern.empty()) return std::string(s);
  std::string out;
  out.reserve(s.size());
  size_t from = 0;
  // The search resumes after the match's end in s, so "aa" with pattern "a" and replacement "ab"
  // gives "abab".
  for (size_t found = s.find(pattern); found != std::string_view::npos;
       found = s.find(pattern, from)) {
    out.append(s.substr(from, found - from)).append(replacement);
    from = found + pattern.size();
  }
  out.append(s.substr(from));
  return out;
}

std::string StripTrailingSlash(std::string_view path) {
  // Only one character goes: "a//" becomes "a/".
  if (!path.empty() && (path.back() == '\\' || path.back() == '/')) path.remove_suffix(1);
  return std::string(path);
}

std::string NewGuidText() {
  return platform::NewGuid();
}

std::string WordForm(std::string_view number, std::string_view one, std::string_view few,
                     std::string_view many) {
  // Only the last two characters decide: "111" reads 11 and takes many, "21" takes one, "3" takes
  // few.
  std::string_view lastTwo = number.size() > 2 ? number.substr(number.size() - 2) : number;
  int n = 0;
  auto [end, error] = std::from_chars(lastTwo.data(), lastTwo.data() + lastTwo.size(), n);
  // A tail such as "1a", or an empty text, counts as 0 and takes many.
  if (error != std::errc() || end != lastTwo.data() + lastTwo.size()) n = 0;
  int r = n % 10;
  if (r == 1 && n != 11) return std::string(one);
  // 12 to 14 end in 2 to 4 but take many.
  if (r >= 2 && r <= 4 && (n < 12 || n > 14)) return std::string(few);
  return std::string(many);
}

}  // namespace common
