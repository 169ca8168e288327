// The three forms with texts that fill their fields: a company name of 240 characters and employees
// whose surname, name and patronymic fill SPIS.DBF's fields. Every word stays whole inside its box,
// in the prepared pages and in the PDF's text, and no two parallel rules print closer than 0.2 mm.
#include <gtest/gtest.h>

#include <QFont>
#include <QFontMetricsF>
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <sstream>

#include "forms_fixture.h"
#include "platform/utf8.h"
#include "report_engine/painting.h"
#include "report_engine/rule_strokes.h"
#include "report_engine/text_layout.h"
#include "support/temp_dir.h"

namespace {

using formstest::Employee;
using formstest::FormsTest;
using reports::Form;

// A company name as long as FIRMA.DBF's NAME holds, of real words.
std::string LongCompanyName() {
  std::string name =
      "Общество с ограниченной ответственностью \"Северо-Западная производственно-торговая "
      "компания по снабжению и сбыту строительных материалов, металлоконструкций и "
      "инженерного оборудования для жилищно-коммунального хозяйства\"";
  while (platform::Utf8Length(name) < 240) name += " Филиал";
  return name;
}

// Employees whose names fill SURNAME (25), NAME (17) and PATRON (20).
std::vector<Employee> LongNamedStaff(int count) {
  std::vector<Employee> staff = formstest::Staff(count, 12345.67);
  for (Employee& e : staff) {
    e.surname = "Константинопольский-Белов";  // 25
    e.name = "Александрина-Мари";             // 17
    e.patron = "Вильгельмовна-Кызыев";        // 20
    e.passport = "45 09 123456 выдан ОВД района Замоскворечье г. Москвы 12.03.2005";
  }
  return staff;
}

const char* FormName(Form form) {
  switch (form) {
    case Form::PlBank:
      return "register";
    case Form::ForOpen:
      return "opening";
    case Form::ForRemake:
      return "re-issue";
  }
  return "";
}

class FormsFitTest : public FormsTest, public ::testing::WithParamInterface<Form> {};

// A text shows whole when, laid out in its box's inner width, its lines fit the box's height.
TEST_P(FormsFitTest, EveryTextShowsWholeInsideItsBox) {
  firmName_ = LongCompanyName();
  const report::PreparedReport prepared = Prepare(GetParam(), LongNamedStaff(30));
  report::FontBook fonts;
  bool nameShown = false;
  for (const report::PreparedPage& page : prepared.pages) {
    for (const report::PreparedText& text : page.texts) {
      // The lines may take the box's inner margin above and below, never more.
      const double lines =
          report::TextHeightMm(text.text, text.font, text.rect.width, text.wordWrap, fonts) -
          2 * report::kPaddingY;
      EXPECT_LE(lines, text.rect.height + 1e-3) << text.text;
      EXPECT_GE(text.font.size, report::kMinFontSize) << text.text;
      // The company name is never cut: its line grows.
      if (text.text == firmName_) nameShown = true;
    }
  }
  EXPECT_TRUE(nameShown) << "the whole company name is printed";
}

// Within 0.2 mm: one rule. The strokes are those the painter draws (PDF, printer, screen).
TEST_P(FormsFitTest, NoTwoParallelRulesLieCloserThanTwoTenthsOfAMillimetre) {
  firmName_ = LongCompanyName();
  const report::PreparedReport prepared = Prepare(GetParam(), LongNamedStaff(30));
  for (const report::PreparedPage& page : prepared.pages) {
    std::vector<double> across[2];  // horizontal rules' y, vertical rules' x (mm)
    for (const auto& [width, strokes] : report::RuleStrokes(page.lines)) {
      for (const QLineF& s : strokes) {
        if (s.y1() == s.y2()) across[0].push_back(s.y1() / report::kUnitsPerMm);
        if (s.x1() == s.x2()) across[1].push_back(s.x1() / report::kUnitsPerMm);
      }
    }
    for (auto& places : across) {
      std::sort(places.begin(), places.end());
      for (size_t i = 1; i < places.size(); ++i) {
        const double gap = places[i] - places[i - 1];
        EXPECT_TRUE(gap < 1e-6 || gap >= 0.2) << places[i - 1] << " and " << places[i];
      }
    }
  }
}

// The PDF's text layer, word by word with its box (pdftotext -bbox): every word lies inside the box
// of a text of the prepared page, none crosses a box's edge.
TEST_P(FormsFitTest, PdfWordsLieInsideTheirBoxes) {
  firmName_ = LongCompanyName();
  const report::PreparedReport prepared = Prepare(GetParam(), LongNamedStaff(30));
  testsupport::TempDir dir;
  // Kept beside the test for a person to look at (pdftoppm makes pictures of its pages).
  const std::string pdf = std::string("forms-fit-") + FormName(GetParam()) + ".pdf";
  report::WritePdf(prepared, pdf);
  const std::string words = (dir / "words.html").string();
  ASSERT_EQ(std::system(("pdftotext -bbox '" + pdf + "' '" + words + "'").c_str()), 0);
  std::istringstream html(testsupport::ReadFile(words));
  constexpr double kMmPerPoint = 25.4 / 72;
  constexpr double kSlack = 0.3;  // mm: glyph boxes reach a little past the ink
  int page = -1, checked = 0;
  for (std::string line; std::getline(html, line);) {
    if (line.find("<page ") != std::string::npos) ++page;
    double xMin, yMin, xMax, yMax;
    if (std::sscanf(line.c_str(), " <word xMin=\"%lf\" yMin=\"%lf\" xMax=\"%lf\" yMax=\"%lf\"",
                    &xMin, &yMin, &xMax, &yMax) != 4)
      continue;
    ASSERT_GE(page, 0);
    const double cx = (xMin + xMax) / 2 * kMmPerPoint, cy = (yMin + yMax) / 2 * kMmPerPoint;
    const report::PreparedText* owner = nullptr;
    for (const report::PreparedText& text : prepared.pages.at(page).texts) {
      const report::RectMm& r = text.rect;
      if (cx >= r.left && cx <= r.left + r.width && cy >= r.top && cy <= r.top + r.height) {
        owner = &text;
      }
    }
    ASSERT_NE(owner, nullptr) << line;
    const report::RectMm& r = owner->rect;
    EXPECT_GE(xMin * kMmPerPoint, r.left - kSlack) << line << " in " << owner->text;
    EXPECT_LE(xMax * kMmPerPoint, r.left + r.width + kSlack) << line << " in " << owner->text;
    EXPECT_GE(yMin * kMmPerPoint, r.top - kSlack) << line << " in " << owner->text;
    EXPECT_LE(yMax * kMmPerPoint, r.top + r.height + kSlack) << line << " in " << owner->text;
    ++checked;
  }
  EXPECT_GT(checked, 100);
}

INSTANTIATE_TEST_SUITE_P(Forms, FormsFitTest,
                         ::testing::Values(Form::PlBank, Form::ForOpen, Form::ForRemake),
                         [](const auto& info) {
                           std::string name = FormName(info.param);
                           name.erase(std::remove(name.begin(), name.end(), '-'), name.end());
                           return name;
                         });

}  // namespace
