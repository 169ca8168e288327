// Painting a prepared page: texts that fit are drawn where they stand, and a text too long or too
// high for its box never shows outside it.
#include "report_engine/painting.h"
#include "report_engine/text_layout.h"

#include <gtest/gtest.h>

#include <QImage>
#include <QPainter>

namespace {

using report::PreparedPage;
using report::PreparedText;
using report::RectMm;

constexpr double kPixelsPerMm = 8;

QImage Painted(const PreparedPage& page) {
  QImage image(static_cast<int>(page.width * kPixelsPerMm),
               static_cast<int>(page.height * kPixelsPerMm), QImage::Format_RGB32);
  image.fill(Qt::white);
  QPainter painter(&image);
  report::PaintPage(painter, page, kPixelsPerMm);
  painter.end();
  return image;
}

// Dark pixels inside and outside the rectangle (in millimetres).
struct Ink {
  int inside = 0, outside = 0;
};
Ink InkAround(const QImage& image, const RectMm& box) {
  Ink ink;
  for (int y = 0; y < image.height(); ++y)
    for (int x = 0; x < image.width(); ++x) {
      if (qGray(image.pixel(x, y)) > 128) continue;
      const double xMm = (x + 0.5) / kPixelsPerMm, yMm = (y + 0.5) / kPixelsPerMm;
      const bool in = xMm >= box.left && xMm <= box.left + box.width && yMm >= box.top &&
                      yMm <= box.top + box.height;
      ++(in ? ink.inside : ink.outside);
    }
  return ink;
}

TEST(Painting, TextsStayInsideTheirBoxesWhetherTheyFitOrNot) {
  const struct {
    const char* what;
    std::string text;
    RectMm box;
    report::HAlign align;
    bool wrap;
  } cases[] = {
      {"fits", "Иванов И. И.", {10, 10, 60, 8}, report::HAlign::Left, true},
      {"fits, right-aligned", "1 234,56", {10, 10, 60, 8}, report::HAlign::Right, false},
      {"too wide, no wrap",
       "Сорок две тысячи двести двенадцать рублей",
       {10, 10, 25, 8},
       report::HAlign::Left,
       false},
      {"too wide, right-aligned",
       "40817810099910004312",
       {10, 10, 12, 8},
       report::HAlign::Right,
       false},
      {"too high once wrapped",
       "Отделом УФМС России по Московской области в Одинцовском районе",
       {10, 10, 25, 5},
       report::HAlign::Left,
       true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    PreparedPage page{100, 40, {}, {}};
    PreparedText text;
    text.rect = c.box;
    text.text = c.text;
    text.font.size = 12;
    text.hAlign = c.align;
    text.wordWrap = c.wrap;
    page.texts.push_back(text);
    const Ink ink = InkAround(Painted(page), c.box);
    EXPECT_GT(ink.inside, 20);
    EXPECT_EQ(ink.outside, 0);
  }
}

// A box that keeps its size: a text that does not fit shrinks to 6 pt at most, and only then
// loses whole lines, the last one it keeps ending in an ellipsis; every kept line shows whole.
TEST(FitIntoBox, ShrinksThenCutsAtAWholeLineWithAnEllipsis) {
  const std::string name = "Константинопольский-Белов Александрина-Мари Вильгельмовна-Кызыев";
  const struct {
    const char* what;
    std::string text;
    RectMm box;
    bool shrunk, cut;
  } cases[] = {
      {"fits", "Иванов Иван Иванович", {0, 0, 100.9, 6.7}, false, false},
      {"whole at two lines", name, {0, 0, 100.9, 6.7}, false, false},
      {"smaller to fit", name, {0, 0, 50, 6.7}, true, false},
      {"smaller still, two lines", name, {0, 0, 45, 6.7}, true, false},
      {"more than fits even at 6 pt", name + " " + name + " " + name, {0, 0, 30, 6.7}, true, true},
  };
  report::FontBook fonts;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    PreparedText text;
    text.rect = c.box;
    text.text = c.text;
    text.font.size = 8;
    report::FitIntoBox(text, fonts);
    EXPECT_EQ(text.font.size < 8, c.shrunk) << text.font.size;
    EXPECT_GE(text.font.size, report::kMinFontSize);
    const bool cut = text.text != c.text;
    EXPECT_EQ(cut, c.cut) << text.text;
    if (cut) {
      EXPECT_EQ(text.text.substr(text.text.size() - 3), "\u2026");
      // Whole lines: each kept line is the beginning of what the full text held there.
      std::string kept = text.text.substr(0, text.text.size() - 3);
      for (char& ch : kept)
        if (ch == '\n') ch = ' ';
      while (!kept.empty() && kept.back() == ' ') kept.pop_back();
      EXPECT_EQ(c.text.rfind(kept, 0), 0u) << kept;
    }
    const double lines = report::TextHeightMm(text.text, text.font, text.rect.width, true, fonts) -
                         2 * report::kPaddingY;
    EXPECT_LE(lines, text.rect.height + 1e-3);
    PreparedPage page{120, 20, {text}, {}};
    const Ink ink = InkAround(Painted(page), text.rect);
    EXPECT_GT(ink.inside, 20);
    EXPECT_EQ(ink.outside, 0);
  }
}

// The printer's unprintable margins: a form already inside the printable area prints as it is;
// one that reaches into a margin moves in, and shrinks only when it is wider than the area.
TEST(PrintPlacement, KeepsTheFormInsideThePrintableArea) {
  const auto form = [](double left, double top, double width, double height) {
    report::PreparedReport prepared;
    prepared.pages.push_back({210, 297, {}, {{left, top, left + width, top, 0.2}}});
    prepared.pages.back().texts.push_back({{left, top, width, height}, "Текст", {}, {}, {}, true});
    return prepared;
  };
  const QMarginsF margins(5, 5, 5, 5);
  EXPECT_EQ(report::PlaceOnPrinter(form(14.4, 8.9, 180, 200), margins), report::PrintPlacement{});
  EXPECT_EQ(report::PlaceOnPrinter(form(14.4, 8.9, 180, 200), QMarginsF()),
            report::PrintPlacement{});

  const report::PrintPlacement moved = report::PlaceOnPrinter(form(20, 0, 180, 100), margins);
  EXPECT_DOUBLE_EQ(moved.scale, 1);
  EXPECT_DOUBLE_EQ(moved.offsetX, 0);
  EXPECT_NEAR(moved.offsetY, 5.1, 1e-9);  // the rule's half width lies above the text's top

  const report::PrintPlacement shrunk = report::PlaceOnPrinter(form(0, 0, 210, 297), margins);
  EXPECT_LT(shrunk.scale, 1);
  EXPECT_NEAR(shrunk.offsetX + shrunk.scale * -0.1, 5, 1e-9);
  EXPECT_LE(shrunk.offsetY + shrunk.scale * 297, 292 + 1e-9);
  EXPECT_GE(shrunk.offsetY + shrunk.scale * -0.1, 5 - 1e-9);
}

}  // namespace
