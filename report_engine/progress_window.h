// A small window that shows the row being prepared; the program opens it only where there is a
// display to show it on.
#pragma once

#include <QDialog>

class QLabel;

namespace report {

class ProgressWindow : public QDialog {
 public:
  explicit ProgressWindow(QWidget* parent = nullptr);

  // Shows the pass and row and lets the window repaint (one thread: the preparation runs on it).
  void ShowRow(int pass, int rowNumber);

  // False on the offscreen and minimal platforms, where nothing would be seen.
  static bool DisplayAvailable();

 private:
  QLabel* label_ = nullptr;
};

}  // namespace report
