// Text inside a box, laid out by Qt in millimetres: the one routine that both measures a text for a
// stretching row and draws it, so what preparation measured is what is painted.
#pragma once

#include <QFont>
#include <QPainter>
#include <string>
#include <utility>
#include <vector>

#include "report_engine/prepared_report.h"

namespace report {

// Painting works in layout units of 1/720 inch, so the fonts get whole pixel sizes (10 per point)
// and the same metrics on every device.
inline constexpr double kUnitsPerMm = 720.0 / 25.4;
// The inner margin between a box's edge and its text.
inline constexpr double kPaddingX = 0.5;  // mm
inline constexpr double kPaddingY = 0.2;  // mm

QFont MakeFont(const FontSpec& fontSpec);

// The fonts of one painting, each made once: a font used again keeps what Qt has found out about
// it (the font file, the shaping tables), which a new font object would look up afresh.
class FontBook {
 public:
  const QFont& FontOf(const FontSpec& fontSpec);

 private:
  std::vector<std::pair<FontSpec, QFont>> fonts_;  // a form uses a handful
};

// The height of the box (inner margins included) that shows the whole text at the box's width.
double TextHeightMm(const std::string& text, const FontSpec& font, double boxWidthMm, bool wordWrap,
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

}  // namespace report
