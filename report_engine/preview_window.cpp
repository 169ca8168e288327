/*
 * Builds the modal preview dialog around a PagesView that draws the window's own copy of the
 * prepared report. The toolbar and shortcuts send each action either to the view (page, zoom,
 * mark) or to the file, printer and search code. The view's changed callback runs Refresh, which
 * keeps the page label and zoom box in line with the view. Search state lives here. Loading,
 * saving and printing show a ReportError in a warning box.
 */
#include "report_engine/preview_window.h"

#include <QAction>
#include <QComboBox>
#include <QFileDialog>
#include <QGuiApplication>
#include <QInputDialog>
#include <QLabel>
#include <QMessageBox>
#include <QPrintDialog>
#include <QPrinter>
#include <QScreen>
#include <QShortcut>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>
#include <algorithm>

#include "report_engine/frp_file.h"
#include "report_engine/painting.h"
#include "report_engine/report_error.h"
#include "report_engine/saved_file_kind.h"

namespace report {

namespace {

constexpr double kZoomSteps[] = {0.5, 0.75, 1.0, 1.5, 2.0};
// The fit items come straight after the five steps, so these indexes equal the step count and one
// more; adding a step means moving both.
constexpr int kPageWidthItem = 5, kWholePageItem = 6;

}  // namespace

PreviewWindow::PreviewWindow(PreparedReport report, PreviewOptions options, QWidget* parent)
    : QDialog(parent), report_(std::move(report)), options_(std::move(options)) {
  setObjectName("PreviewWindow");
  setWindowTitle(options_.title);
  setModal(true);
  setWindowFlags(windowFlags() | Qt::WindowMinMaxButtonsHint);
  // The landscape register is read whole across: the window takes the screen.
  if (QScreen* screen = QGuiApplication::primaryScreen()) {
    setGeometry(screen->availableGeometry());
  } else {
    resize(1000, 760);
  }
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(0);
  // BuildToolBar adds the bar through layout(), so it needs the layout made above. It runs before
  // the view is added, so the bar sits above the pages.
  BuildToolBar();
  view_ = new PagesView(this);
  // Set before SetReport and SetZoom, so any change they report already reaches the label and zoom
  // box.
  view_->changed = [this] { Refresh(); };
  layout->addWidget(view_);
  view_->SetReport(&report_);
  SetZoom(options_.zoomMode, options_.zoom);
  view_->setFocus();
}

void PreviewWindow::BuildToolBar() {
  auto* bar = new QToolBar(this);
  bar->setObjectName("PreviewToolBar");
  layout()->addWidget(bar);
  zoomBox_ = new QComboBox(bar);
  zoomBox_->setObjectName("PreviewZoom");
  zoomBox_->setAccessibleName(QStringLiteral("Масштаб"));
  zoomBox_->setFocusPolicy(Qt::ClickFocus);
  // The item text is the percent and its data is the factor, e.g. 0.75 shows "75%". Refresh finds
  // the item again by comparing that data with the view's scale.
  for (double step : kZoomSteps) zoomBox_->addItem(QString("%1%").arg(step * 100), step);
  zoomBox_->addItem(QStringLiteral("По ширине"));
  zoomBox_->addItem(QStringLiteral("Страница целиком"));
  // activated comes only from the user's choice, so Refresh setting the index does not run
  // ZoomChosen.
  connect(zoomBox_, &QComboBox::activated, this, &PreviewWindow::ZoomChosen);
  bar->addWidget(zoomBox_);
  bar->addSeparator();
  const auto navigation = [&](const char* text, const char* name, std::function<void()> work) {
    QAction* action = bar->addAction(QString::fromUtf8(text), this, std::move(work));
    action->setToolTip(QString::fromUtf8(name));
    bar->widgetForAction(action)->setAccessibleName(QString::fromUtf8(name));
  };
  navigation("|<", "Первая страница", [this] { ShowPage(0); });
  // On the first page this asks for page -1, and Last does too when there are no pages; the index
  // goes to the view unchanged.
  navigation("<", "Предыдущая страница", [this] { ShowPage(CurrentPage() - 1); });
  pageLabel_ = new QLabel(bar);
  pageLabel_->setObjectName("PreviewPageLabel");
  bar->addWidget(pageLabel_);
  navigation(">", "Следующая страница", [this] { ShowPage(CurrentPage() + 1); });
  navigation(">|", "Последняя страница", [this] { ShowPage(PageCount() - 1); });
  bar->addSeparator();
  bar->addAction(QStringLiteral("Открыть"), this, &PreviewWindow::OpenClicked);
  bar->addAction(QStringLiteral("Сохранить"), this, &PreviewWindow::SaveClicked);
  bar->addAction(QStringLiteral("Печать"), this, &PreviewWindow::PrintClicked);
  bar->addAction(QStringLiteral("Найти"), this, &PreviewWindow::FindClicked);
  if (options_.help) bar->addAction(QStringLiteral("Справка"), this, [this] { options_.help(); });
  bar->addAction(QStringLiteral("Закрыть"), this, &QDialog::accept);
  // Toolbar buttons take no keyboard focus: the keys belong to the pages.
  for (QToolButton* button : bar->findChildren<QToolButton*>()) button->setFocusPolicy(Qt::NoFocus);

  AddShortcut(QKeySequence::Find, [this] { FindClicked(); });
  // Repeats the last search from after the text found last; with nothing searched yet it asks for
  // words.
  AddShortcut(QKeySequence(Qt::Key_F3), [this] {
    if (lastSearch_.isEmpty()) {
      FindClicked();
    } else if (!FindNext(lastSearch_)) {
      QMessageBox::information(this, windowTitle(), QStringLiteral("Текст не найден."));
    }
  });
  AddShortcut(QKeySequence::Print, [this] { PrintClicked(); });
  AddShortcut(QKeySequence::Save, [this] { SaveClicked(); });
  AddShortcut(QKeySequence::Open, [this] { OpenClicked(); });
  if (options_.help) AddShortcut(QKeySequence(Qt::Key_F1), [this] { options_.help(); });
}

// Parented to the window, so the shortcut lives as long as the window does.
void PreviewWindow::AddShortcut(const QKeySequence& keys, const std::function<void()>& work) {
  auto* shortcut = new QShortcut(keys, this);
  connect(shortcut, &QShortcut::activated, this, work);
}

void PreviewWindow::showEvent(QShowEvent* event) {
  QDialog::showEvent(event);
  view_->setFocus();
}

void PreviewWindow::Refresh() {
  if (!pageLabel_ || !view_) return;
  pageLabel_->setText(
      QString(" Страница %1 из %2 ").arg(PageCount() ? CurrentPage() + 1 : 0).arg(PageCount()));
  if (!zoomBox_) return;
  const QSignalBlocker quiet(zoomBox_);
  if (view_->Mode() == ZoomMode::PageWidth) {
    zoomBox_->setCurrentIndex(kPageWidthItem);
  } else if (view_->Mode() == ZoomMode::WholePage) {
    zoomBox_->setCurrentIndex(kWholePageItem);
  } else {
    // Needs an exact match: a scale equal to none of the step factors finds -1, and the box keeps
    // its previous item.
    const int item = zoomBox_->findData(view_->Scale());
    if (item >= 0) zoomBox_->setCurrentIndex(item);
  }
}

void PreviewWindow::ShowPage(int index) {
  view_->ShowPage(index);
}

void PreviewWindow::SetZoom(ZoomMode mode, double percent) {
  view_->SetZoom(mode, percent);
}

void PreviewWindow::ZoomChosen(int index) {
  if (index == kPageWidthItem) {
    SetZoom(ZoomMode::PageWidth);
  } else if (index == kWholePageItem) {
    SetZoom(ZoomMode::WholePage);
  } else {
    SetZoom(ZoomMode::Percent, zoomBox_->itemData(index).toDouble());
  }
  // Focus goes back to the pages, which the box took with the click.
  view_->setFocus();
}

bool PreviewWindow::FindNext(const QString& words) {
  // New words start over from the beginning; the same words go on after the text found last.
  if (words != lastSearch_) foundPage_ = foundText_ = -1;
  lastSearch_ = words;
  int page = std::max(foundPage_, 0);
  // From -1, -1 this starts at text 0 of page 0; after page 2 text 4 it starts at page 2 text 5.
  int text = foundText_ + 1;
  for (; page < PageCount(); ++page, text = 0) {
    const auto& texts = report_.pages[page].texts;
    for (; text < static_cast<int>(texts.size()); ++text) {
      if (!QString::fromStdString(texts[text].text).contains(words, Qt::CaseInsensitive)) continue;
      foundPage_ = page;
      foundText_ = text;
      view_->Mark(page, text);
      ShowPage(page);
      return true;
    }
  }
  // When nothing further matches, the state and mark are cleared, so the next call starts from the
  // first page.
  foundPage_ = foundText_ = -1;
  view_->Mark(-1, -1);
  return false;
}

void PreviewWindow::LoadFile(const QString& path) {
  // LoadPrepared runs before the assignment, so when it throws, the pages shown stay as they were.
  report_ = LoadPrepared(path.toStdString());
  // The found indexes belong to the old pages; the search words are kept.
  foundPage_ = foundText_ = -1;
  view_->SetReport(&report_);
}

void PreviewWindow::SaveFile(const QString& path, bool pdfChosen) const {
  // What is written, and where, follows the target ChooseSaveTarget settles on, not pdfChosen
  // alone.
  const SaveTarget target =
      ChooseSaveTarget(path, pdfChosen ? SavedFileKind::Pdf : SavedFileKind::Prepared);
  if (target.kind == SavedFileKind::Pdf) {
    WritePdf(report_, target.path.toStdString());
    return;
  }
  SavePrepared(report_, target.path.toStdString());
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
  QString filter;
  QString path =
      QFileDialog::getSaveFileName(this, QStringLiteral("Сохранить"), {}, SaveFilters(), &filter);
  if (path.isEmpty()) return;
  try {
    SaveFile(path, KindOfFilter(filter) == SavedFileKind::Pdf);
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
  // The dialog starts with the last words; cancelling or leaving it empty does nothing.
  if (!ok || words.isEmpty()) return;
  if (!FindNext(words)) {
    QMessageBox::information(this, windowTitle(), QStringLiteral("Текст не найден."));
  }
}

}  // namespace report
