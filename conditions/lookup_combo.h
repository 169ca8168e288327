// A data lookup of the preparation dialog as a widget: a combo box whose drop-down lists the rows
// of a lookup in several columns and whose closed box shows one column of the chosen row.
#pragma once

#include <QComboBox>
#include <string>
#include <string_view>

#include "conditions/lookup_list.h"

class QStandardItemModel;
class QTreeView;

namespace conditions {

class LookupCombo : public QComboBox {
 public:
  // `dropDownWidth` in pixels, `rows` visible at once in the drop-down.
  LookupCombo(const char* objectName, int dropDownWidth, int rows, QWidget* parent = nullptr);

  void SetList(const LookupList& list);
  // Shows the row of the key; no row (an empty box) when no row has it.
  void ShowKey(std::string_view key);
  // The key of a row; empty for no row.
  std::string KeyAt(int row) const;
  QTreeView& DropDown() const { return *view_; }

 private:
  QStandardItemModel* rows_;
  QTreeView* view_;
};

}  // namespace conditions
