// A DBF table (dBASE III, as the payroll system writes it) read whole into memory, with its
// header checked against the file's size so that a damaged file is refused by name.
#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>

#include "platform/file_cache.h"
#include "xbase/structure.h"

namespace xbase {

class DbfFile {
 public:
  // Reads the file shared and read-only; a reopen of an unchanged file shares what was read and
  // checked before. Raises Error naming the file when it is missing, unreadable, not a dBASE III
  // table, or its header disagrees with its fields or its size.
  static std::shared_ptr<const DbfFile> Load(const std::filesystem::path& path);
  // The same checks for a reader that takes what it needs in one pass: nothing of the file is
  // kept once the caller lets go of it (a whole table held for nobody is memory lost to the run).
  static std::shared_ptr<const DbfFile> ReadOnce(const std::filesystem::path& path);

  const std::filesystem::path& Path() const { return path_; }
  const Structure& Fields() const { return structure_; }
  // The file's bytes, shared by every open of the unchanged file: what identifies its version.
  const std::shared_ptr<const std::string>& Bytes() const { return storage_; }
  uint32_t RecordCount() const { return recordCount_; }

  // recNo counts from 1; anything outside 1..RecordCount() gives the blank phantom record.
  RecordRef Record(uint32_t recNo) const;
  RecordRef BlankRecord() const { return {&structure_, blank_, recordCount_ + 1}; }

 private:
  DbfFile() = default;
  static platform::FileCache::Parsed Parsed(const std::filesystem::path& path, std::string bytes);
  void Parse();
  void CheckHeaderEnd(size_t endMark) const;
  void CheckDeletionMarks() const;
  [[noreturn]] void Fail(const std::string& what) const;

  std::filesystem::path path_;
  std::shared_ptr<const std::string> storage_;  // shared by every open of the unchanged file
  std::string_view bytes_;
  std::string blank_;
  Structure structure_;
  uint32_t recordCount_ = 0;
  uint32_t headerLength_ = 0;
};

// Reads a whole file into memory; Error naming the file when it cannot.
std::string ReadWholeFile(const std::filesystem::path& path);

// The file in the form `parse` makes of it, through the process's file cache; a file the cache
// cannot serve is read directly, so that its error names it as ever.
template <class T>
std::shared_ptr<const T> LoadCached(const std::filesystem::path& path, platform::FileForm form,
                                    const platform::FileCache::Parser& parse) {
  if (auto held = platform::FileCache::Process().Load<T>(path, form, parse)) return held;
  return std::static_pointer_cast<const T>(parse(ReadWholeFile(path)).value);
}

// Gives the file exactly these bytes, all or nothing (a temporary file renamed into place), so
// that a full disk never leaves a truncated file. Error naming the file when it cannot.
void WriteWholeFile(const std::filesystem::path& path, std::string_view bytes);

}  // namespace xbase
