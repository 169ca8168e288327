#include "xbase/index_check.h"

#include <string>
#include <vector>

#include "platform/codepage.h"
#include "xbase/error.h"
#include "xbase/expression.h"
#include "xbase/index_key.h"

namespace xbase {
namespace {

[[noreturn]] void Mismatch(const std::filesystem::path& indexPath, const DbfFile& table,
                           const std::string& why) {
  throw Error("Индекс " + indexPath.string() + " не соответствует таблице " +
              table.Path().string() + ", его нужно перестроить: " + why);
}

std::string Shown(std::string_view key) {
  return "\"" + platform::Cp866ToUtf8(key) + "\"";
}

Expression CompiledKey(const NtxIndex& index, const std::filesystem::path& indexPath,
                       const DbfFile& table) {
  try {
    return Expression::Compile(index.Header().expression, table.Fields());
  } catch (const Error& error) {
    Mismatch(
        indexPath, table,
        "его ключ \"" + index.Header().expression + "\" не вычисляется (" + error.what() + ")");
  }
}

}  // namespace

void ConfirmIndexMatchesTable(const NtxIndex& index, const std::filesystem::path& indexPath,
                              const DbfFile& table) {
  const NtxHeader& header = index.Header();
  const KeyList& keys = index.Keys();
  const Expression key = CompiledKey(index, indexPath, table);
  const KeyShape shape{header.keySize, header.keyDecimals};
  const bool everyRecord = !header.unique && !header.hasCondition;
  std::vector<bool> seen(everyRecord ? table.RecordCount() + 1 : 0);
  for (size_t i = 0; i < keys.Size(); ++i) {
    const uint32_t recNo = keys.RecNo(i);
    const std::string expected = KeyBytes(key.Evaluate(table.Record(recNo)), shape);
    if (keys.Key(i) != expected)
      Mismatch(indexPath, table,
               "запись " + std::to_string(recNo) + " стоит в нём под ключом " + Shown(keys.Key(i)) +
                   ", а её ключ " + Shown(expected));
    if (i > 0) {
      const std::string_view before = keys.Key(i - 1), current = keys.Key(i);
      if (header.descending ? before < current : current < before)
        Mismatch(indexPath, table, "ключи стоят не по порядку у записи " + std::to_string(recNo));
    }
    if (everyRecord && recNo < seen.size()) {
      if (seen[recNo])
        Mismatch(indexPath, table, "запись " + std::to_string(recNo) + " стоит в нём дважды");
      seen[recNo] = true;
    }
  }
}

}  // namespace xbase
