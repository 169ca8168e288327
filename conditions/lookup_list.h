// The rows a lookup of the preparation dialog offers: each record's key and the texts of its list
// fields, read from the table in its controlling order, so that a drop-down shows several columns.
#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "xbase/table.h"

namespace conditions {

struct LookupRow {
  std::string key;
  std::vector<std::string> columns;  // one text per list field
};

struct LookupList {
  std::vector<std::string> fields;  // the list fields, the drop-down's columns
  size_t shownColumn = 0;           // the column whose text the closed lookup shows
  std::vector<LookupRow> rows;

  // The first row with the key; nullptr when none has it.
  const LookupRow* Find(std::string_view key) const;
  // The text the closed lookup shows for a key: empty when no row has it.
  std::string ShownText(std::string_view key) const;
};

// The key of the record on which a table stands.
using KeyOf = std::function<std::string(const xbase::Table& table)>;
KeyOf FieldKey(std::string field);
// The physical record number in decimal, for a lookup that must tell apart records of equal texts.
KeyOf RecordNumberKey();

// The rows of an open table's visible records; none for a closed table. A list field the table
// lacks gives empty texts. The table stands where it stood before.
LookupList ReadLookupList(xbase::Table& table, const KeyOf& keyOf, std::vector<std::string> fields,
                          size_t shownColumn);

}  // namespace conditions
