// The engine's own PDF writer against Qt's, on the three forms filled to their fields' length: the
// same text for search and copying (pdftotext), every word in the same place, and the same ink on
// the pictures of the pages to a tenth of a millimetre; the fonts embedded as subsets.
#include <gtest/gtest.h>

#include <QImage>
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <sstream>

#include "forms_fixture.h"
#include "platform/utf8.h"
#include "report_engine/painting.h"
#include "support/command_output.h"
#include "support/temp_dir.h"

namespace {

using formstest::Employee;
using formstest::FormsTest;
using reports::Form;

// Even positions (0, 2, …) get names that fill their fields; odd ones keep the short numbered
// names, so long and short rows alternate. Amounts grow as 1000.5 × (i + 1): the first is 1 000,50
// and the fortieth 40 020,00.
std::vector<Employee> LongNamedStaff(int count) {
  std::vector<Employee> staff = formstest::Staff(count, 12345.67);
  for (size_t i = 0; i < staff.size(); ++i) {
    Employee& e = staff[i];
    if (i % 2 == 0) {
      e.surname = "Константинопольский-Белов";
      e.name = "Александрина-Мари";
      e.patron = "Вильгельмовна-Кызыев";
    }
    e.inHand = formstest::Roubles(1000.5 * static_cast<double>(i + 1));
    e.passport = "45 09 123456 выдан ОВД района Замоскворечье г. Москвы 12.03.2005";
  }
  return staff;
}

// page counts from 0, because the first "<page" line raises it from -1.
struct Word {
  int page = 0;
  double xMin = 0, yMin = 0, xMax = 0, yMax = 0;  // points
  std::string text;
};

std::vector<Word> Words(const std::string& pdf) {
  std::istringstream html(testsupport::CommandOutput("pdftotext -bbox '" + pdf + "' -"));
  std::vector<Word> words;
  int page = -1;
  for (std::string line; std::getline(html, line);) {
    if (line.find("<page ") != std::string::npos) ++page;
    Word word;
    int end = 0;
    // %n stores the offset just past the '>' and is not counted in sscanf's result, so 4 means all
    // four coordinates were read. The text taken from that offset keeps the closing tag; this is
    // the same for both PDFs.
    if (std::sscanf(line.c_str(), " <word xMin=\"%lf\" yMin=\"%lf\" xMax=\"%lf\" yMax=\"%lf\">%n",
                    &word.xMin, &word.yMin, &word.xMax, &word.yMax, &end) != 4)
      continue;
    word.page = page;
    word.text = line.substr(static_cast<size_t>(end));
    words.push_back(word);
  }
  return words;
}

// The page as a grey picture at 10 pixels a millimetre.
QImage Picture(const std::string& pdf, int page, const std::filesystem::path& dir) {
  // 254 dpi is 10 pixels a millimetre (254 / 25.4). With -singlefile, every call writes the same
  // page.pgm, so each picture must be loaded before the next call overwrites it.
  const std::string stem = (dir / "page").string();
  const std::string command = "pdftoppm -r 254 -gray -f " + std::to_string(page) + " -l " +
                              std::to_string(page) + " -singlefile '" + pdf + "' '" + stem + "'";
  // A failed pdftoppm gives a null image, which the caller asserts against.
  if (std::system(command.c_str()) != 0) return {};
  return QImage(QString::fromStdString(stem + ".pgm")).convertToFormat(QImage::Format_Grayscale8);
}

// Ink (darker than mid-grey) of one picture with no ink of the other within a pixel of it.
int LoneInk(const QImage& a, const QImage& b) {
  // Ink in a is darker than 128, but a neighbour in b counts when darker than 160, so a lighter
  // anti-aliased edge still matches. The 3×3 neighbourhood allows one pixel, 0.1 mm, of shift.
  int lone = 0;
  for (int y = 0; y < a.height(); ++y) {
    const uchar* row = a.constScanLine(y);
    for (int x = 0; x < a.width(); ++x) {
      if (row[x] >= 128) continue;
      bool near = false;
      for (int dy = -1; dy <= 1 && !near; ++dy) {
        // Rows outside b are skipped; the caller has already asserted that both pictures are the
        // same size.
        if (y + dy < 0 || y + dy >= b.height()) continue;
        const uchar* other = b.constScanLine(y + dy);
        for (int dx = -1; dx <= 1 && !near; ++dx)
          near = x + dx >= 0 && x + dx < b.width() && other[x + dx] < 160;
      }
      if (!near) ++lone;
    }
  }
  return lone;
}

class PdfWriterTest : public FormsTest, public ::testing::WithParamInterface<Form> {};

TEST_P(PdfWriterTest, DrawsWhatQtsWriterDraws) {
  firmName_ = "Общество с ограниченной ответственностью \"Северо-Западная компания\"";
  const report::PreparedReport prepared = Prepare(GetParam(), LongNamedStaff(40));
  testsupport::TempDir dir;
  const std::string ours = (dir / "ours.pdf").string(), qt = (dir / "qt.pdf").string();
  report::WritePdf(prepared, ours);
  testsupport::WriteFile(qt, report::QtPdfBytes(prepared));

  EXPECT_EQ(testsupport::PdfText(ours), testsupport::PdfText(qt));
  const std::string fonts = testsupport::CommandOutput("pdffonts '" + ours + "'");
  // pdffonts prints a "no" in its embedded or subset column for any font that is not both.
  EXPECT_NE(fonts.find("CID TrueType"), std::string::npos) << fonts;
  EXPECT_EQ(fonts.find(" no  "), std::string::npos) << "every font embedded and a subset\n"
                                                    << fonts;

  const std::vector<Word> a = Words(ours), b = Words(qt);
  // Words are compared by index, so both writers must emit the words in the same order and on the
  // same pages.
  ASSERT_EQ(a.size(), b.size());
  ASSERT_GT(a.size(), 100u);
  // One millimetre is 72 / 25.4 points, so a tenth of one is 72 / 254 ≈ 0.28 pt.
  constexpr double kTenthOfMmInPoints = 72 / 254.0;
  for (size_t i = 0; i < a.size(); ++i) {
    EXPECT_EQ(a[i].page, b[i].page);
    EXPECT_EQ(a[i].text, b[i].text);
    EXPECT_NEAR(a[i].xMin, b[i].xMin, kTenthOfMmInPoints) << a[i].text;
    EXPECT_NEAR(a[i].xMax, b[i].xMax, kTenthOfMmInPoints) << a[i].text;
    EXPECT_NEAR(a[i].yMin, b[i].yMin, kTenthOfMmInPoints) << a[i].text;
    EXPECT_NEAR(a[i].yMax, b[i].yMax, kTenthOfMmInPoints) << a[i].text;
  }

  // pdftoppm numbers pages from 1.
  for (int page = 1; page <= static_cast<int>(prepared.pages.size()); ++page) {
    const QImage ourPicture = Picture(ours, page, dir.Path()),
                 qtPicture = Picture(qt, page, dir.Path());
    ASSERT_FALSE(ourPicture.isNull());
    ASSERT_EQ(ourPicture.size(), qtPicture.size());
    // Checking both directions catches ink that only one of the writers draws.
    EXPECT_EQ(LoneInk(ourPicture, qtPicture), 0) << "page " << page;
    EXPECT_EQ(LoneInk(qtPicture, ourPicture), 0) << "page " << page;
  }
}

INSTANTIATE_TEST_SUITE_P(Forms, PdfWriterTest,
                         ::testing::Values(Form::PlBank, Form::ForOpen, Form::ForRemake),
                         [](const auto& info) {
                           // gtest parameter names may hold only letters, digits and underscores,
                           // hence "reissue" without a hyphen.
                           switch (info.param) {
                             case Form::PlBank:
                               return std::string("register");
                             case Form::ForOpen:
                               return std::string("opening");
                             case Form::ForRemake:
                               return std::string("reissue");
                           }
                           return std::string("form");
                         });

}  // namespace
