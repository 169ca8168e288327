// The skin files of the program folder's Skins/ (Gamma1.asz, Gamma2.asz, ...): a Qt style sheet
// that paints the windows, with the skin's input colour and form colour in a short header.
//
// A skin file is UTF-8 text:
//
//   ; lines beginning with ";" are comments
//   [Skin]
//   Name=Голубая              (optional, for people)
//   InputColor=#FFFFFF        (background of an enabled input field)
//   FormColor=#DCE6F2         (background of a disabled input field; the forms' own colour)
//   [StyleSheet]
//   QDialog { ... }           (everything after this line, unchanged, is the style sheet)
//
// Key names are compared without regard to letter case; unknown keys are ignored. Colours are "#"
// and six hexadecimal digits. A file without the two sections in this order or without both
// colours is damaged, and the program then keeps the platform's own look.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace common {

struct SkinColor {
  std::uint8_t Red = 0;
  std::uint8_t Green = 0;
  std::uint8_t Blue = 0;
  bool operator==(const SkinColor&) const = default;
};

struct SkinFile {
  SkinColor InputColor;
  SkinColor FormColor;
  std::string StyleSheet;
};

// "#RRGGBB" (either letter case); nothing for any other text.
std::optional<SkinColor> ParseSkinColor(std::string_view text);

// The skin held in a file's text; nothing when the text is damaged.
std::optional<SkinFile> ParseSkinFile(std::string_view text);

// The skin in the file named by a program-side path (see platform/paths.h); nothing when the file
// is missing, unreadable or damaged.
std::optional<SkinFile> ReadSkinFile(std::string_view fileName);

}  // namespace common
