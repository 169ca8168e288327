// One table of the table module: a DBF file in a folder that the module gives it, opened shared
// through its before-open and after-open steps, which choose and create its index files.
#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/files.h"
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
  void Close();
  bool IsOpen() const { return table_.IsOpen() && !parked_; }

  // A lookup by key opens the table, seeks and closes it again, once or more for every employee.
  // OpenForLookup is Open, except that a table put aside by EndLookup is taken up again as it was
  // opened when its file and every index file its opening looked for are unchanged on disk (the
  // table's stamps), instead of being opened anew. EndLookup closes the table as far as IsOpen
  // and Open are concerned; a table whose opening runs a before-open step, or whose order or
  // filter a user changed, is closed outright.
  void OpenForLookup();
  void EndLookup();
  // The employee steps of the passes over the employees (see TDModSpis::BeginEmployee): within
  // one step the stamps are looked at by the first lookup only, so each employee costs one look
  // at the table's files however many fields are looked up. Without steps (a null counter, or
  // none begun yet) every lookup looks.
  void CountStepsBy(const uint64_t* employeeSteps) { employeeSteps_ = employeeSteps; }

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
  // An index file the opening looked for, as it was then (no stamp: it was not a file).
  struct Probe {
    std::filesystem::path path;
    std::optional<platform::FileStamp> stamp;
  };
  bool UnchangedSinceOpened() const;
  bool LookedAtInThisStep() const;
  void Note(const std::filesystem::path& indexPath);

  std::string fileName_;
  std::string folder_;
  Handler beforeOpen_;
  Handler afterOpen_;
  xbase::Table table_;
  bool parked_ = false;     // put aside by EndLookup, still open underneath
  std::string openedName_;  // the folder and file name the table was opened by
  std::vector<Probe> probes_;
  bool probedOther_ = false;  // something not a file where an index was looked for
  int openedOrder_ = 0;
  size_t openedIndexes_ = 0;
  const uint64_t* employeeSteps_ = nullptr;
  uint64_t lookedAtStep_ = 0;  // the employee step of the last look at the stamps; 0 for none
};

// Closes a table when the lookup that opened it is over, also when the lookup fails; a lookup by
// key that opened it with OpenForLookup ends with EndLookup instead.
class CloseAfterwards {
 public:
  explicit CloseAfterwards(CatalogTable& table,
                           void (CatalogTable::*close)() = &CatalogTable::Close)
      : table_(table), close_(close) {}
  ~CloseAfterwards() { (table_.*close_)(); }
  CloseAfterwards(const CloseAfterwards&) = delete;
  CloseAfterwards& operator=(const CloseAfterwards&) = delete;

 private:
  CatalogTable& table_;
  void (CatalogTable::*close_)();
};

}  // namespace data
