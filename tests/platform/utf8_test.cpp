/*
 * Tests the UTF-8 helpers: letter-case raising for Latin and Cyrillic, character counting where
 * each malformed byte counts as one character, prefixes cut by whole characters, and encoding of
 * each sequence length.
 */
#include "platform/utf8.h"

#include <gtest/gtest.h>

#include <string>

namespace {

TEST(Utf8, UpperCaseOfLatinAndCyrillicLetters) {
  EXPECT_EQ(platform::Utf8Upper("spis_fio.ntx"), "SPIS_FIO.NTX");
  EXPECT_EQ(platform::Utf8Upper("отчёт Январь яЯ"), "ОТЧЁТ ЯНВАРЬ ЯЯ");
  // Characters other than Latin and Cyrillic letters pass through unchanged, ß included.
  EXPECT_EQ(platform::Utf8Upper("ß €1"), "ß €1");
  // A name in a single-byte code page keeps its bytes, so distinct names stay distinct.
  EXPECT_EQ(platform::Utf8Upper("a\xE0\xEB.dbf"), "A\xE0\xEB.DBF");
}

TEST(Utf8, MalformedSequencesAreSingleBytes) {
  struct Case {
    std::string text;
    size_t length;
  };
  const Case cases[] = {
      {"АЛИМ", 4},
      {"a€𝄞", 3},
      {"\xD0", 1},              // cut short
      {"\xC0\xAF", 2},          // overlong "/"
      {"\xED\xA0\x80", 3},      // a surrogate
      {"\xF4\x90\x80\x80", 4},  // beyond U+10FFFF
      {"\x80x", 2},             // stray continuation
  };
  for (const Case& c : cases) EXPECT_EQ(platform::Utf8Length(c.text), c.length) << c.text;
}

TEST(Utf8, PrefixNeverSplitsACharacter) {
  EXPECT_EQ(platform::Utf8Prefix("АЛИМ", 2), "АЛ");
  EXPECT_EQ(platform::Utf8Prefix("АЛИМ", 9), "АЛИМ");
  EXPECT_EQ(platform::Utf8Prefix("a€b", 2), "a€");
  EXPECT_EQ(platform::Utf8Prefix("x", 0), "");
}

TEST(Utf8, EncodesEveryLength) {
  std::string out;
  // 0xD800 is a lone surrogate, not a character, so it is written as the replacement character
  // U+FFFD.
  for (char32_t c : {U'A', U'Ж', U'€', U'𝄞', char32_t{0xD800}}) platform::AppendUtf8(out, c);
  EXPECT_EQ(out, "AЖ€𝄞\xEF\xBF\xBD");
}

}  // namespace
