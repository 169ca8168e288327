// UTF-8 at the character level: decoding, encoding, counting and cutting whole characters, and the
// letter case of Latin and Cyrillic letters (file names and widths count characters, not bytes).
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace platform {

// Decodes the character at text[i] into codePoint and advances i past it. A malformed, overlong or
// truncated sequence gives false and advances i by one byte, so every byte is visited once.
bool DecodeUtf8(std::string_view text, size_t& i, char32_t& codePoint);

// Appends the UTF-8 form of a code point; a value that is no Unicode scalar gives U+FFFD.
void AppendUtf8(std::string& out, char32_t codePoint);

// Number of characters; each byte of a malformed sequence counts as one character.
size_t Utf8Length(std::string_view text);

// The first `count` characters of text, never ending inside a character.
std::string_view Utf8Prefix(std::string_view text, size_t count);

// Upper case of the Latin and Cyrillic letters (Ё included); every other byte is kept as it is.
char32_t UpperLetter(char32_t codePoint);
std::string Utf8Upper(std::string_view text);

}  // namespace platform
