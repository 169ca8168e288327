// The window "Выбор видов": the kinds with check marks, OK and cancel. It only shows and edits a
// KindChoice; OK copies the marks into it, cancel leaves it as it was.
#pragma once

#include <QDialog>

#include "payroll/kind_choice.h"

class QListWidget;

namespace payroll {

class KindChoiceDialog : public QDialog {
 public:
  explicit KindChoiceDialog(KindChoice& choice, QWidget* parent = nullptr);

  QListWidget* KindList() const { return list_; }
  void accept() override;

 private:
  KindChoice& choice_;
  QListWidget* list_;
};

// Shows the window modally over the kinds of the installation; OK stores the chosen group in the
// company settings. Raises an error where no window can be shown, since none could be answered.
void SelectKinds(const Installation& where);

}  // namespace payroll
