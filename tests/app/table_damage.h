// What happens to a payroll installation in the field, done to a test's copy: a field edited by a
// DOS editor, records reordered behind the indexes' back, indexes rebuilt as the payroll system
// keeps them up to date.
#pragma once

#include <filesystem>
#include <string>
#include <string_view>

#include "platform/codepage.h"
#include "support/temp_dir.h"
#include "xbase/binary.h"
#include "xbase/ntx_file.h"
#include "xbase/table.h"

namespace apptest {

namespace fs = std::filesystem;

// Where a record of the table lies in its bytes, and how long it is.
struct RecordPlace {
  size_t at = 0;
  size_t length = 0;
};

inline RecordPlace PlaceOf(const std::string& bytes, uint32_t recNo) {
  const size_t header = xbase::ReadU16(bytes, 8), length = xbase::ReadU16(bytes, 10);
  return {header + (recNo - 1) * length, length};
}

// Writes `value` (program text, DOS 866 on disk, padded with blanks) into a character field of a
// record, in place; every other byte stays.
inline void PatchField(const fs::path& table, uint32_t recNo, std::string_view field,
                       std::string_view value) {
  xbase::Table t;
  t.Open(table);
  const xbase::FieldDef def = t.Fields().Fields()[t.FieldIndex(field)];
  t.Close();
  std::string bytes = testsupport::ReadFile(table);
  std::string stored = platform::Utf8ToCp866(value);
  stored.resize(def.length, ' ');
  bytes.replace(PlaceOf(bytes, recNo).at + def.offset, def.length, stored);
  testsupport::WriteFile(table, bytes);
}

// Two records change places, as a sort or a pack behind the index files' back would leave them.
inline void SwapRecords(const fs::path& table, uint32_t a, uint32_t b) {
  std::string bytes = testsupport::ReadFile(table);
  const RecordPlace first = PlaceOf(bytes, a), second = PlaceOf(bytes, b);
  const std::string saved = bytes.substr(first.at, first.length);
  bytes.replace(first.at, first.length, bytes.substr(second.at, second.length));
  bytes.replace(second.at, second.length, saved);
  testsupport::WriteFile(table, bytes);
}

// The index file built again from its table with the key it holds, as the payroll system keeps
// its indexes up to date after an edit.
inline void Reindex(const fs::path& table, const fs::path& index) {
  const std::shared_ptr<const xbase::NtxIndex> old = xbase::NtxIndex::Load(index);
  const std::string key = old->Header().expression;
  const bool unique = old->Header().unique;
  fs::remove(index);
  xbase::Table t;
  t.Open(table);
  t.CreateIndex(index, key, unique);
}

}  // namespace apptest
