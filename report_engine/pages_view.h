// The pages of a prepared report one under the other on a grey desk, scrolled continuously: the
// preview's working area. PgUp/PgDn turn pages, Home/End go to the first and the last; the wheel
// scrolls, and turns one page a notch while whole pages are shown.
#pragma once

#include <QAbstractScrollArea>
#include <functional>

#include "report_engine/prepared_report.h"

namespace report {

enum class ZoomMode { Percent, PageWidth, WholePage };

class PagesView : public QAbstractScrollArea {
 public:
  explicit PagesView(QWidget* parent = nullptr);

  // The pages shown; the view keeps a pointer, so the report must outlive it or be set again.
  void SetReport(const PreparedReport* report);
  // A percentage of the paper's natural size (1.0: 100%), or fitted to the view.
  void SetZoom(ZoomMode mode, double percent = 1.0);
  ZoomMode Mode() const { return mode_; }
  // The scale in use: 1.0 is the paper's natural size.
  double Scale() const { return scale_; }

  int PageCount() const;
  // The page at the top of the view, from 0.
  int CurrentPage() const;
  // Scrolls so that the page's top shows at the top of the view; kept within the pages.
  void ShowPage(int index);
  // Marks a text of a page (the found one); -1 marks none.
  void Mark(int page, int text);

  // Called whenever the current page or the scale changes.
  std::function<void()> changed;

 protected:
  void paintEvent(QPaintEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;
  void wheelEvent(QWheelEvent* event) override;
  void scrollContentsBy(int dx, int dy) override;

 private:
  double PixelsPerMm() const;
  double FittedScale() const;
  void Relayout();
  int PageTop(int index) const;  // in content pixels
  int ContentWidth() const;

  const PreparedReport* report_ = nullptr;
  ZoomMode mode_ = ZoomMode::PageWidth;
  double percent_ = 1.0;
  double scale_ = 1.0;
  int markedPage_ = -1, markedText_ = -1;
  int wheelTurn_ = 0;  // the part of a notch not yet turned into a page
  // The page being read: kept while the view is resized or zoomed, so the reader stays on it.
  int readPage_ = 0;
  bool showing_ = false;  // ShowPage is moving the view
};

}  // namespace report
