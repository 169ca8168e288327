/*
 * Checks that an NTX index agrees with its table before it is used. The index's key expression is
 * compiled against the table's fields, and each entry's key is recomputed from its record and
 * compared byte for byte. The entries must also be in order, and an index meant to cover every
 * record must not list a record twice. Pairs of index and table bytes that passed are remembered
 * in a process-wide, mutex-guarded list of weak references, so a repeated call with the same
 * loaded versions skips the scan. Any disagreement throws an Error saying the index must be
 * rebuilt.
 */
#include "xbase/index_check.h"

#include <deque>
#include <mutex>
#include <string>
#include <vector>

#include "platform/codepage.h"
#include "xbase/error.h"
#include "xbase/expression.h"
#include "xbase/index_key.h"

namespace xbase {
namespace {

[[noreturn]] void Mismatch(const std::filesystem::path& indexPath,
                           const std::filesystem::path& tablePath, const std::string& why) {
  throw Error("Индекс " + indexPath.string() + " не соответствует таблице " + tablePath.string() +
              ", его нужно перестроить: " + why);
}

std::string Shown(std::string_view key) {
  return "\"" + platform::Cp866ToUtf8(key) + "\"";
}

Expression CompiledKey(const NtxIndex& index, const std::filesystem::path& indexPath,
                       const DbfFile& table, const std::filesystem::path& tablePath) {
  try {
    // A key that does not compile against these fields is reported as a mismatch, with the
    // compiler's message added.
    return Expression::Compile(index.Header().expression, table.Fields());
  } catch (const Error& error) {
    Mismatch(
        indexPath, tablePath,
        "его ключ \"" + index.Header().expression + "\" не вычисляется (" + error.what() + ")");
  }
}

// The pairs of an index file's version and a table file's version found to match, held weakly so
// that a version gone from memory is never mistaken for a new one at the same address.
class ConfirmedPairs {
 public:
  bool Holds(const std::shared_ptr<const NtxIndex>& index,
             const std::shared_ptr<const std::string>& rows) {
    const std::lock_guard<std::mutex> lock(mutex_);
    for (const Pair& pair : pairs_)
      if (Same(pair.index, index) && Same(pair.rows, rows)) return true;
    return false;
  }
  void Add(const std::shared_ptr<const NtxIndex>& index,
           const std::shared_ptr<const std::string>& rows) {
    const std::lock_guard<std::mutex> lock(mutex_);
    // Works as a queue: past 32 entries the oldest pair is forgotten, which only costs a rescan
    // the next time that pair is checked.
    constexpr size_t kRemembered = 32;  // the run's few tables and indexes, and older versions
    if (pairs_.size() >= kRemembered) pairs_.pop_front();
    pairs_.push_back({index, rows});
  }

 private:
  struct Pair {
    std::weak_ptr<const NtxIndex> index;
    std::weak_ptr<const std::string> rows;
  };
  template <class T>
  static bool Same(const std::weak_ptr<const T>& held, const std::shared_ptr<const T>& now) {
    // The two owner_before tests are both false only for the same control block. The expired test
    // keeps a freed version from matching a new object that happens to live at the same address.
    return !held.expired() && !held.owner_before(now) && !now.owner_before(held);
  }

  std::mutex mutex_;
  std::deque<Pair> pairs_;
};

ConfirmedPairs& Confirmed() {
  static ConfirmedPairs pairs;
  return pairs;
}

void CheckEveryKey(const NtxIndex& index, const std::filesystem::path& indexPath,
                   const DbfFile& table, const std::filesystem::path& tablePath);

}  // namespace

void ConfirmIndexMatchesTable(const std::shared_ptr<const NtxIndex>& index,
                              const std::filesystem::path& indexPath, const DbfFile& table,
                              const std::filesystem::path& tablePath) {
  // Holds and Add lock separately, so two threads may both scan the same pair and both add it. The
  // pair is added only after the scan returns without throwing.
  if (Confirmed().Holds(index, table.Bytes())) return;
  CheckEveryKey(*index, indexPath, table, tablePath);
  Confirmed().Add(index, table.Bytes());
}

namespace {

void CheckEveryKey(const NtxIndex& index, const std::filesystem::path& indexPath,
                   const DbfFile& table, const std::filesystem::path& tablePath) {
  const NtxHeader& header = index.Header();
  const KeyList& keys = index.Keys();
  const Expression key = CompiledKey(index, indexPath, table, tablePath);
  const KeyShape shape{header.keySize, header.keyDecimals};
  // A unique or conditional index may leave records out, so repeats are tracked only when every
  // record should appear. seen has RecordCount + 1 slots so that record numbers up to RecordCount
  // index it directly.
  const bool everyRecord = !header.unique && !header.hasCondition;
  std::vector<bool> seen(everyRecord ? table.RecordCount() + 1 : 0);
  for (size_t i = 0; i < keys.Size(); ++i) {
    const uint32_t recNo = keys.RecNo(i);
    // The key is rebuilt with the header's key size and decimals, so it has the same shape as the
    // stored key bytes.
    const std::string expected = KeyBytes(key.Evaluate(table.Record(recNo)), shape);
    if (keys.Key(i) != expected)
      Mismatch(indexPath, tablePath,
               "запись " + std::to_string(recNo) + " стоит в нём под ключом " + Shown(keys.Key(i)) +
                   ", а её ключ " + Shown(expected));
    if (i > 0) {
      const std::string_view before = keys.Key(i - 1), current = keys.Key(i);
      // A descending index requires each key to be no greater than the one before it. Equal
      // neighbours are accepted in both directions.
      if (header.descending ? before < current : current < before)
        Mismatch(indexPath, tablePath,
                 "ключи стоят не по порядку у записи " + std::to_string(recNo));
    }
    if (everyRecord && recNo < seen.size()) {
      // A record number met a second time means the index lists that record twice.
      if (seen[recNo])
        Mismatch(indexPath, tablePath, "запись " + std::to_string(recNo) + " стоит в нём дважды");
      seen[recNo] = true;
    }
  }
}

}  // namespace

}  // namespace xbase
