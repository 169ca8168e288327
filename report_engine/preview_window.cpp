#include "report_engine/preview_window.h"

#include <QComboBox>
#include <QFileDialog>
#include <QInputDialog>
#include <QLabel>
#include <QMessageBox>
#include <QPainter>
#include <QPrintDialog>
#include <QPrinter>
#include <QScrollArea>
#include <QScrollBar>
#include <QToolBar>
#include <QVBoxLayout>
#include <algorithm>

#include "report_engine/frp_file.h"
#include "report_engine/painting.h"
#include "report_engine/report_error.h"

namespace report {

namespace {

constexpr double kZoomSteps[] = {0.5, 0.75, 1.0, 1.5, 2.0};
constexpr double kMinZoom = 0.1, kMaxZoom = 8.0;

}  // namespace

// One page on its paper, at the window's zoom, with the found text marked.
class PageView : public QWidget {
 public:
  explicit PageView(QWidget* parent) : QWidget(parent) {}

  void Show(const PreparedPage* page, double zoom, const PreparedText* marked) {
    page_ = page;
    marked_ = marked;
    pixelsPerMm_ = zoom * logicalDpiX() / 25.4;
    QSize size = page ? QSize(static_cast<int>(page->width * pixelsPerMm_),
                              static_cast<int>(page->height * pixelsPerMm_))
                      : QSize(1, 1);
    setFixedSize(size);
    update();
  }

 protected:
  void paintEvent(QPaintEvent*) override {
    QPainter painter(this);
    painter.fillRect(rect(), Qt::white);
    if (!page_) return;
    if (marked_) {
      const RectMm& r = marked_->rect;
      painter.fillRect(QRectF(r.left * pixelsPerMm_, r.top * pixelsPerMm_, r.width * pixelsPerMm_,
                              r.height * pixelsPerMm_),
                       QColor(255, 240, 120));
    }
    PaintPage(painter, *page_, pixelsPerMm_);
  }

 private:
  const PreparedPage* page_ = nullptr;
  const PreparedText* marked_ = nullptr;
  double pixelsPerMm_ = 1;
};

PreviewWindow::PreviewWindow(PreparedReport report, PreviewOptions options, QWidget* parent)
    : QDialog(parent), report_(std::move(report)), options_(std::move(options)) {
  setWindowTitle(options_.title);
  setModal(true);
  resize(1000, 760);
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  BuildToolBar();
  scroll_ = new QScrollArea(this);
  scroll_->setAlignment(Qt::AlignHCenter);
  scroll_->setBackgroundRole(QPalette::Dark);
  view_ = new PageView(scroll_);
  scroll_->setWidget(view_);
  layout->addWidget(scroll_);
  zoom_ = std::clamp(options_.zoom, kMinZoom, kMaxZoom);
  Refresh();
}

void PreviewWindow::BuildToolBar() {
  auto* bar = new QToolBar(this);
  layout()->addWidget(bar);
  zoomBox_ = new QComboBox(bar);
  for (double step : kZoomSteps) zoomBox_->addItem(QString("%1%").arg(step * 100), step);
  zoomBox_->addItem(QStringLiteral("По ширине"), 0.0);
  zoomBox_->setCurrentIndex(2);
  connect(zoomBox_, &QComboBox::activated, this, &PreviewWindow::ZoomChosen);
  bar->addWidget(zoomBox_);
  bar->addSeparator();
  bar->addAction(QStringLiteral("|<"), this, [this] { ShowPage(0); });
  bar->addAction(QStringLiteral("<"), this, [this] { ShowPage(page_ - 1); });
  pageLabel_ = new QLabel(bar);
  bar->addWidget(pageLabel_);
  bar->addAction(QStringLiteral(">"), this, [this] { ShowPage(page_ + 1); });
  bar->addAction(QStringLiteral(">|"), this, [this] { ShowPage(PageCount() - 1); });
  bar->addSeparator();
  bar->addAction(QStringLiteral("Открыть"), this, &PreviewWindow::OpenClicked);
  bar->addAction(QStringLiteral("Сохранить"), this, &PreviewWindow::SaveClicked);
  bar->addAction(QStringLiteral("Печать"), this, &PreviewWindow::PrintClicked);
  bar->addAction(QStringLiteral("Найти"), this, &PreviewWindow::FindClicked);
  if (options_.help) bar->addAction(QStringLiteral("Справка"), this, [this] { options_.help(); });
  bar->addAction(QStringLiteral("Закрыть"), this, &QDialog::accept);
}

void PreviewWindow::Refresh() {
  const PreparedPage* page = report_.pages.empty() ? nullptr : &report_.pages[page_];
  const PreparedText* marked = nullptr;
  if (page && foundPage_ == page_ && foundText_ >= 0) marked = &page->texts[foundText_];
  view_->Show(page, zoom_, marked);
  pageLabel_->setText(
      QString(" Страница %1 из %2 ").arg(PageCount() ? page_ + 1 : 0).arg(PageCount()));
}

void PreviewWindow::ShowPage(int index) {
  page_ = std::clamp(index, 0, std::max(PageCount() - 1, 0));
  Refresh();
  scroll_->verticalScrollBar()->setValue(0);
}

void PreviewWindow::SetZoom(double zoom) {
  zoom_ = std::clamp(zoom, kMinZoom, kMaxZoom);
  Refresh();
}

void PreviewWindow::ZoomChosen(int index) {
  double step = zoomBox_->itemData(index).toDouble();
  if (step > 0 || report_.pages.empty()) {
    SetZoom(step > 0 ? step : 1.0);
    return;
  }
  double available = scroll_->viewport()->width() - 20;
  SetZoom(available / (report_.pages[page_].width * view_->logicalDpiX() / 25.4));
}

bool PreviewWindow::FindNext(const QString& words) {
  if (words != lastSearch_) foundPage_ = foundText_ = -1;
  lastSearch_ = words;
  int page = std::max(foundPage_, 0);
  int text = foundText_ + 1;
  for (; page < PageCount(); ++page, text = 0) {
    const auto& texts = report_.pages[page].texts;
    for (; text < static_cast<int>(texts.size()); ++text) {
      if (!QString::fromStdString(texts[text].text).contains(words, Qt::CaseInsensitive)) continue;
      foundPage_ = page;
      foundText_ = text;
      ShowPage(page);
      return true;
    }
  }
  foundPage_ = foundText_ = -1;
  Refresh();
  return false;
}

void PreviewWindow::LoadFile(const QString& path) {
  report_ = LoadPrepared(path.toStdString());
  foundPage_ = foundText_ = -1;
  ShowPage(0);
}

void PreviewWindow::SaveFile(const QString& path) const {
  if (path.endsWith(QStringLiteral(".pdf"), Qt::CaseInsensitive)) {
    WritePdf(report_, path.toStdString());
    return;
  }
  SavePrepared(report_, path.toStdString());
}

void PreviewWindow::ShowError(const QString& text) {
  QMessageBox::warning(this, windowTitle(), text);
}

void PreviewWindow::OpenClicked() {
  QString path = QFileDialog::getOpenFileName(this, QStringLiteral("Открыть"), {},
                                              QStringLiteral("Подготовленный отчет (*.frp)"));
  if (path.isEmpty()) return;
  try {
    LoadFile(path);
  } catch (const ReportError& e) {
    ShowError(QString::fromStdString(e.what()));
  }
}

void PreviewWindow::SaveClicked() {
  QString path = QFileDialog::getSaveFileName(
      this, QStringLiteral("Сохранить"), {},
      QStringLiteral("Подготовленный отчет (*.frp);;Документ PDF (*.pdf)"));
  if (path.isEmpty()) return;
  try {
    SaveFile(path);
  } catch (const ReportError& e) {
    ShowError(QString::fromStdString(e.what()));
  }
}

void PreviewWindow::PrintClicked() {
  QPrinter printer(QPrinter::HighResolution);
  QPrintDialog dialog(&printer, this);
  if (dialog.exec() != QDialog::Accepted) return;
  try {
    PrintReport(report_, printer);
  } catch (const ReportError& e) {
    ShowError(QString::fromStdString(e.what()));
  }
}

void PreviewWindow::FindClicked() {
  bool ok = false;
  QString words = QInputDialog::getText(this, QStringLiteral("Найти"), QStringLiteral("Текст:"),
                                        QLineEdit::Normal, lastSearch_, &ok);
  if (!ok || words.isEmpty()) return;
  if (!FindNext(words)) {
    QMessageBox::information(this, windowTitle(), QStringLiteral("Текст не найден."));
  }
}

}  // namespace report
