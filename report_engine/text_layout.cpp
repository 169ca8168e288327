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

// Breaks the text into lines of the inner width.
LineBreaks BreakLines(QTextLayout& layout, double innerWidth, bool wordWrap, HAlign align) {
  QTextOption option(AlignmentOf(align));
  option.setWrapMode(wordWrap ? QTextOption::WrapAtWordBoundaryOrAnywhere : QTextOption::NoWrap);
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

}  // namespace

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
