// The report data link over the employee table and the field answers of the company table: the
// printed forms name fields as "DModSpis.ApTSpis."SURNAME"", and the link moves the table itself,
// under the list restriction in force.
#pragma once

#include <optional>
#include <string>

#include "report_engine/data_link.h"
#include "xbase/table.h"

namespace app {

// The text of `fullName`'s field when it names a field of `tableName` ("DModSpis.ApTSpis"), read
// from the record on which `table` stands; nothing for another table or an unknown field.
std::optional<report::Value> TableFieldValue(const xbase::Table& table,
                                             const std::string& tableName,
                                             const std::string& fullName);

class TableDataLink : public report::DataLink {
 public:
  TableDataLink(xbase::Table& table, std::string tableName)
      : table_(table), tableName_(std::move(tableName)) {}

  void First() override { table_.First(); }
  void Next() override { table_.Next(); }
  bool Eof() const override { return table_.Eof(); }
  std::optional<report::Value> FieldValue(const std::string& name) const override {
    return TableFieldValue(table_, tableName_, name);
  }

 private:
  xbase::Table& table_;
  std::string tableName_;
};

}  // namespace app
