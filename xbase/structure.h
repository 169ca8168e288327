// The field layout of a DBF table and a view of one record's bytes: what the expression
// evaluator and the index builder see of a table.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace xbase {

enum class FieldType : char {
  Character = 'C',
  Numeric = 'N',
  Date = 'D',
  Logical = 'L',
  Memo = 'M',
};

struct FieldDef {
  std::string name;  // as stored: upper-case ASCII, at most 10 characters
  FieldType type = FieldType::Character;
  int offset = 0;  // within the record, the deletion byte at offset 0 included
  int length = 0;
  int decimals = 0;
};

class Structure {
 public:
  Structure() = default;
  explicit Structure(std::vector<FieldDef> fields);

  const std::vector<FieldDef>& Fields() const { return fields_; }
  int RecordLength() const { return recordLength_; }  // the deletion byte included
  // Index of the field with that name in any letter case, or -1.
  int Find(std::string_view name) const;

 private:
  int FindLongName(std::string_view name) const;

  std::vector<FieldDef> fields_;
  int recordLength_ = 1;
  std::vector<std::pair<std::string, int>>
      byName_;  // upper-case names in order, equal ones by index
};

// One record as stored: the deletion byte, then the fields. A record past the end of the table
// is all blanks, as xBase engines show the "phantom" record at end of file.
struct RecordRef {
  const Structure* structure = nullptr;
  std::string_view bytes;
  uint32_t recNo = 0;

  bool Deleted() const { return !bytes.empty() && bytes[0] == '*'; }
  std::string_view Raw(int field) const {
    const FieldDef& f = structure->Fields()[field];
    return bytes.substr(f.offset, f.length);
  }
};

}  // namespace xbase
