#include "common/translit.h"

#include <array>

#include "common/text.h"
#include "platform/utf8.h"

namespace common {
namespace {

// The Latin text of а..я (U+0430..U+044F) in alphabetical order; ё is apart from the block.
constexpr std::array<std::string_view, 32> kLatin = {
    "a", "b", "v", "g", "d", "e",  "zh", "z",  "i",  "y",    "k", "l", "m", "n", "o",  "p",
    "r", "s", "t", "u", "f", "kh", "ts", "ch", "sh", "shch", "",  "y", "",  "e", "yu", "ya"};
constexpr std::string_view kYo = "yo";

constexpr char32_t kSmallA = 0x0430, kCapitalA = 0x0410, kSmallYo = 0x0451, kCapitalYo = 0x0401;

// The Latin text of a Russian letter, or nothing for any other character.
bool LatinOf(char32_t c, std::string& out) {
  std::string_view latin;
  bool capital = false;
  if (c == kSmallYo || c == kCapitalYo) {
    latin = kYo;
    capital = c == kCapitalYo;
  } else if (c >= kSmallA && c < kSmallA + kLatin.size()) {
    latin = kLatin[c - kSmallA];
  } else if (c >= kCapitalA && c < kCapitalA + kLatin.size()) {
    latin = kLatin[c - kCapitalA];
    capital = true;
  } else {
    return false;
  }
  if (latin.empty()) return true;
  out += capital ? static_cast<char>(latin.front() - 'a' + 'A') : latin.front();
  out.append(latin.substr(1));
  return true;
}

}  // namespace

std::string Translit(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  for (size_t i = 0; i < text.size();) {
    const size_t start = i;
    char32_t c = 0;
    if (!platform::DecodeUtf8(text, i, c) || !LatinOf(c, out))
      out.append(text.substr(start, i - start));
  }
  return ShortText(out);
}

}  // namespace common
