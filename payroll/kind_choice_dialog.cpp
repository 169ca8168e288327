/*
 * Shows a KindChoice as a checkable list and copies the marks back into it only on OK. Row i is
 * built from Kinds()[i], so accept can pass row numbers straight to SetChosen. SelectKinds loads
 * the choice, runs the window modally and saves only when it was accepted.
 */
#include "payroll/kind_choice_dialog.h"

#include <QDialogButtonBox>
#include <QListWidget>
#include <QString>
#include <QVBoxLayout>
#include <stdexcept>

#include "payroll/windows.h"

namespace payroll {
namespace {

QListWidgetItem* KindItem(const ChoosableKind& kind) {
  // Code "01" with name "Аванс" shows as "01  Аванс".
  auto* item = new QListWidgetItem(QString::fromStdString(kind.code + "  " + kind.name));
  // Leaving out Qt::ItemIsEditable keeps the text fixed, so only the check mark can change.
  item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsUserCheckable | Qt::ItemIsSelectable);
  item->setCheckState(kind.chosen ? Qt::Checked : Qt::Unchecked);
  return item;
}

}  // namespace

KindChoiceDialog::KindChoiceDialog(KindChoice& choice, QWidget* parent)
    : QDialog(parent), choice_(choice), list_(new QListWidget(this)) {
  setWindowTitle(QStringLiteral("Выбор видов"));
  list_->setObjectName(QStringLiteral("ListKinds"));
  // The rows must follow Kinds() order, because accept maps each row back by its index.
  for (const ChoosableKind& kind : choice_.Kinds()) list_->addItem(KindItem(kind));

  auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
  connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
  connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);

  auto* layout = new QVBoxLayout(this);
  layout->addWidget(list_);
  layout->addWidget(buttons);
  resize(420, 360);
}

// The marks reach the choice only here; cancel goes through reject and leaves the choice
// untouched.
void KindChoiceDialog::accept() {
  for (int row = 0; row < list_->count(); ++row)
    choice_.SetChosen(static_cast<size_t>(row), list_->item(row)->checkState() == Qt::Checked);
  QDialog::accept();
}

void SelectKinds(const Installation& where) {
  // The check comes before the tables are read, so an installation without windows fails without
  // touching SPR_YDER.DBF.
  if (!CanShowWindows()) throw std::runtime_error("нет окна для выбора видов");
  KindChoice choice = KindChoice::Load(where);
  KindChoiceDialog dialog(choice);
  // Only an accepted window writes the settings; cancelling or closing it discards the loaded
  // choice.
  if (dialog.exec() == QDialog::Accepted) choice.Save();
}

}  // namespace payroll
