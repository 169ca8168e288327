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

// Breaks the text into lines of the inner width; returns the height of all lines in layout units.
double BreakLines(QTextLayout& layout, double innerWidth, bool wordWrap, HAlign align) {
  QTextOption option(AlignmentOf(align));
  option.setWrapMode(wordWrap ? QTextOption::WrapAtWordBoundaryOrAnywhere : QTextOption::NoWrap);
  layout.setTextOption(option);
  layout.setCacheEnabled(true);
  double y = 0;
  layout.beginLayout();
  for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
    line.setLineWidth(std::max(innerWidth, 0.0));
    line.setPosition(QPointF(0, y));
    y += line.height();
  }
  layout.endLayout();
  return y;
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

double TextHeightMm(const std::string& text, const FontSpec& font, double boxWidthMm,
                    bool wordWrap) {
  if (text.empty()) return 0;
  QTextLayout layout(LayoutText(text), MakeFont(font));
  double inner = (boxWidthMm - 2 * kPaddingX) * kUnitsPerMm;
  return BreakLines(layout, inner, wordWrap, HAlign::Left) / kUnitsPerMm + 2 * kPaddingY;
}

void DrawText(QPainter& painter, const PreparedText& text) {
  if (text.text.empty()) return;
  const RectMm& r = text.rect;
  QTextLayout layout(LayoutText(text.text), MakeFont(text.font));
  double inner = (r.width - 2 * kPaddingX) * kUnitsPerMm;
  double height = BreakLines(layout, inner, text.wordWrap, text.hAlign);
  double top = (r.top + kPaddingY) * kUnitsPerMm;
  if (text.vAlign == VAlign::Middle) top = (r.top + r.height / 2) * kUnitsPerMm - height / 2;
  if (text.vAlign == VAlign::Bottom) top = (r.top + r.height - kPaddingY) * kUnitsPerMm - height;
  painter.save();
  painter.setClipRect(QRectF(r.left * kUnitsPerMm, r.top * kUnitsPerMm, r.width * kUnitsPerMm,
                             r.height * kUnitsPerMm),
                      Qt::IntersectClip);
  painter.setPen(Qt::black);
  layout.draw(&painter, QPointF((r.left + kPaddingX) * kUnitsPerMm, top));
  painter.restore();
}

}  // namespace report
