// The preview window is driven without being shown modally (offscreen platform).
#include <gtest/gtest.h>

#include "report_engine/preview_window.h"
#include "report_engine/report_error.h"
#include "reporttest_fixture.h"
#include "support/temp_dir.h"

namespace report {
namespace {

using reporttest::ListFixture;

PreparedReport ThreePages() {
  ListFixture list(std::vector<double>(60, 1));
  list.names[59] = "Яковлев";
  return list.Prepare();
}

TEST(PreviewWindow, NavigatesZoomsAndFinds) {
  int helpCalls = 0;
  PreviewWindow window(ThreePages(), {"Реестр", 1.0, [&] { ++helpCalls; }});
  ASSERT_EQ(window.PageCount(), 3);
  window.ShowPage(7);
  EXPECT_EQ(window.CurrentPage(), 2);
  window.ShowPage(-1);
  EXPECT_EQ(window.CurrentPage(), 0);
  window.SetZoom(2.0);
  EXPECT_EQ(window.Zoom(), 2.0);
  window.SetZoom(100);
  EXPECT_LE(window.Zoom(), 8.0);

  EXPECT_TRUE(window.FindNext("яковлев"));
  EXPECT_EQ(window.CurrentPage(), 2);
  EXPECT_FALSE(window.FindNext("яковлев"));
  EXPECT_TRUE(window.FindNext("Ф.И.О."));
  EXPECT_EQ(window.CurrentPage(), 0);
  EXPECT_TRUE(window.FindNext("Ф.И.О."));
  EXPECT_EQ(window.CurrentPage(), 1);
  EXPECT_FALSE(window.FindNext("Нет такого"));
}

TEST(PreviewWindow, SavesAndOpensPreparedReports) {
  testsupport::TempDir dir;
  PreviewWindow window(ThreePages(), {});
  QString frp = QString::fromStdString((dir / "ved.frp").string());
  window.SaveFile(frp);
  window.SaveFile(QString::fromStdString((dir / "ved.PDF").string()));
  EXPECT_TRUE(std::filesystem::exists(dir / "ved.PDF"));

  PreviewWindow other(PreparedReport{}, {});
  EXPECT_EQ(other.PageCount(), 0);
  other.LoadFile(frp);
  EXPECT_EQ(other.Report(), window.Report());
  testsupport::WriteFile(dir / "bad.frp", "{");
  EXPECT_THROW(other.LoadFile(QString::fromStdString((dir / "bad.frp").string())), ReportError);
  EXPECT_EQ(other.PageCount(), 3);  // a refused file leaves the pages as they were
}

}  // namespace
}  // namespace report
