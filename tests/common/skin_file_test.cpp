// Skin files: the header with the two colours, the style sheet after it, damaged files, and the
// four skins shipped in Skins/.
#include "common/skin_file.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <optional>
#include <set>
#include <string>
#include <tuple>

#include "tests/support/temp_dir.h"

namespace {

using common::ParseSkinColor;
using common::ParseSkinFile;
using common::SkinColor;

// A colour is '#' followed by exactly six hex digits, in either letter case, read as red, green
// and blue pairs; for example "#dce7f3" gives 0xDC, 0xE7, 0xF3. A missing '#', three or seven
// digits, a non-hex digit or an empty text gives nullopt.
TEST(SkinFile, ColoursAreHashAndSixHexDigits) {
  struct Case {
    const char* text;
    std::optional<SkinColor> expected;
  };
  const Case cases[] = {
      {"#FFFFFF", SkinColor{255, 255, 255}},
      {"#dce7f3", SkinColor{0xDC, 0xE7, 0xF3}},
      {"#000000", SkinColor{0, 0, 0}},
      {"FFFFFF", std::nullopt},
      {"#FFF", std::nullopt},
      {"#FFFFFFF", std::nullopt},
      {"#GG0000", std::nullopt},
      {"", std::nullopt},
  };
  for (const Case& c : cases) EXPECT_EQ(ParseSkinColor(c.text), c.expected) << c.text;
}

// Section and key names match in any letter case, blanks around keys and values are trimmed, CRLF
// endings are accepted, lines starting with ';' are skipped even after leading bytes, and keys
// such as Name are ignored. Everything after the [StyleSheet] line is kept byte for byte, CRLFs
// included.
TEST(SkinFile, HeaderGivesTheColoursAndTheRestIsTheStyleSheet) {
  const std::optional<common::SkinFile> skin = ParseSkinFile(
      "\xEF\xBB\xBF; a comment\r\n"
      "[skin]\r\n"
      "Name = Голубая\r\n"
      " inputcolor = #FFFFFF \r\n"
      "FormColor=#DCE7F3\r\n"
      "\r\n"
      "[StyleSheet]\r\n"
      "QDialog { background: #DCE7F3; }\r\n"
      "QLineEdit { color: black; }\r\n");
  ASSERT_TRUE(skin);
  EXPECT_EQ(skin->InputColor, (SkinColor{255, 255, 255}));
  EXPECT_EQ(skin->FormColor, (SkinColor{0xDC, 0xE7, 0xF3}));
  EXPECT_EQ(skin->StyleSheet,
            "QDialog { background: #DCE7F3; }\r\nQLineEdit { color: black; }\r\n");
}

// [StyleSheet] as the last line, with no newline after it, still counts and gives an empty sheet.
TEST(SkinFile, AStyleSheetMayBeEmpty) {
  const auto skin = ParseSkinFile("[Skin]\nInputColor=#FFFFFF\nFormColor=#EEEEEE\n[StyleSheet]");
  ASSERT_TRUE(skin);
  EXPECT_EQ(skin->StyleSheet, "");
}

// In order, the cases fail for: an empty text, no header, no [StyleSheet] line, no InputColor, a
// colour that is not hex, keys before any [Skin] section, the sections in the wrong order, a non
// key line inside the header, and binary data.
TEST(SkinFile, DamagedFilesGiveNoSkin) {
  const char* cases[] = {
      "",
      "QDialog { background: red; }",
      "[Skin]\nInputColor=#FFFFFF\nFormColor=#EEEEEE\n",
      "[Skin]\nFormColor=#EEEEEE\n[StyleSheet]\nQDialog {}",
      "[Skin]\nInputColor=#FFFFFF\nFormColor=grey\n[StyleSheet]\nQDialog {}",
      "InputColor=#FFFFFF\nFormColor=#EEEEEE\n[StyleSheet]\nQDialog {}",
      "[StyleSheet]\n[Skin]\nInputColor=#FFFFFF\nFormColor=#EEEEEE\n",
      "[Skin]\nInputColor=#FFFFFF\nFormColor=#EEEEEE\nQDialog { }\n[StyleSheet]\n",
      "\x89PNG\r\n\x1a\n\0\0\0\rIHDR",
  };
  for (const char* text : cases) EXPECT_FALSE(ParseSkinFile(text)) << text;
}

// An absent file gives nullopt rather than an exception; the name is Windows-style, built from the
// TempDir prefix.
TEST(SkinFile, MissingFileGivesNoSkin) {
  testsupport::TempDir dir;
  EXPECT_FALSE(common::ReadSkinFile(dir.Prefix() + "Skins\\Gamma2.asz"));
}

// Gamma1 to Gamma4 are read from the Skins folder beside the tests root. Each must parse, style
// QLineEdit and use an input colour that differs from its form colour.
TEST(SkinFile, TheShippedSkinsAreWholeAndDistinct) {
  const std::filesystem::path folder = std::filesystem::path(BANK_TESTS_ROOT) / ".." / "Skins";
  // std::set needs an ordering, which the tuple of the three fields supplies.
  std::set<std::tuple<int, int, int>> formColors;
  for (int n = 1; n <= 4; ++n) {
    const std::string name = "Gamma" + std::to_string(n) + ".asz";
    const auto skin = common::ReadSkinFile((folder / name).string());
    ASSERT_TRUE(skin) << name;
    EXPECT_NE(skin->StyleSheet.find("QLineEdit"), std::string::npos) << name;
    EXPECT_NE(skin->InputColor, skin->FormColor) << name;
    formColors.insert({skin->FormColor.Red, skin->FormColor.Green, skin->FormColor.Blue});
  }
  // Four entries in the set means no two skins share a form colour.
  EXPECT_EQ(formColors.size(), 4u);
}

}  // namespace
