#include "report_engine/text_layout.h"

#include <QGlyphRun>
#include <QTextLayout>
#include <algorithm>
#include <cmath>

#include "platform/utf8.h"

namespace report {

namespace {

QString LayoutText(const std::string& text) {
  QString q = QString::fromStdString(text);
  q.replace(QLatin1Char('\n'), QChar::LineSeparator);
  return q;
}

Qt::Alignment AlignmentOf(HAlign align) {
  switch (align) {
    case HAlign::Left:
      return Qt::AlignLeft;
    case HAlign::Centre:
      return Qt::AlignHCenter;
    case HAlign::Right:
      return Qt::AlignRight;
  }
  return Qt::AlignLeft;
}

struct LineBreaks {
  double height = 0;  // of all lines, in layout units
  double widest = 0;  // the natural width of the widest line
};

// Breaks the text into lines of the inner width; `wrap` for a text with word wrap.
LineBreaks BreakLines(QTextLayout& layout, double innerWidth, QTextOption::WrapMode wrap,
                      HAlign align) {
  QTextOption option(AlignmentOf(align));
  option.setWrapMode(wrap);
  layout.setTextOption(option);
  layout.setCacheEnabled(true);
  LineBreaks breaks;
  layout.beginLayout();
  for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
    line.setLineWidth(std::max(innerWidth, 0.0));
    line.setPosition(QPointF(0, breaks.height));
    breaks.height += line.height();
    breaks.widest = std::max(breaks.widest, line.naturalTextWidth());
  }
  layout.endLayout();
  return breaks;
}

LineBreaks BreakLines(QTextLayout& layout, double innerWidth, bool wordWrap, HAlign align) {
  return BreakLines(layout, innerWidth,
                    wordWrap ? QTextOption::WrapAtWordBoundaryOrAnywhere : QTextOption::NoWrap,
                    align);
}

constexpr double kFitSlack = 1e-3;   // layout units
constexpr double kShrinkStep = 0.5;  // points
const QChar kEllipsis(0x2026);

double InnerWidth(const RectMm& box) {
  return (box.width - 2 * kPaddingX) * kUnitsPerMm;
}

// The height the lines may take: the whole box. The inner margin above and below is kept where
// there is room; a line of a low box may use it, its glyphs still inside the frame.
double LinesHeight(const RectMm& box) {
  return box.height * kUnitsPerMm;
}

// Qt gives a line its width in fixed point, cut to 1/64 of a unit.
int64_t FixedWidth(double units) {
  return static_cast<int64_t>(std::max(units, 0.0) * kFixedOne);
}

// The learnt line of the text when it stands on one line of the inner width with room to spare,
// so that any line breaking keeps it whole; null otherwise.
const ShapedLine* FittingLine(const std::string& text, const TextFont& font, double innerWidth,
                              FontBook& fonts, bool glyphs = false) {
  constexpr int64_t kSpare = 4;  // 1/16 unit: far from any rounding of Qt's
  const ShapedLine* line = fonts.OneLine(text, font, glyphs);
  if (line == nullptr || line->width + kSpare > FixedWidth(innerWidth)) return nullptr;
  return line;
}

// Whether the text shows whole in the box at the font, without breaking a word. `text`: the text
// for Qt's layout, made when first needed.
bool ShowsWhole(const std::string& utf8, QString& text, const TextFont& font, const RectMm& box,
                bool wordWrap, FontBook& fonts) {
  if (const ShapedLine* line = FittingLine(utf8, font, InnerWidth(box), fonts)) {
    return line->width / double(kFixedOne) <= InnerWidth(box) + kFitSlack &&
           fonts.ShapedOf(font).LineHeight() <= LinesHeight(box) + kFitSlack;
  }
  if (text.isNull()) text = LayoutText(utf8);
  QTextLayout layout(text, fonts.FontOf(font));
  const LineBreaks breaks =
      BreakLines(layout, InnerWidth(box), wordWrap ? QTextOption::WordWrap : QTextOption::NoWrap,
                 HAlign::Left);
  return breaks.widest <= InnerWidth(box) + kFitSlack &&
         breaks.height <= LinesHeight(box) + kFitSlack;
}

QString Trimmed(QString line) {
  while (!line.isEmpty() && (line.back().isSpace() || line.back() == QChar::LineSeparator))
    line.chop(1);
  return line;
}

double Advance(const QString& line, const QFont& font) {
  QTextLayout layout(line, font);
  return BreakLines(layout, 1e9, QTextOption::NoWrap, HAlign::Left).widest;
}

// The lines of the text that fit the box at the font, the last one cut to end in an ellipsis.
QString CutToLines(const QString& text, const TextFont& font, const RectMm& box, bool wordWrap,
                   FontBook& fonts) {
  const QFont& qfont = fonts.FontOf(font);
  QTextLayout layout(text, qfont);
  BreakLines(layout, InnerWidth(box), wordWrap, HAlign::Left);
  QStringList lines;
  double height = 0;
  for (int i = 0; i < layout.lineCount(); ++i) {
    const QTextLine line = layout.lineAt(i);
    if (!lines.isEmpty() && height + line.height() > LinesHeight(box) + kFitSlack) break;
    height += line.height();
    lines.append(Trimmed(text.mid(line.textStart(), line.textLength())));
  }
  if (lines.size() == layout.lineCount()) return lines.join(QLatin1Char('\n'));
  QString& last = lines.back();
  while (!last.isEmpty() && Advance(last + kEllipsis, qfont) > InnerWidth(box) + kFitSlack) {
    const qsizetype blank = last.lastIndexOf(QLatin1Char(' '));
    last = Trimmed(blank > 0 ? last.left(blank) : last.chopped(1));
  }
  last += kEllipsis;
  return lines.join(QLatin1Char('\n'));
}

}  // namespace

void FitIntoBox(PreparedText& text, FontBook& fonts) {
  QString whole;
  if (ShowsWhole(text.text, whole, text.font, text.rect, text.wordWrap, fonts)) return;
  TextFont font = text.font;
  while (font.size - kShrinkStep >= kMinFontSize - kFitSlack) {
    font.size -= kShrinkStep;
    if (ShowsWhole(text.text, whole, font, text.rect, text.wordWrap, fonts)) {
      text.font = font;
      return;
    }
  }
  font.size = std::min(text.font.size, kMinFontSize);
  text.font = font;
  if (whole.isNull()) whole = LayoutText(text.text);
  text.text = CutToLines(whole, font, text.rect, text.wordWrap, fonts).toStdString();
}

QFont MakeFont(const TextFont& textFont) {
  QFont font(QString::fromStdString(textFont.family));
  font.setPixelSize(std::max(1, static_cast<int>(std::lround(textFont.size * 10))));
  font.setBold(textFont.bold);
  font.setItalic(textFont.italic);
  font.setUnderline(textFont.underline);
  font.setHintingPreference(QFont::PreferNoHinting);
  return font;
}

FontBook::FontBook() = default;
FontBook::~FontBook() = default;

FontBook::Entry& FontBook::EntryOf(const TextFont& textFont) {
  if (last_ < fonts_.size() && fonts_[last_].textFont == textFont) return fonts_[last_];
  for (last_ = 0; last_ < fonts_.size(); ++last_)
    if (fonts_[last_].textFont == textFont) return fonts_[last_];
  fonts_.push_back({textFont, MakeFont(textFont), nullptr});
  return fonts_.back();
}

const QFont& FontBook::FontOf(const TextFont& textFont) {
  return EntryOf(textFont).font;
}

ShapedFont& FontBook::ShapedOf(const TextFont& textFont) {
  Entry& entry = EntryOf(textFont);
  if (!entry.shaped) entry.shaped = std::make_unique<ShapedFont>(entry.font);
  return *entry.shaped;
}

const ShapedLine* FontBook::OneLine(const std::string& text, const TextFont& textFont,
                                    bool glyphs) {
  // Underlined texts are drawn by Qt, which draws the line too.
  if (textFont.underline) return nullptr;
  scratchText_.clear();
  for (size_t i = 0; i < text.size();) {
    // Latin and Cyrillic letters take one or two bytes: those are read here, the rest decoded
    // in full.
    const auto lead = static_cast<unsigned char>(text[i]);
    if (lead < 0x80 && lead != '\n') {
      scratchText_.push_back(lead);
      ++i;
      continue;
    }
    if (lead >= 0xC2 && lead <= 0xDF && i + 1 < text.size() &&
        (static_cast<unsigned char>(text[i + 1]) & 0xC0) == 0x80) {
      scratchText_.push_back(static_cast<char16_t>(
          ((lead & 0x1F) << 6) | (static_cast<unsigned char>(text[i + 1]) & 0x3F)));
      i += 2;
      continue;
    }
    char32_t c = 0;
    if (!platform::DecodeUtf8(text, i, c) || c > 0xFFFF || c == '\n') return nullptr;
    scratchText_.push_back(static_cast<char16_t>(c));
  }
  if (!ShapedOf(textFont).ShapeLine(scratchText_, scratchLine_, glyphs)) return nullptr;
  return &scratchLine_;
}

double TextHeightMm(const std::string& text, const TextFont& font, double boxWidthMm, bool wordWrap,
                    FontBook& fonts) {
  if (text.empty()) return 0;
  double inner = (boxWidthMm - 2 * kPaddingX) * kUnitsPerMm;
  if (FittingLine(text, font, inner, fonts))
    return fonts.ShapedOf(font).LineHeight() / kUnitsPerMm + 2 * kPaddingY;
  QTextLayout layout(LayoutText(text), fonts.FontOf(font));
  return BreakLines(layout, inner, wordWrap, HAlign::Left).height / kUnitsPerMm + 2 * kPaddingY;
}

namespace {

// Where the lines of a text stand in its box: below its top margin, in its middle or above its
// bottom margin, and whether they stay inside it.
struct LinesPlace {
  QRectF box;
  QPointF origin;  // the lines' top-left corner
  bool fits = true;
};

LinesPlace PlaceLines(const PreparedText& text, double inner, const LineBreaks& breaks) {
  const RectMm& r = text.rect;
  LinesPlace place;
  place.box = QRectF(r.left * kUnitsPerMm, r.top * kUnitsPerMm, r.width * kUnitsPerMm,
                     r.height * kUnitsPerMm);
  const QRectF& box = place.box;
  double top = (r.top + kPaddingY) * kUnitsPerMm;
  if (text.vAlign == VAlign::Middle) top = box.center().y() - breaks.height / 2;
  if (text.vAlign == VAlign::Bottom)
    top = (r.top + r.height - kPaddingY) * kUnitsPerMm - breaks.height;
  // Lines that need the inner margin take it rather than leave the box.
  top = std::max(box.top(), std::min(top, box.bottom() - breaks.height));
  place.origin = QPointF((r.left + kPaddingX) * kUnitsPerMm, top);
  // Most texts lie well inside their boxes: a clip for each would only cost time and bytes in a
  // register of thousands of rows.
  constexpr double kSlack = 1e-3;
  place.fits = breaks.widest <= inner + kSlack && top >= box.top() - kSlack &&
               top + breaks.height <= box.bottom() + kSlack;
  return place;
}

double InnerWidthOf(const PreparedText& text) {
  return (text.rect.width - 2 * kPaddingX) * kUnitsPerMm;
}

// Qt's offset of a line of `advance` in a line of `lineWidth` (both in its fixed point).
int64_t AlignmentOffset(HAlign align, int64_t lineWidth, int64_t advance) {
  switch (align) {
    case HAlign::Left:
      return 0;
    case HAlign::Centre:
      return (lineWidth - advance) / 2;
    case HAlign::Right:
      return lineWidth - advance;
  }
  return 0;
}

}  // namespace

void DrawText(QPainter& painter, const PreparedText& text, FontBook& fonts) {
  if (text.text.empty()) return;
  QTextLayout layout(LayoutText(text.text), fonts.FontOf(text.font));
  const double inner = InnerWidthOf(text);
  const LinesPlace place =
      PlaceLines(text, inner, BreakLines(layout, inner, text.wordWrap, text.hAlign));
  painter.setPen(Qt::black);
  if (place.fits) {
    layout.draw(&painter, place.origin);
    return;
  }
  painter.save();
  painter.setClipRect(place.box, Qt::IntersectClip);
  layout.draw(&painter, place.origin);
  painter.restore();
}

PlacedGlyphs PlaceGlyphsByQt(const PreparedText& text, FontBook& fonts) {
  PlacedGlyphs placed;
  if (text.text.empty()) return placed;
  QTextLayout layout(LayoutText(text.text), fonts.FontOf(text.font));
  const double inner = InnerWidthOf(text);
  const LinesPlace place =
      PlaceLines(text, inner, BreakLines(layout, inner, text.wordWrap, text.hAlign));
  placed.box = place.box;
  placed.clipped = !place.fits;
  for (const QGlyphRun& run : layout.glyphRuns()) {
    const QList<quint32> glyphs = run.glyphIndexes();
    const QList<QPointF> positions = run.positions();
    if (glyphs.isEmpty()) continue;
    GlyphRun out;
    out.font = run.rawFont();
    out.baseline = place.origin.y() + positions.front().y();
    for (qsizetype i = 0; i < glyphs.size(); ++i) {
      // A run of several lines: each line becomes a run of its own.
      const double baseline = place.origin.y() + positions[i].y();
      if (baseline != out.baseline) {
        placed.runs.push_back(std::move(out));
        out = GlyphRun();
        out.font = run.rawFont();
        out.baseline = baseline;
      }
      out.glyphs.push_back(glyphs[i]);
      out.x.push_back(place.origin.x() + positions[i].x());
    }
    placed.runs.push_back(std::move(out));
  }
  return placed;
}

PlacedGlyphs PlaceGlyphs(const PreparedText& text, FontBook& fonts) {
  PlacedGlyphs placed;
  PlaceGlyphsInto(text, fonts, placed);
  return placed;
}

void PlaceGlyphsInto(const PreparedText& text, FontBook& fonts, PlacedGlyphs& placed) {
  const double inner = InnerWidthOf(text);
  const ShapedLine* line = FittingLine(text.text, text.font, inner, fonts, true);
  if (line == nullptr || text.text.empty()) {
    placed = PlaceGlyphsByQt(text, fonts);
    return;
  }
  ShapedFont& font = fonts.ShapedOf(text.font);
  const LineBreaks breaks{font.LineHeight(), line->width / double(kFixedOne)};
  const LinesPlace place = PlaceLines(text, inner, breaks);
  placed.box = place.box;
  placed.clipped = !place.fits;
  placed.runs.resize(1);
  GlyphRun& run = placed.runs.front();
  if (!(run.font == font.RawFont())) run.font = font.RawFont();
  run.baseline = place.origin.y() + font.Ascent();
  const int64_t offset = AlignmentOffset(text.hAlign, FixedWidth(inner), line->advance);
  run.glyphs.assign(line->glyphs.begin(), line->glyphs.end());
  run.x.resize(line->x.size());
  for (size_t i = 0; i < line->x.size(); ++i)
    run.x[i] = place.origin.x() + (offset + line->x[i]) / double(kFixedOne);
}

}  // namespace report
