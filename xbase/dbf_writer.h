// Creates DBF tables in the payroll system's own form (dBASE III, text in DOS 866). For tests and
// the demo installation only: the module itself never writes a record.
#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>
#include <utility>
#include <variant>
#include <vector>

#include "xbase/date.h"
#include "xbase/structure.h"

namespace xbase {

struct FieldDescriptor {
  std::string name;
  char type = 'C';  // C, N, D or L
  int length = 0;   // ignored for D (8) and L (1)
  int decimals = 0;
};

// A field's value: text (program text for C, the number as written for N), a number, a date or
// a logical. A field not given stays blank.
using Cell = std::variant<std::string, double, xbase::Date, bool>;

class DbfWriter {
 public:
  // Raises Error for an impossible layout (no fields, a bad name, type or width).
  DbfWriter(std::filesystem::path path, const std::vector<FieldDescriptor>& fields);

  // Appends one record; raises Error naming the field for an unknown name or a value that does
  // not fit its field. Returns the record number.
  uint32_t Append(const std::vector<std::pair<std::string, Cell>>& values);
  void MarkDeleted(uint32_t recNo);
  uint32_t RecordCount() const { return count_; }

  // Writes the whole file (header, records, end mark) in one piece.
  void Save() const;

 private:
  void Put(std::string& record, const FieldDef& field, const Cell& value) const;

  std::filesystem::path path_;
  Structure structure_;
  std::string records_;
  uint32_t count_ = 0;
};

}  // namespace xbase
