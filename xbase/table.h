// A DBF table as the payroll system's programs see it: deleted records hidden, character fields
// in program text, NTX index files chosen by path with one controlling order, an xBase filter.
// Opened shared and read-only; the only files it writes are index files it is asked to create.
#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/file_cache.h"
#include "xbase/date.h"
#include "xbase/dbf_file.h"
#include "xbase/expression.h"
#include "xbase/ntx_file.h"

namespace xbase {

class Table {
 public:
  Table();
  ~Table();
  Table(const Table&) = delete;
  Table& operator=(const Table&) = delete;

  // Opens the file and stands on its first visible record. Raises Error naming the file.
  void Open(const std::filesystem::path& path);
  void Close();  // closes the index files too and drops the filter
  bool IsOpen() const { return file_ != nullptr; }
  const std::filesystem::path& Path() const;
  // Raises Error naming the file when the file on disk is no longer the one opened (replaced or
  // rewritten since): what the run read of it and what others read now would be two tables.
  void ConfirmUnchanged() const;
  // Whether the file on disk is still the one opened; false for a closed table.
  bool UnchangedOnDisk() const;
  const Structure& Fields() const;
  uint32_t RecordCount() const;  // records in the file, deleted ones included

  // Index files. OpenIndex adds a file to the open ones (the controlling order is unchanged, or
  // becomes this one when none controls); SetOrder(n) makes the n-th open file controlling
  // (0: record order) and goes to the first record. Errors name the index file. An index file is
  // checked against the table when it first controls the order (see index_check.h), so a seek or
  // a walk never trusts a stale index.
  void OpenIndex(const std::filesystem::path& path);
  void CloseIndexes();
  void SetOrder(int order);
  int Order() const { return order_; }
  size_t IndexCount() const { return indexes_.size(); }
  // The key expression of the controlling index file; empty in record order.
  const std::string& OrderKeyExpression() const;
  // Builds an NTX file of `keyExpression` over every record (deleted ones too), ascending, and
  // opens it as the controlling order. With `unique` only the first record of each key enters.
  void CreateIndex(const std::filesystem::path& path, std::string_view keyExpression, bool unique);

  // Movement in the controlling order; deleted records and those the filter rejects are skipped.
  void First();
  void Next();
  bool Eof() const { return eof_; }
  uint32_t RecNo() const { return recNo_; }  // RecordCount() + 1 at end of file
  // Stands on that physical record as it is (an explicit address, as xBase GOTO); a number
  // outside the table gives end of file.
  void GoTo(uint32_t recNo);
  // Looks `key` (program text, encoded to the file's code page) up in the controlling index: a
  // shorter key matches every key it begins. Found: stands on the first visible match. Not found:
  // end of file. With no controlling index: false, and the position does not change.
  bool Seek(std::string_view key);

  // A non-empty expression must yield a logical value on the current record, else Error and the
  // old filter stays; then it filters every movement and the table goes to its first admitted
  // record. An empty expression removes the filter.
  void SetFilter(std::string_view expression);
  const std::string& Filter() const;
  uint32_t CountAdmitted() const;  // visible records under the filter; the position is kept
  // Deleted records are hidden unless this is switched on (for inspection tools only).
  void SetDeletedVisible(bool visible) { deletedVisible_ = visible; }

  // Fields of the current record (blank at end of file). Unknown names raise Error naming the
  // field and the file.
  bool IsDeleted() const;
  // C: trailing blanks removed, from DOS 866; other types: the stored text without padding.
  std::string Text(std::string_view field) const;
  xbase::Date DateOf(std::string_view field) const;
  int64_t Integer(std::string_view field) const;  // N rounded half away from zero; blank is 0
  double Number(std::string_view field) const;
  // N as an exact whole count of 10^-scale units (SUMMA 12.34 with scale 4 gives 123400).
  int64_t Scaled(std::string_view field, int scale) const;
  bool Logical(std::string_view field) const;
  int FieldIndex(std::string_view field) const;  // Error when the table has no such field
  RecordRef Current() const;

 private:
  struct OpenIndexFile {
    std::shared_ptr<const NtxIndex> index;
    std::filesystem::path path;
    std::vector<uint32_t> positionOfRecord;  // built when first needed: record -> key order
  };
  bool Visible(const RecordRef& record) const;
  void SettleForward();  // from the current position, on to the first visible record or EOF
  void SetEof();
  const KeyList* ControllingKeys() const;
  void ConfirmControllingIndex();
  size_t OrderPositionOf(uint32_t recNo);
  void RequireOpen(const char* operation) const;

  std::shared_ptr<const DbfFile> file_;
  std::filesystem::path path_;                      // as the caller spelled it, for its errors
  std::optional<platform::FileStamp> openedStamp_;  // the file's stamp when it was opened
  std::vector<OpenIndexFile> indexes_;
  // The lookups of the payroll programs open and close a table for every employee; what the last
  // opens read serves again while the files are unchanged.
  platform::StampedCopies<DbfFile> lastFiles_;
  platform::StampedCopies<NtxIndex> lastIndexes_;
  int order_ = 0;
  std::optional<Expression> filter_;
  std::string filterText_;
  uint32_t recNo_ = 0;
  size_t orderPos_ = 0;  // position in the controlling index's key order
  bool eof_ = true;
  bool deletedVisible_ = false;
};

}  // namespace xbase
