// One table of the table module: a DBF file in a folder that the module gives it, opened shared
// through its before-open and after-open steps, which choose and create its index files.
#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <utility>

#include "xbase/table.h"

namespace data {

class CatalogTable {
 public:
  using Handler = std::function<void(CatalogTable&)>;

  explicit CatalogTable(std::string fileName) : fileName_(std::move(fileName)) {}
  CatalogTable(const CatalogTable&) = delete;
  CatalogTable& operator=(const CatalogTable&) = delete;

  void SetHandlers(Handler beforeOpen, Handler afterOpen);

  const std::string& FileName() const { return fileName_; }
  // Program-side folder text ending with its separator (see platform/paths.h).
  const std::string& Folder() const { return folder_; }
  void SetFolder(std::string folder) { folder_ = std::move(folder); }

  // Opening an open table changes nothing. Otherwise runs the before-open step, opens
  // Folder() + FileName(), then the after-open step; an error of either leaves the table closed
  // and reaches the caller.
  void Open();
  void Close() { table_.Close(); }
  bool IsOpen() const { return table_.IsOpen(); }

  xbase::Table& Table() { return table_; }
  const xbase::Table& Table() const { return table_; }
  xbase::Table* operator->() { return &table_; }
  const xbase::Table* operator->() const { return &table_; }

  // Index steps of the after-open handlers; paths are program-side texts.
  // Opens the index file when it exists on disk; a missing one is skipped without a word.
  void OpenIndexIfPresent(const std::string& indexPath);
  // Builds the index file when it does not exist, then closes the indexes (creating leaves the
  // new file open).
  void CreateIndexIfMissing(const std::string& indexPath, std::string_view keyExpression,
                            bool unique);
  void OpenIndex(const std::string& indexPath);
  // The first index file opened controls the order; with none open, the physical order.
  void SetFirstOrder();

 private:
  std::string fileName_;
  std::string folder_;
  Handler beforeOpen_;
  Handler afterOpen_;
  xbase::Table table_;
};

// Closes a table when the lookup that opened it is over, also when the lookup fails.
class CloseAfterwards {
 public:
  explicit CloseAfterwards(CatalogTable& table) : table_(table) {}
  ~CloseAfterwards() { table_.Close(); }
  CloseAfterwards(const CloseAfterwards&) = delete;
  CloseAfterwards& operator=(const CloseAfterwards&) = delete;

 private:
  CatalogTable& table_;
};

}  // namespace data
