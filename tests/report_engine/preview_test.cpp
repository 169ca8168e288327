// The preview window is driven without being shown modally (offscreen platform).
#include <gtest/gtest.h>

#include "report_engine/preview_window.h"
#include "report_engine/report_error.h"
#include "report_engine/saved_file_kind.h"
#include "reporttest_fixture.h"
#include "support/temp_dir.h"

namespace report {
namespace {

using reporttest::ListFixture;

// Sixty rows give three pages. The last employee is renamed so that this name appears only on the
// last page.
PreparedReport ThreePages() {
  ListFixture list(std::vector<double>(60, 1));
  list.names[59] = "Яковлев";
  return list.Prepare();
}

TEST(PreviewWindow, NavigatesZoomsAndFinds) {
  PreviewWindow window(ThreePages(), {"Реестр", ZoomMode::Percent, 1.0, {}});
  window.show();
  ASSERT_EQ(window.PageCount(), 3);
  // ShowPage clamps its argument: 7 becomes the last page (2) and -1 becomes the first (0).
  window.ShowPage(7);
  EXPECT_EQ(window.CurrentPage(), 2);
  window.ShowPage(-1);
  EXPECT_EQ(window.CurrentPage(), 0);
  window.SetZoom(ZoomMode::Percent, 2.0);
  EXPECT_EQ(window.Zoom(), 2.0);
  // A zoom of 100 is capped at no more than 8.
  window.SetZoom(ZoomMode::Percent, 100);
  EXPECT_LE(window.Zoom(), 8.0);

  // Matching ignores case. Repeating the same search moves on past the last match and returns
  // false when none is left. A new search text then finds "Ф.И.О." on page 0, and repeating it
  // reaches the header copy on page 1.
  EXPECT_TRUE(window.FindNext("яковлев"));
  EXPECT_EQ(window.CurrentPage(), 2);
  EXPECT_FALSE(window.FindNext("яковлев"));
  EXPECT_TRUE(window.FindNext("Ф.И.О."));
  EXPECT_EQ(window.CurrentPage(), 0);
  EXPECT_TRUE(window.FindNext("Ф.И.О."));
  EXPECT_EQ(window.CurrentPage(), 1);
  EXPECT_FALSE(window.FindNext("Нет такого"));
}

TEST(PreviewWindow, OpensAtPageWidthAndFitsWholePages) {
  PreviewWindow window(ThreePages(), {});
  window.show();
  auto* pages = window.findChild<PagesView*>();
  ASSERT_NE(pages, nullptr);
  EXPECT_EQ(window.Mode(), ZoomMode::PageWidth);
  // Page width in pixels is millimetres × zoom × dpi / 25.4. Page-width mode makes this the
  // viewport width less 24, within 2 pixels. Whole-page mode keeps the page height within the
  // viewport height less 23.
  const double pageWidthPx =
      window.Report().pages[0].width * window.Zoom() * pages->logicalDpiX() / 25.4;
  EXPECT_NEAR(pageWidthPx, pages->viewport()->width() - 24, 2);
  window.SetZoom(ZoomMode::WholePage);
  const double pageHeightPx =
      window.Report().pages[0].height * window.Zoom() * pages->logicalDpiX() / 25.4;
  EXPECT_LE(pageHeightPx, pages->viewport()->height() - 23);
  // The keys turn the pages wherever the view stands.
  window.ShowPage(1);
  EXPECT_EQ(window.CurrentPage(), 1);
  window.ShowPage(2);
  EXPECT_EQ(window.CurrentPage(), 2);
  window.ShowPage(0);
  EXPECT_EQ(window.CurrentPage(), 0);
}

TEST(SaveTarget, TheNameOrTheChosenTypeDecidesTheKind) {
  struct Case {
    const char* name;
    SavedFileKind chosen;
    const char* path;
    SavedFileKind kind;
  };
  // An extension already in the name decides the kind, whatever its case and whatever type was
  // chosen. Otherwise the chosen kind's extension is appended, even after other dots in the name.
  // The first save filter is the prepared type and the second is PDF.
  const Case cases[] = {
      {"реестр", SavedFileKind::Pdf, "реестр.pdf", SavedFileKind::Pdf},
      {"реестр", SavedFileKind::Prepared, "реестр.frp", SavedFileKind::Prepared},
      {"реестр.PDF", SavedFileKind::Prepared, "реестр.PDF", SavedFileKind::Pdf},
      {"реестр.frp", SavedFileKind::Pdf, "реестр.frp", SavedFileKind::Prepared},
      {"реестр.за.май", SavedFileKind::Pdf, "реестр.за.май.pdf", SavedFileKind::Pdf},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(ChooseSaveTarget(QString::fromUtf8(c.name), c.chosen),
              (SaveTarget{QString::fromUtf8(c.path), c.kind}))
        << c.name;
  }
  EXPECT_EQ(KindOfFilter(SaveFilters().split(QStringLiteral(";;")).at(1)), SavedFileKind::Pdf);
  EXPECT_EQ(KindOfFilter(SaveFilters().split(QStringLiteral(";;")).at(0)), SavedFileKind::Prepared);
}

TEST(PreviewWindow, SavesThePdfTypeUnderANameWithoutExtension) {
  testsupport::TempDir dir;
  PreviewWindow window(ThreePages(), {});
  // Passing true with a name that has no extension writes only "реестр.pdf", and that file begins
  // with the PDF header.
  window.SaveFile(QString::fromStdString((dir / "реестр").string()), true);
  EXPECT_FALSE(std::filesystem::exists(dir / "реестр"));
  EXPECT_EQ(testsupport::ReadFile(dir / "реестр.pdf").substr(0, 5), "%PDF-");
}

TEST(PreviewWindow, SavesAndOpensPreparedReports) {
  testsupport::TempDir dir;
  PreviewWindow window(ThreePages(), {});
  QString frp = QString::fromStdString((dir / "ved.frp").string());
  // Without the flag, the extension decides the kind, so both an .frp file and a .PDF file are
  // written.
  window.SaveFile(frp);
  window.SaveFile(QString::fromStdString((dir / "ved.PDF").string()));
  EXPECT_TRUE(std::filesystem::exists(dir / "ved.PDF"));

  PreviewWindow other(PreparedReport{}, {});
  EXPECT_EQ(other.PageCount(), 0);
  // Loading the saved .frp into an empty window gives a report equal to the one that was saved.
  other.LoadFile(frp);
  EXPECT_EQ(other.Report(), window.Report());
  // A file holding only "{" is not JSON. Loading it throws, and the three pages loaded earlier
  // stay in place.
  testsupport::WriteFile(dir / "bad.frp", "{");
  EXPECT_THROW(other.LoadFile(QString::fromStdString((dir / "bad.frp").string())), ReportError);
  EXPECT_EQ(other.PageCount(), 3);  // a refused file leaves the pages as they were
}

}  // namespace
}  // namespace report
