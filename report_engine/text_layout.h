// Text inside a box, laid out by Qt in millimetres: the one routine that both measures a text for a
// stretching row and draws it, so what preparation measured is what is painted. A text of one line
// in characters the font holds is placed by the font's learnt glyphs (shaped_font.h), exactly as Qt
// would place it; anything else is laid out by Qt itself.
#pragma once

#include <QFont>
#include <QPainter>
#include <QRawFont>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "report_engine/prepared_report.h"
#include "report_engine/shaped_font.h"

namespace report {

// Painting works in layout units of 1/720 inch, so the fonts get whole pixel sizes (10 per point)
// and the same metrics on every device.
inline constexpr double kUnitsPerMm = 720.0 / 25.4;
// The inner margin between a box's edge and its text.
inline constexpr double kPaddingX = 0.5;  // mm
inline constexpr double kPaddingY = 0.2;  // mm

QFont MakeFont(const TextFont& textFont);

// The fonts of one painting or preparation, each made once: a font used again keeps what Qt has
// found out about it (the font file, the shaping tables) and what its shaped glyphs have taught,
// which a new font object would find out afresh. One book serves one thread.
class FontBook {
 public:
  FontBook();
  ~FontBook();
  FontBook(const FontBook&) = delete;
  FontBook& operator=(const FontBook&) = delete;

  const QFont& FontOf(const TextFont& textFont);
  ShapedFont& ShapedOf(const TextFont& textFont);
  // The text as one line of the font's learnt glyphs; null when it holds a line break or a
  // character the font's learnt glyphs do not cover. Without `glyphs` the line holds only its
  // width and advance.
  const ShapedLine* OneLine(const std::string& text, const TextFont& textFont, bool glyphs = true);

 private:
  struct Entry {
    TextFont textFont;
    QFont font;
    std::unique_ptr<ShapedFont> shaped;
  };
  Entry& EntryOf(const TextFont& textFont);

  std::vector<Entry> fonts_;  // a form uses a handful
  size_t last_ = 0;           // the entry asked for last: texts in a row mostly share one font
  std::u16string scratchText_;
  ShapedLine scratchLine_;
};

// The height of the box (inner margins included) that shows the whole text at the box's width.
double TextHeightMm(const std::string& text, const TextFont& font, double boxWidthMm, bool wordWrap,
                    FontBook& fonts);

// The smallest font a text is shrunk to before it is cut.
inline constexpr double kMinFontSize = 6;  // points

// Makes a text of a box that keeps its size show whole lines only: unchanged when it fits with its
// words whole; else at the largest font size down to kMinFontSize at which it does; else, at that
// size, only the lines that fit, the last one ending in an ellipsis. The lines then stand in the
// text with their breaks, so every painter breaks them alike.
void FitIntoBox(PreparedText& text, FontBook& fonts);

// Draws the text into its box, clipped to it when it does not fit; the painter works in layout
// units and is left with a black pen.
void DrawText(QPainter& painter, const PreparedText& text, FontBook& fonts);

// A text's glyphs where DrawText puts them, for writers that place glyphs themselves (the PDF):
// runs of one face and size, each glyph's left edge on its baseline, in layout units from the
// paper's corner.
struct GlyphRun {
  QRawFont font;  // the face at the text's size
  double baseline = 0;
  std::vector<uint32_t> glyphs;
  std::vector<double> x;
};
struct PlacedGlyphs {
  std::vector<GlyphRun> runs;
  bool clipped = false;  // the text does not fit its box, which clips it
  QRectF box;            // the text's box, layout units
};
PlacedGlyphs PlaceGlyphs(const PreparedText& text, FontBook& fonts);
// The same into `placed`, whose memory is used again: a writer places the texts of thousands of
// pages one after another.
void PlaceGlyphsInto(const PreparedText& text, FontBook& fonts, PlacedGlyphs& placed);
// The same laid out by Qt whatever the text, to check the learnt glyphs against.
PlacedGlyphs PlaceGlyphsByQt(const PreparedText& text, FontBook& fonts);

}  // namespace report
