// The modal preview of prepared pages: the pages one under the other, zoom (percentages, page
// width, whole page), page navigation, open (.frp), save as .frp or PDF, print, find text, help and
// close. It opens fitted to the page width in a window the size of the screen, with the keyboard on
// the pages.
#pragma once

#include <QDialog>
#include <functional>

#include "report_engine/pages_view.h"
#include "report_engine/prepared_report.h"

class QComboBox;
class QLabel;

namespace report {

struct PreviewOptions {
  QString title = QStringLiteral("Предварительный просмотр");
  ZoomMode zoomMode = ZoomMode::PageWidth;  // how the pages are first shown
  double zoom = 1.0;                        // with ZoomMode::Percent: 1.0 is the natural size
  std::function<void()> help;               // the help button (and F1) only when set
};

class PreviewWindow : public QDialog {
  Q_OBJECT

 public:
  PreviewWindow(PreparedReport report, PreviewOptions options, QWidget* parent = nullptr);

  const PreparedReport& Report() const { return report_; }
  int PageCount() const { return static_cast<int>(report_.pages.size()); }
  int CurrentPage() const { return view_->CurrentPage(); }  // from 0
  double Zoom() const { return view_->Scale(); }
  ZoomMode Mode() const { return view_->Mode(); }

  void ShowPage(int index);  // kept within the pages
  void SetZoom(ZoomMode mode, double percent = 1.0);
  // The next text holding the words (any letter case) after the last one found; its page is shown
  // and the text marked. False when no further text holds them.
  bool FindNext(const QString& words);
  // Replaces the pages by those of a prepared-report file; ReportError when it cannot be read.
  void LoadFile(const QString& path);
  // Saves the pages as the target says (see saved_file_kind.h); ReportError when it cannot.
  void SaveFile(const QString& path, bool pdfChosen = false) const;

 private slots:
  void OpenClicked();
  void SaveClicked();
  void PrintClicked();
  void FindClicked();
  void ZoomChosen(int index);

 protected:
  void showEvent(QShowEvent* event) override;

 private:
  void BuildToolBar();
  void AddShortcut(const QKeySequence& keys, const std::function<void()>& work);
  void Refresh();
  void ShowError(const QString& text);

  PreparedReport report_;
  PreviewOptions options_;
  int foundPage_ = -1, foundText_ = -1;
  QString lastSearch_;
  PagesView* view_ = nullptr;
  QLabel* pageLabel_ = nullptr;
  QComboBox* zoomBox_ = nullptr;
};

}  // namespace report
