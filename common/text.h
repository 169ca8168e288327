// Text routines shared by the module: filling to a width, repetition, replacement, and new document
// identifiers. Texts are UTF-8; widths and lengths count characters, and a cut never splits one.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace common {

// The longest text the payroll library and the settings fields hold.
inline constexpr size_t kShortTextLength = 255;

// The text cut to its first 255 characters.
std::string ShortText(std::string_view text);

// n copies of c; empty for n of 0 or less.
std::string Replicate(char32_t c, int n);
std::string Spaces(int n);

// s filled on the right with c, or cut to its first `width` characters; at most a short text.
std::string PadRight(std::string_view s, int width, char32_t c = U' ');
// s filled on the left with c, or cut to its first `width` characters (the left part stays).
std::string PadLeft(std::string_view s, int width, char32_t c = U' ');

// s with every character f replaced by r.
std::string ReplaceChar(std::string_view s, char32_t f, char32_t r);
// s with every occurrence of `pattern` replaced by `replacement`, from left to right. The inserted
// text is not searched again, so a replacement that contains the pattern cannot loop forever; an
// empty pattern leaves s unchanged.
std::string ReplaceStr(std::string_view s, std::string_view pattern, std::string_view replacement);

// The path without its last character when that is "\" or "/".
std::string StripTrailingSlash(std::string_view path);

// A new random document identifier: 36 upper-case hexadecimal digits and dashes, no braces.
std::string NewGuidText();

// The form of a counted word that agrees with the number text: `one` after 1, 21, 31 …, `few`
// after 2–4, 22–24 …, `many` otherwise (11–14 included). Only the last two characters count; text
// that is not a number there takes `many`.
std::string WordForm(std::string_view number, std::string_view one, std::string_view few,
                     std::string_view many);

}  // namespace common
