#include "conditions/lookup_list.h"

#include <utility>

namespace conditions {
namespace {

// Puts a table back on the record it stood on, end of file included, when a walk is over.
class KeepPosition {
 public:
  explicit KeepPosition(xbase::Table& table) : table_(table), recNo_(table.RecNo()) {}
  ~KeepPosition() { table_.GoTo(recNo_); }
  KeepPosition(const KeepPosition&) = delete;
  KeepPosition& operator=(const KeepPosition&) = delete;

 private:
  xbase::Table& table_;
  uint32_t recNo_;
};

}  // namespace

const LookupRow* LookupList::Find(std::string_view key) const {
  for (const LookupRow& row : rows) {
    if (row.key == key) return &row;
  }
  return nullptr;
}

std::string LookupList::ShownText(std::string_view key) const {
  const LookupRow* row = Find(key);
  if (row == nullptr || shownColumn >= row->columns.size()) return {};
  return row->columns[shownColumn];
}

KeyOf FieldKey(std::string field) {
  return [field = std::move(field)](const xbase::Table& table) { return table.Text(field); };
}

KeyOf RecordNumberKey() {
  return [](const xbase::Table& table) { return std::to_string(table.RecNo()); };
}

LookupList ReadLookupList(xbase::Table& table, const KeyOf& keyOf, std::vector<std::string> fields,
                          size_t shownColumn) {
  LookupList list{std::move(fields), shownColumn, {}};
  if (!table.IsOpen()) return list;
  // A list field that the table lacks shows as an empty column: the lookup only displays it.
  std::vector<bool> present;
  for (const std::string& field : list.fields) present.push_back(table.Fields().Find(field) >= 0);
  KeepPosition keep(table);
  for (table.First(); !table.Eof(); table.Next()) {
    LookupRow row{keyOf(table), {}};
    for (size_t i = 0; i < list.fields.size(); ++i)
      row.columns.push_back(present[i] ? table.Text(list.fields[i]) : std::string());
    list.rows.push_back(std::move(row));
  }
  return list;
}

}  // namespace conditions
