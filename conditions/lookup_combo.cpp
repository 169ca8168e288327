/*
 * Fills a multi-column lookup combo. Each lookup row becomes a model row whose first item carries
 * the row's key under a private role. The drop-down tree shows every column, and the closed box
 * shows the chosen row's shownColumn. SetList fills the model, and ShowKey and KeyAt translate
 * between keys and row indexes; filling and selecting run with the combo's signals blocked.
 */
#include "conditions/lookup_combo.h"

#include <QHeaderView>
#include <QStandardItemModel>
#include <QTreeView>

namespace conditions {
namespace {

constexpr int kKeyRole = Qt::UserRole + 1;

QString Q(const std::string& text) {
  return QString::fromStdString(text);
}

}  // namespace

LookupCombo::LookupCombo(const char* objectName, int dropDownWidth, int rows, QWidget* parent)
    : QComboBox(parent), rows_(new QStandardItemModel(this)), view_(new QTreeView) {
  setObjectName(objectName);
  setModel(rows_);
  view_->setRootIsDecorated(false);
  view_->setHeaderHidden(true);
  view_->setAllColumnsShowFocus(true);
  view_->setMinimumWidth(dropDownWidth);
  setView(view_);
  setMaxVisibleItems(rows);
  setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
  setMinimumContentsLength(8);
}

void LookupCombo::SetList(const LookupList& list) {
  const QSignalBlocker quiet(this);
  rows_->clear();
  rows_->setColumnCount(static_cast<int>(list.fields.size()));
  for (const LookupRow& row : list.rows) {
    QList<QStandardItem*> items;
    for (const std::string& column : row.columns) items.append(new QStandardItem(Q(column)));
    // A row without columns still gets one item, so the key has an item to sit on and the row
    // still counts.
    if (items.isEmpty()) items.append(new QStandardItem);
    items.front()->setData(Q(row.key), kKeyRole);
    rows_->appendRow(items);
  }
  setModelColumn(static_cast<int>(list.shownColumn));
  for (int column = 0; column < rows_->columnCount(); ++column)
    view_->resizeColumnToContents(column);
  // No row is chosen after filling; ShowKey picks one.
  setCurrentIndex(-1);
}

void LookupCombo::ShowKey(std::string_view key) {
  const QSignalBlocker quiet(this);
  const QString wanted = QString::fromUtf8(key.data(), static_cast<qsizetype>(key.size()));
  for (int row = 0; row < rows_->rowCount(); ++row) {
    if (rows_->item(row, 0)->data(kKeyRole).toString() == wanted) {
      setCurrentIndex(row);
      return;
    }
  }
  // An unknown or empty key leaves the box empty rather than on the previous row.
  setCurrentIndex(-1);
}

std::string LookupCombo::KeyAt(int row) const {
  if (row < 0 || row >= rows_->rowCount()) return {};
  return rows_->item(row, 0)->data(kKeyRole).toString().toStdString();
}

}  // namespace conditions
