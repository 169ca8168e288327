/*
 * Stacks a prepared report's pages in a scroll area, kGap pixels apart, at a fixed percentage or a
 * scale fitted to the viewport. Every position is computed on demand from the page sizes in
 * millimetres times PixelsPerMm. Relayout must follow any change of scale, report or view size,
 * because ShowPage's scrolling is clamped to the ranges it sets. readPage_ remembers the page
 * being read across relayouts, and showing_ stops ShowPage's own scrolling from overwriting it.
 */
#include "report_engine/pages_view.h"

#include <QKeyEvent>
#include <QPaintEvent>
#include <QPainter>
#include <QScrollBar>
#include <QWheelEvent>
#include <algorithm>
#include <cmath>

#include "report_engine/painting.h"

namespace report {
namespace {

constexpr int kGap = 12;  // pixels of desk around and between the pages
constexpr double kMinScale = 0.1, kMaxScale = 8.0;
constexpr int kWheelNotch = 120;

}  // namespace

PagesView::PagesView(QWidget* parent) : QAbstractScrollArea(parent) {
  setObjectName("PreviewPages");
  setAccessibleName(QStringLiteral("Страницы"));
  setFocusPolicy(Qt::StrongFocus);
  viewport()->setBackgroundRole(QPalette::Dark);
  viewport()->setAutoFillBackground(true);
}

void PagesView::SetReport(const PreparedReport* report) {
  report_ = report;
  markedPage_ = markedText_ = -1;
  // Relayout comes first, so the scroll range already fits the new pages when ShowPage sets the
  // value.
  Relayout();
  ShowPage(0);
}

void PagesView::SetZoom(ZoomMode mode, double percent) {
  mode_ = mode;
  percent_ = std::clamp(percent, kMinScale, kMaxScale);
  Relayout();
  ShowPage(readPage_);
}

int PagesView::PageCount() const {
  return report_ ? static_cast<int>(report_->pages.size()) : 0;
}

double PagesView::PixelsPerMm() const {
  // At scale 1.0 and 96 logical dpi this is about 3.78 pixels per millimetre, so a 210 mm page is
  // about 794 pixels wide.
  return scale_ * logicalDpiX() / 25.4;
}

double PagesView::FittedScale() const {
  if (PageCount() == 0) return 1.0;
  double widest = 0, highest = 0;
  for (const PreparedPage& page : report_->pages) {
    widest = std::max(widest, page.width);
    highest = std::max(highest, page.height);
  }
  const double naturalPerMm = logicalDpiX() / 25.4;
  // At 96 dpi, a view 818 pixels wide and a widest page of 210 mm give (818 - 24) / (210 × 3.78) ≈
  // 1.0. Whole-page mode also takes the height fit, whichever is smaller.
  const double byWidth = (viewport()->width() - 2 * kGap) / (widest * naturalPerMm);
  if (mode_ == ZoomMode::PageWidth) return byWidth;
  return std::min(byWidth, (viewport()->height() - 2 * kGap) / (highest * naturalPerMm));
}

void PagesView::Relayout() {
  scale_ = std::clamp(mode_ == ZoomMode::Percent ? percent_ : FittedScale(), kMinScale, kMaxScale);
  const int height = PageCount() ? PageTop(PageCount()) : 0;
  // The last page too can be brought to the top of the view, so that it becomes the current one.
  const int lastTop = PageCount() ? PageTop(PageCount() - 1) - kGap : 0;
  verticalScrollBar()->setRange(0, std::max({0, height - viewport()->height(), lastTop}));
  verticalScrollBar()->setPageStep(viewport()->height());
  verticalScrollBar()->setSingleStep(std::max(1, viewport()->height() / 20));
  horizontalScrollBar()->setRange(0, std::max(0, ContentWidth() - viewport()->width()));
  horizontalScrollBar()->setPageStep(viewport()->width());
  horizontalScrollBar()->setSingleStep(std::max(1, viewport()->width() / 20));
  viewport()->update();
  if (changed) changed();
}

int PagesView::PageTop(int index) const {
  int top = kGap;
  for (int i = 0; i < index && i < PageCount(); ++i)
    top += static_cast<int>(std::lround(report_->pages[i].height * PixelsPerMm())) + kGap;
  return top;
}

int PagesView::ContentWidth() const {
  double widest = 0;
  for (int i = 0; i < PageCount(); ++i) widest = std::max(widest, report_->pages[i].width);
  return static_cast<int>(std::lround(widest * PixelsPerMm())) + 2 * kGap;
}

int PagesView::CurrentPage() const {
  if (showing_ || PageCount() == 0) return readPage_;
  // A page brought to the top of the view; else the page that holds the line a third down the
  // view, the one being read.
  if (verticalScrollBar()->value() == PageTop(readPage_) - kGap) return readPage_;
  // A value of 1000 in a 900-pixel view puts the line at 1300. Page 1 starts at 1135 and page 2 at
  // 2270, so page 1 is current.
  const int line = verticalScrollBar()->value() + viewport()->height() / 3;
  int page = 0;
  while (page + 1 < PageCount() && PageTop(page + 1) - kGap <= line) ++page;
  return page;
}

void PagesView::ShowPage(int index) {
  index = std::clamp(index, 0, std::max(PageCount() - 1, 0));
  // scrollContentsBy runs inside setValue, and showing_ keeps it from recomputing readPage_ before
  // the index is stored below.
  showing_ = true;
  verticalScrollBar()->setValue(PageTop(index) - kGap);
  showing_ = false;
  readPage_ = index;
  viewport()->update();
  if (changed) changed();
}

void PagesView::Mark(int page, int text) {
  markedPage_ = page;
  markedText_ = text;
  viewport()->update();
}

void PagesView::paintEvent(QPaintEvent* event) {
  QPainter painter(viewport());
  const double perMm = PixelsPerMm();
  // The pages are centred when the view is wider than the content: a 1000-pixel view and 818-pixel
  // content put the paper's left edge at 103.
  const int x0 = std::max(kGap, (viewport()->width() - ContentWidth()) / 2 + kGap) -
                 horizontalScrollBar()->value();
  const int scrolled = verticalScrollBar()->value();
  for (int i = 0; i < PageCount(); ++i) {
    const PreparedPage& page = report_->pages[i];
    const QRect paper(x0, PageTop(i) - scrolled, static_cast<int>(std::lround(page.width * perMm)),
                      static_cast<int>(std::lround(page.height * perMm)));
    if (!paper.intersects(event->rect())) continue;
    painter.fillRect(paper.translated(2, 2), QColor(0, 0, 0, 90));  // the paper's shadow
    painter.fillRect(paper, Qt::white);
    painter.save();
    painter.translate(paper.topLeft());
    painter.setClipRect(QRect(QPoint(0, 0), paper.size()));
    // The highlight is filled before PaintPage, so the found text is drawn over it. A mark outside
    // the page's texts is ignored.
    if (i == markedPage_ && markedText_ >= 0 && markedText_ < static_cast<int>(page.texts.size())) {
      const RectMm& r = page.texts[markedText_].rect;
      painter.fillRect(QRectF(r.left * perMm, r.top * perMm, r.width * perMm, r.height * perMm),
                       QColor(255, 240, 120));
    }
    PaintPage(painter, page, perMm);
    painter.restore();
  }
}

void PagesView::resizeEvent(QResizeEvent* event) {
  QAbstractScrollArea::resizeEvent(event);
  Relayout();
  // In percent mode the scroll position stays where it is; the fitted modes bring the page being
  // read back to the top at its new size.
  if (mode_ != ZoomMode::Percent) ShowPage(readPage_);
}

void PagesView::keyPressEvent(QKeyEvent* event) {
  switch (event->key()) {
    case Qt::Key_PageDown:
      ShowPage(CurrentPage() + 1);
      return;
    case Qt::Key_PageUp:
      // From the middle of a page, back to its top first.
      ShowPage(verticalScrollBar()->value() > PageTop(CurrentPage()) - kGap ? CurrentPage()
                                                                            : CurrentPage() - 1);
      return;
    case Qt::Key_Home:
      ShowPage(0);
      return;
    case Qt::Key_End:
      ShowPage(PageCount() - 1);
      return;
    default:
      QAbstractScrollArea::keyPressEvent(event);
  }
}

void PagesView::wheelEvent(QWheelEvent* event) {
  if (mode_ != ZoomMode::WholePage || (event->modifiers() & Qt::ControlModifier)) {
    QAbstractScrollArea::wheelEvent(event);
    return;
  }
  wheelTurn_ += event->angleDelta().y();
  // Small deltas add up: three turns of 40 make one notch and move back one page, positive turns
  // being upward. Division truncates, so -130 moves one page down and keeps -10.
  const int notches = wheelTurn_ / kWheelNotch;
  wheelTurn_ -= notches * kWheelNotch;
  if (notches != 0) ShowPage(CurrentPage() - notches);
  event->accept();
}

void PagesView::scrollContentsBy(int, int) {
  // dx and dy go unused, because paintEvent reads both scroll values itself and the whole viewport
  // is repainted.
  if (!showing_) readPage_ = CurrentPage();
  viewport()->update();
  if (changed) changed();
}

}  // namespace report
