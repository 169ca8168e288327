#include "report_engine/text_layout.h"

#include <QTextLayout>
#include <algorithm>
#include <cmath>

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

// Whether the text shows whole in the box at the font, without breaking a word.
bool ShowsWhole(const QString& text, const FontSpec& font, const RectMm& box, bool wordWrap,
                FontBook& fonts) {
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
QString CutToLines(const QString& text, const FontSpec& font, const RectMm& box, bool wordWrap,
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
  const QString whole = LayoutText(text.text);
  if (ShowsWhole(whole, text.font, text.rect, text.wordWrap, fonts)) return;
  FontSpec font = text.font;
  while (font.size - kShrinkStep >= kMinFontSize - kFitSlack) {
    font.size -= kShrinkStep;
    if (ShowsWhole(whole, font, text.rect, text.wordWrap, fonts)) {
      text.font = font;
      return;
    }
  }
  font.size = std::min(text.font.size, kMinFontSize);
  text.font = font;
  text.text = CutToLines(whole, font, text.rect, text.wordWrap, fonts).toStdString();
}

QFont MakeFont(const FontSpec& fontSpec) {
  QFont font(QString::fromStdString(fontSpec.family));
  font.setPixelSize(std::max(1, static_cast<int>(std::lround(fontSpec.size * 10))));
  font.setBold(fontSpec.bold);
  font.setItalic(fontSpec.italic);
  font.setUnderline(fontSpec.underline);
  font.setHintingPreference(QFont::PreferNoHinting);
  return font;
}

const QFont& FontBook::FontOf(const FontSpec& fontSpec) {
  for (const auto& [described, font] : fonts_)
    if (described == fontSpec) return font;
  fonts_.emplace_back(fontSpec, MakeFont(fontSpec));
  return fonts_.back().second;
}

double TextHeightMm(const std::string& text, const FontSpec& font, double boxWidthMm, bool wordWrap,
                    FontBook& fonts) {
  if (text.empty()) return 0;
  QTextLayout layout(LayoutText(text), fonts.FontOf(font));
  double inner = (boxWidthMm - 2 * kPaddingX) * kUnitsPerMm;
  return BreakLines(layout, inner, wordWrap, HAlign::Left).height / kUnitsPerMm + 2 * kPaddingY;
}

void DrawText(QPainter& painter, const PreparedText& text, FontBook& fonts) {
  if (text.text.empty()) return;
  const RectMm& r = text.rect;
  QTextLayout layout(LayoutText(text.text), fonts.FontOf(text.font));
  double inner = (r.width - 2 * kPaddingX) * kUnitsPerMm;
  const LineBreaks breaks = BreakLines(layout, inner, text.wordWrap, text.hAlign);
  const QRectF box(r.left * kUnitsPerMm, r.top * kUnitsPerMm, r.width * kUnitsPerMm,
                   r.height * kUnitsPerMm);
  double top = (r.top + kPaddingY) * kUnitsPerMm;
  if (text.vAlign == VAlign::Middle) top = box.center().y() - breaks.height / 2;
  if (text.vAlign == VAlign::Bottom)
    top = (r.top + r.height - kPaddingY) * kUnitsPerMm - breaks.height;
  // Lines that need the inner margin take it rather than leave the box.
  top = std::max(box.top(), std::min(top, box.bottom() - breaks.height));
  const QPointF origin((r.left + kPaddingX) * kUnitsPerMm, top);
  painter.setPen(Qt::black);
  // Most texts lie well inside their boxes: a clip for each would only cost time and bytes in a
  // register of thousands of rows.
  constexpr double kSlack = 1e-3;
  const bool fits = breaks.widest <= inner + kSlack && top >= box.top() - kSlack &&
                    top + breaks.height <= box.bottom() + kSlack;
  if (fits) {
    layout.draw(&painter, origin);
    return;
  }
  painter.save();
  painter.setClipRect(box, Qt::IntersectClip);
  layout.draw(&painter, origin);
  painter.restore();
}

}  // namespace report
