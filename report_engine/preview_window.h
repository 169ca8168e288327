// The modal preview of prepared pages: zoom, page navigation, open (.frp), save as .frp or PDF,
// print, find text, help and close.
#pragma once

#include <QDialog>
#include <functional>

#include "report_engine/prepared_report.h"

class QComboBox;
class QLabel;
class QScrollArea;

namespace report {

struct PreviewOptions {
  QString title = QStringLiteral("Предварительный просмотр");
  double zoom = 1.0;           // 1.0: the paper's natural size on the screen
  std::function<void()> help;  // the help button is shown only when set
};

class PageView;

class PreviewWindow : public QDialog {
  Q_OBJECT

 public:
  PreviewWindow(PreparedReport report, PreviewOptions options, QWidget* parent = nullptr);

  const PreparedReport& Report() const { return report_; }
  int PageCount() const { return static_cast<int>(report_.pages.size()); }
  int CurrentPage() const { return page_; }  // from 0
  double Zoom() const { return zoom_; }

  void ShowPage(int index);  // kept within the pages
  void SetZoom(double zoom);
  // The next text holding the words (any letter case) after the last one found; its page is shown
  // and the text marked. False when no further text holds them.
  bool FindNext(const QString& words);
  // Replaces the pages by those of a prepared-report file; ReportError when it cannot be read.
  void LoadFile(const QString& path);
  // Saves the pages as a prepared-report file, or as PDF when the name ends in ".pdf".
  void SaveFile(const QString& path) const;

 private slots:
  void OpenClicked();
  void SaveClicked();
  void PrintClicked();
  void FindClicked();
  void ZoomChosen(int index);

 private:
  void BuildToolBar();
  void Refresh();
  void ShowError(const QString& text);

  PreparedReport report_;
  PreviewOptions options_;
  int page_ = 0;
  double zoom_ = 1.0;
  int foundPage_ = -1, foundText_ = -1;
  QString lastSearch_;
  PageView* view_ = nullptr;
  QScrollArea* scroll_ = nullptr;
  QLabel* pageLabel_ = nullptr;
  QComboBox* zoomBox_ = nullptr;
};

}  // namespace report
