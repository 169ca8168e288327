#include "data/catalog_table.h"

#include <filesystem>
#include <system_error>

#include "platform/paths.h"

namespace data {
namespace {

bool ExistsOnDisk(const std::filesystem::path& path) {
  std::error_code error;
  return std::filesystem::exists(path, error);
}

}  // namespace

void CatalogTable::SetHandlers(Handler beforeOpen, Handler afterOpen) {
  beforeOpen_ = std::move(beforeOpen);
  afterOpen_ = std::move(afterOpen);
}

void CatalogTable::Open() {
  if (IsOpen()) return;
  if (beforeOpen_) beforeOpen_(*this);
  table_.Open(platform::ToNativePath(folder_ + fileName_));
  try {
    if (afterOpen_) afterOpen_(*this);
  } catch (...) {
    table_.Close();  // a table without the indexes its users rely on must not look usable
    throw;
  }
}

void CatalogTable::OpenIndexIfPresent(const std::string& indexPath) {
  const std::filesystem::path native = platform::ToNativePath(indexPath);
  if (ExistsOnDisk(native)) table_.OpenIndex(native);
}

void CatalogTable::CreateIndexIfMissing(const std::string& indexPath,
                                        std::string_view keyExpression, bool unique) {
  const std::filesystem::path native = platform::ToNativePath(indexPath);
  if (ExistsOnDisk(native)) return;
  table_.CreateIndex(native, keyExpression, unique);
  table_.CloseIndexes();
}

void CatalogTable::OpenIndex(const std::string& indexPath) {
  table_.OpenIndex(platform::ToNativePath(indexPath));
}

void CatalogTable::SetFirstOrder() {
  table_.SetOrder(table_.IndexCount() > 0 ? 1 : 0);
}

}  // namespace data
