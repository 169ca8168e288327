/*
 * Tests conversion between UTF-8 and the single-byte Cyrillic code pages 866 and 1251 in both
 * directions. It checks exact bytes for known text, round trips of every high byte, replacement of
 * unmappable or broken input by question marks, and one-byte letter case in 866.
 */
#include "platform/codepage.h"

#include <gtest/gtest.h>

namespace {

// 33 capital and 33 small letters, one byte each in 866, so 66 bytes in all.
TEST(CodePage, Cp866RoundTripsEveryCyrillicLetter) {
  const std::string text = "АБВГДЕЁЖЗИЙКЛМНОПРСТУФХЦЧШЩЪЫЬЭЮЯабвгдеёжзийклмнопрстуфхцчшщъыьэюя";
  std::string bytes = platform::Utf8ToCp866(text);
  ASSERT_EQ(bytes.size(), 66u);
  EXPECT_EQ(static_cast<unsigned char>(bytes[0]), 0x80);   // А
  EXPECT_EQ(static_cast<unsigned char>(bytes[6]), 0xF0);   // Ё
  EXPECT_EQ(static_cast<unsigned char>(bytes[65]), 0xEF);  // я
  EXPECT_EQ(platform::Cp866ToUtf8(bytes), text);
}

TEST(CodePage, Cp1251RoundTripsTextOfTheExchangeFiles) {
  const std::string text = "Ёж №5 «ООО» — ёлка";
  std::string bytes = platform::Utf8ToCp1251(text);
  EXPECT_EQ(bytes, "\xA8\xE6 \xB9\x35 \xAB\xCE\xCE\xCE\xBB \x97 \xB8\xEB\xEA\xE0");
  EXPECT_EQ(platform::Cp1251ToUtf8(bytes), text);
}

TEST(CodePage, EveryByteOfBothPagesComesBackFromUtf8) {
  // Decoding each byte from 0x80 to 0xFF and encoding it again must give the same byte, so no two
  // high bytes of either page decode to the same character.
  for (int b = 0x80; b <= 0xFF; ++b) {
    const std::string byte(1, static_cast<char>(b));
    EXPECT_EQ(platform::Utf8ToCp866(platform::Cp866ToUtf8(byte)), byte) << "866: " << b;
    EXPECT_EQ(platform::Utf8ToCp1251(platform::Cp1251ToUtf8(byte)), byte) << "1251: " << b;
  }
}

TEST(CodePage, UnmappableAndBrokenTextBecomesQuestionMarks) {
  // The string is split after "\x88" because "\x88b" would be read as a single hex escape.
  EXPECT_EQ(platform::Utf8ToCp1251("a€b"),
            "a\x88"
            "b");                                  // the euro sign exists in 1251
  EXPECT_EQ(platform::Utf8ToCp866("a€b"), "a?b");  // not in 866
  EXPECT_EQ(platform::Utf8ToCp1251("中"), "?");
  // Each bad sequence becomes a single '?': a lead byte cut off at the end gives one, and an
  // invalid byte gives one without swallowing the 'A' after it.
  EXPECT_EQ(platform::Utf8ToCp1251("x\xD0"), "x?");  // truncated sequence
  EXPECT_EQ(platform::Utf8ToCp1251("\xFF\x41"), "?A");
}

// Case is mapped one byte at a time. The other letters, including the ASCII z, change case, while
// ё and Ё come back unchanged.
TEST(CodePage, Cp866LetterCaseLeavesYoAlone) {
  std::string lower = platform::Utf8ToCp866("абвпрсяёz");
  std::string upper;
  for (char c : lower) upper += platform::Cp866Upper(c);
  EXPECT_EQ(platform::Cp866ToUtf8(upper), "АБВПРСЯёZ");
  std::string back;
  for (char c : platform::Utf8ToCp866("АБВПРСЯЁZ")) back += platform::Cp866Lower(c);
  EXPECT_EQ(platform::Cp866ToUtf8(back), "абвпрсяЁz");
}

}  // namespace
