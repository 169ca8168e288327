// The learnt glyphs of a font place a line exactly where Qt's own layout places it: the same
// glyphs, the same left edges to the 64th of a unit, the same line height, in every alignment, for
// the texts the forms print (Russian and Latin names, amounts with their no-break blanks,
// accounts, punctuation, kerned pairs, runs of two scripts side by side).
#include "report_engine/text_layout.h"

#include <gtest/gtest.h>

#include <QTextLayout>
#include <cmath>
#include <random>
#include <string>
#include <vector>

namespace {

using report::PreparedText;
using report::TextFont;

// The fixed seed 7 makes the picks repeat on every run, so a failing text can be reproduced. The
// corpus holds the 8 fixed texts plus 400 rounds of five texts each: 2008 in all.
std::vector<std::string> Corpus() {
  const std::vector<std::string> surnames = {"Иванов",  "Петрова",    "Тарасова",
                                             "Ёлкин",   "Гаврилов",   "Уткин",
                                             "Фёдоров", "Ященко",     "Константинопольский-Белов",
                                             "Smith",   "AVTY Trade", "Lyon",
                                             "Щукина",  "Эйдельман"};
  const std::vector<std::string> names = {
      "Иван", "Анна", "Пётр", "Ульяна", "Яков", "Александрина-Мари", "Tom", "Yvette", "Юлия"};
  const std::vector<std::string> patrons = {
      "Иванович", "Ильич", "Петровна", "Вильгельмовна-Кызыев", "Андреевич", "Walter"};
  std::vector<std::string> corpus = {
      "Не указан № для БИК",
      "Общество с ограниченной ответственностью \"Северо-Западная\" (АО) «Ёж»",
      "A Tale: \"LLC\" 1/2 T.Y. — V",
      "Реестр на зачисление денежных средств ",
      "45 09 123456 выдан ОВД района Замоскворечье г. Москвы 12.03.2005 ",
      "М.П.",
      "1",
      "Итого",
  };
  std::mt19937 random(7);
  const auto pick = [&random](const std::vector<std::string>& from) {
    return from[random() % from.size()];
  };
  for (int i = 0; i < 400; ++i) {
    // substr counts bytes, not letters: a Cyrillic name gives one letter and a Latin one gives
    // two. For example, "Tom" gives "To.".
    corpus.push_back(pick(surnames) + " " + pick(names) + " " + pick(patrons));
    corpus.push_back(pick(surnames) + " " + pick(names).substr(0, 2) + ". " +
                     pick(patrons).substr(0, 2) + ".");
    std::string digits = std::to_string(random() % 100000000);
    // Digits are grouped from the right. For "1234567" (size 7), k=1 and k=4 give (7-k)%3==0, so
    // separators go before the 2 and the 5: 1 234 567.
    std::string grouped;
    for (size_t k = 0; k < digits.size(); ++k) {
      if (k > 0 && (digits.size() - k) % 3 == 0) grouped += "\u00A0";
      grouped += digits[k];
    }
    // The fractional part is always two digits, from 10 to 99.
    corpus.push_back(grouped + "," + std::to_string(10 + random() % 90));
    // The added number runs from 10000000000 up to at most 99999999998, so it always has 11
    // digits. After the 9-digit prefix, that makes a 20-digit account.
    corpus.push_back("408178100" + std::to_string(10000000000LL + random() % 89999999999LL));
    corpus.push_back(std::to_string(i + 1));
  }
  return corpus;
}

// Compares field by field, so a failure names the text, the glyph index and the pixel size. Run
// counts must match first, because the runs are then paired by index.
void ExpectSamePlaces(const report::PlacedGlyphs& learnt, const report::PlacedGlyphs& qt,
                      const std::string& text) {
  ASSERT_EQ(learnt.runs.size(), qt.runs.size()) << text;
  EXPECT_EQ(learnt.clipped, qt.clipped) << text;
  EXPECT_EQ(learnt.box, qt.box) << text;
  for (size_t r = 0; r < qt.runs.size(); ++r) {
    const report::GlyphRun& a = learnt.runs[r];
    const report::GlyphRun& b = qt.runs[r];
    EXPECT_EQ(a.glyphs, b.glyphs) << text;
    EXPECT_NEAR(a.baseline, b.baseline, 1e-9) << text;
    ASSERT_EQ(a.x.size(), b.x.size()) << text;
    for (size_t i = 0; i < a.x.size(); ++i)
      EXPECT_NEAR(a.x[i], b.x[i], 1e-9) << text << " @" << i << ", " << a.font.pixelSize() << " px";
    EXPECT_EQ(a.font.familyName(), b.font.familyName());
    EXPECT_EQ(a.font.pixelSize(), b.font.pixelSize());
  }
}

TEST(LearntGlyphs, PlaceEachGlyphWhereQtDoes) {
  const std::vector<TextFont> fonts = {
      {"Arial", 8, false, false, false},   {"Arial", 10, true, false, false},
      {"Arial", 12, false, true, false},   {"Arial", 6, false, false, false},
      {"Arial", 7.5, false, false, false},
  };
  const std::vector<std::string> corpus = Corpus();
  report::FontBook book;
  // Counts the texts the book can shape from learnt glyphs. With 5 fonts and 2008 texts, the check
  // below needs more than 10040*95/100 = 9538 of them.
  int learnt = 0;
  for (const TextFont& font : fonts) {
    for (const std::string& text : corpus) {
      // A null result means the text is not learnt. The width check runs only for learnt texts,
      // but the placement comparison below runs for every text.
      if (const report::ShapedLine* line = book.OneLine(text, font)) {
        ++learnt;
        QTextLayout layout(QString::fromStdString(text), book.FontOf(font));
        layout.beginLayout();
        QTextLine qtLine = layout.createLine();
        // A 50000-unit line keeps the whole text on one line, so naturalTextWidth is the width of
        // the text. It is scaled by kFixedOne and rounded to match the fixed-point width.
        qtLine.setLineWidth(50000);
        layout.endLayout();
        EXPECT_EQ(line->width, std::lround(qtLine.naturalTextWidth() * report::kFixedOne)) << text;
      }
      for (report::HAlign align :
           {report::HAlign::Left, report::HAlign::Centre, report::HAlign::Right}) {
        PreparedText placed;
        // Left gets a wide box; Centre and Right get a narrow 37.7 one, so long texts meet the box
        // edge and clipped is compared too. Centre pairs with Top and the others with Middle, so
        // both vertical cases occur.
        placed.rect = {20.0, 33.3, align == report::HAlign::Left ? 100.9 : 37.7, 6.7};
        placed.text = text;
        placed.font = font;
        placed.hAlign = align;
        placed.vAlign =
            align == report::HAlign::Centre ? report::VAlign::Top : report::VAlign::Middle;
        ExpectSamePlaces(report::PlaceGlyphs(placed, book), report::PlaceGlyphsByQt(placed, book),
                         text);
      }
    }
  }
  // Nearly every text of the forms is placed by the learnt glyphs, not by Qt.
  EXPECT_GT(learnt, static_cast<int>(fonts.size() * corpus.size() * 95 / 100));
}

// The height a stretching row grows to and the fit of a fixed box agree with Qt's layout.
TEST(LearntGlyphs, MeasureTextsAsQtDoes) {
  report::FontBook book;
  const TextFont font{"Arial", 8, false, false, false};
  for (const std::string& text : Corpus()) {
    // The narrow width makes most texts wrap onto several lines; the wide one keeps most on one.
    for (double width : {11.1, 37.7, 100.9}) {
      QTextLayout layout(QString::fromStdString(text), book.FontOf(font));
      QTextOption option;
      // The expected layout breaks at word boundaries and, when a single word is longer than the
      // line, anywhere inside it.
      option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
      layout.setTextOption(option);
      double height = 0;
      layout.beginLayout();
      for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
        // Each line gets the box width less the horizontal padding on both sides, in layout units.
        // The lines are stacked by their own heights.
        line.setLineWidth((width - 2 * report::kPaddingX) * report::kUnitsPerMm);
        line.setPosition(QPointF(0, height));
        height += line.height();
      }
      layout.endLayout();
      // The expected height converts the stacked lines back to millimetres and adds the vertical
      // padding at top and bottom. For example, three lines of h units give 3h/kUnitsPerMm +
      // 2*kPaddingY.
      EXPECT_NEAR(report::TextHeightMm(text, font, width, true, book),
                  height / report::kUnitsPerMm + 2 * report::kPaddingY, 1e-9)
          << text << " in " << width;
    }
  }
}

}  // namespace
