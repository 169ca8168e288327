/*
 * Opens a DBF table from its folder and file name through its before-open and after-open steps,
 * and spares repeated lookups by key a fresh opening. The after-open step's index calls note each
 * index path with its stamp. EndLookup parks a table that is still as opened. OpenForLookup takes
 * a parked table up again when it was already looked at in the current employee step, or while the
 * table file and those stamps are unchanged.
 */
#include "data/catalog_table.h"

#include <filesystem>
#include <system_error>

#include "platform/paths.h"

namespace data {
namespace {

bool ExistsOnDisk(const std::filesystem::path& path) {
  std::error_code error;
  // An error while checking counts as the file being absent, rather than throwing.
  return std::filesystem::exists(path, error);
}

}  // namespace

void CatalogTable::SetHandlers(Handler beforeOpen, Handler afterOpen) {
  beforeOpen_ = std::move(beforeOpen);
  afterOpen_ = std::move(afterOpen);
}

void CatalogTable::Open() {
  if (IsOpen()) return;
  // Closes even when IsOpen is false: a parked table is still open underneath, and its probes must
  // be cleared before the new opening notes its own.
  Close();
  if (beforeOpen_) beforeOpen_(*this);
  openedName_ = folder_ + fileName_;
  table_.Open(platform::ToNativePath(openedName_));
  try {
    if (afterOpen_) afterOpen_(*this);
  } catch (...) {
    Close();  // a table without the indexes its users rely on must not look usable
    throw;
  }
  openedOrder_ = table_.Order();
  openedIndexes_ = table_.IndexCount();
}

void CatalogTable::Close() {
  parked_ = false;
  lookedAtStep_ = 0;
  probes_.clear();
  probedOther_ = false;
  table_.Close();
}

void CatalogTable::OpenForLookup() {
  if (IsOpen()) return;
  if (parked_ && (LookedAtInThisStep() || UnchangedSinceOpened()))
    parked_ = false;
  else
    Open();
  // Records the step of this look; without a counter this is 0, so LookedAtInThisStep stays false.
  lookedAtStep_ = employeeSteps_ ? *employeeSteps_ : 0;
}

bool CatalogTable::LookedAtInThisStep() const {
  // Step 0 means no step has begun, so it never counts as already looked at.
  return employeeSteps_ && *employeeSteps_ != 0 && lookedAtStep_ == *employeeSteps_;
}

void CatalogTable::EndLookup() {
  if (!IsOpen()) return;
  const bool asOpened = !beforeOpen_ && !probedOther_ && table_.Order() == openedOrder_ &&
                        table_.IndexCount() == openedIndexes_ && table_.Filter().empty() &&
                        openedName_ == folder_ + fileName_;
  if (asOpened)
    parked_ = true;
  else
    Close();
}

bool CatalogTable::UnchangedSinceOpened() const {
  if (!table_.UnchangedOnDisk()) return false;
  for (const Probe& probe : probes_)
    if (platform::StampOf(probe.path) != probe.stamp) return false;
  return true;
}

// Every index file looked for is noted with its stamp, for OpenForLookup to tell that the
// opening would find the same files again.
void CatalogTable::OpenIndexIfPresent(const std::string& indexPath) {
  const std::filesystem::path native = platform::ToNativePath(indexPath);
  Note(native);
  if (ExistsOnDisk(native)) table_.OpenIndex(native);
}

void CatalogTable::CreateIndexIfMissing(const std::string& indexPath,
                                        std::string_view keyExpression, bool unique) {
  const std::filesystem::path native = platform::ToNativePath(indexPath);
  if (ExistsOnDisk(native)) return Note(native);
  table_.CreateIndex(native, keyExpression, unique);
  table_.CloseIndexes();
  Note(native);
}

void CatalogTable::OpenIndex(const std::string& indexPath) {
  const std::filesystem::path native = platform::ToNativePath(indexPath);
  Note(native);
  table_.OpenIndex(native);
}

void CatalogTable::Note(const std::filesystem::path& indexPath) {
  Probe probe{indexPath, platform::StampOf(indexPath)};
  // Nothing stamped at the path, yet something exists there: EndLookup will then close the table
  // outright instead of parking it.
  if (!probe.stamp && ExistsOnDisk(indexPath)) probedOther_ = true;
  probes_.push_back(std::move(probe));
}

void CatalogTable::SetFirstOrder() {
  table_.SetOrder(table_.IndexCount() > 0 ? 1 : 0);
}

}  // namespace data
