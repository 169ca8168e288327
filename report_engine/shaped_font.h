// A font's glyphs as Qt's text layout places them, learnt one character and one pair of characters
// at a time: a line of the register's texts is then placed glyph by glyph, exactly where
// QTextLayout would place it, without shaping the whole line. It covers the texts the forms print:
// Latin and Cyrillic letters, digits, blanks and punctuation that the font itself holds, on one
// line; anything else is left to Qt.
#pragma once

#include <QFont>
#include <QRawFont>
#include <cstdint>
#include <memory>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace report {

// Positions in Qt's fixed point: 1/64 of a layout unit (1/720 inch).
inline constexpr int kFixedOne = 64;

// One line of text as glyphs: the font's glyph indexes and each glyph's left edge from the line's
// start.
struct ShapedLine {
  std::vector<uint32_t> glyphs;
  std::vector<int32_t> x;
  // The line's natural width as Qt measures it: trailing blanks included, and the ink of a last
  // glyph that reaches past its advance.
  int64_t width = 0;
  int64_t advance = 0;  // the width of its glyphs without trailing blanks, by which Qt aligns it
};

class ShapedFont {
 public:
  explicit ShapedFont(const QFont& font);
  ShapedFont(const ShapedFont&) = delete;
  ShapedFont& operator=(const ShapedFont&) = delete;

  // The text as one line; false when a character lies beyond what the model covers (then `line`
  // is unspecified). Without `glyphs` only the line's width and advance are worked out, which is
  // all a measurement needs.
  bool ShapeLine(std::u16string_view text, ShapedLine& line, bool glyphs = true);

  // Of one line of this font, in layout units, as QTextLine gives them.
  double Ascent() const { return ascent_; }
  double LineHeight() const { return height_; }
  const QFont& Font() const { return font_; }
  // The font file's face as Qt uses it, for embedding.
  const QRawFont& RawFont() const { return raw_; }

 private:
  // The script of a run of text, which chooses the font's kerning: characters of no script take
  // the script of the run they stand in.
  enum Script : uint8_t { kCommon = 0, kLatin = 1, kCyrillic = 2, kUncovered = 3 };
  struct Character {
    uint32_t glyph = 0;
    int32_t advance = 0;
    int32_t overhang = 0;  // how far its ink reaches past its advance, when it ends a line
    Script script = kUncovered;
    uint8_t slot = 0;  // its row and column in the kerning tables; 0: none left for it
    bool blank = false;
    bool known = false;
  };
  static constexpr size_t kFastCharacters = 0x500;  // Latin, punctuation and Cyrillic
  static constexpr int16_t kUnknownKerning = INT16_MIN;
  static constexpr size_t kSlots = 256;

  // Every character of a line is looked up here, most of them already known.
  const Character& CharacterOf(char16_t c) {
    if (c < kFastCharacters && fast_[c].known) return fast_[c];
    return LearntCharacterOf(c);
  }
  const Character& LearntCharacterOf(char16_t c);
  Character Learn(char16_t c);
  int32_t Kerning(const Character& a, char16_t ca, const Character& b, char16_t cb, Script run) {
    const Script context = a.script == kCommon && b.script == kCommon ? run : kCommon;
    const std::vector<int16_t>& table = kerning_[context];
    if (!table.empty()) {
      const int16_t kerning = table[a.slot * kSlots + b.slot];
      if (kerning != kUnknownKerning) return kerning;
    }
    return LearntKerning(a, ca, b, cb, context);
  }
  int32_t LearntKerning(const Character& a, char16_t ca, const Character& b, char16_t cb,
                        Script context);
  int32_t LearnKerning(char16_t a, char16_t b, Script context);

  QFont font_;
  QRawFont raw_;
  double ascent_ = 0;
  double height_ = 0;
  std::vector<Character> fast_;  // by character below kFastCharacters
  std::unordered_map<char16_t, Character> others_;
  uint8_t slotsUsed_ = 0;
  // Pair kerning by the slots of the two characters: one table for pairs with a character of a
  // script, one for each script of the run that two characters of no script stand in.
  std::vector<int16_t> kerning_[3];
};

}  // namespace report
