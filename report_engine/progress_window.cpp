/*
 * Shows the row number in a label, adding the pass from the second pass on, and repaints it
 * between rows of a preparation running on the same thread.
 */
#include "report_engine/progress_window.h"

#include <QCoreApplication>
#include <QGuiApplication>
#include <QLabel>
#include <QVBoxLayout>

namespace report {

ProgressWindow::ProgressWindow(QWidget* parent) : QDialog(parent) {
  setWindowTitle(QStringLiteral("Подготовка отчета"));
  label_ = new QLabel(QStringLiteral("Строка 0"), this);
  label_->setMinimumWidth(240);
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(label_);
}

void ProgressWindow::ShowRow(int pass, int rowNumber) {
  QString text = QString("Строка %1").arg(rowNumber);
  if (pass > 1) text += QString(" (проход %1)").arg(pass);
  label_->setText(text);
  // Runs pending events so the label repaints, leaving out user input so no click or key acts
  // mid-preparation.
  QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
}

// Decided by the Qt platform plugin's name.
bool ProgressWindow::DisplayAvailable() {
  QString platform = QGuiApplication::platformName();
  return platform != QLatin1String("offscreen") && platform != QLatin1String("minimal");
}

}  // namespace report
