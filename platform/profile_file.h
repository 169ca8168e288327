// Windows profile (INI) files, which the payroll system's own programs read and write too: sections
// in square brackets, key=value lines, windows-1251 on disk (or as an editor saved the file: UTF-8,
// a byte-order mark, lone CR line ends) and UTF-8 in the program.
#pragma once

#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>

#include "platform/file_cache.h"

namespace platform {

// One profile file, named by its full program-side path (see paths.h). Every call reads or writes
// the file itself (an unchanged file is kept in memory), so a value written, by this program or
// another, is what the next read sees; only while a ProfileFileHold lives is a file already read
// served as it was read (see below). One object serves one thread at a time.
//
// Reading: section and key names are compared without regard to letter case (Latin and Cyrillic);
// only the first section of a name is looked at, and in it the first line of the key; lines whose
// first non-blank character is ";" are comments. The value loses the blanks and tabs around it and
// then one pair of enclosing double or single quotes. A missing file, section or key gives the
// caller's default; a file that cannot be read, or whose bytes are no text, raises IoError naming
// it.
//
// Writing: "key=value" replaces the key's line, or follows the last setting of its section, or goes
// into a new section at the end of the file; every other line of the file stays as it was, new
// lines end the way the file's lines end (CR LF in a new file), and the file keeps its encoding
// (windows-1251 in a new file). A line break or another control character (a tab aside) cannot be
// kept in a profile line and is written as a blank. The file is replaced as a whole through a
// temporary file in its folder, so a failed write leaves the old file intact; its permissions are
// kept, and a symbolic link of its name is replaced, never written through. A refused write raises
// IoError "Unable to write to " followed by the file's name.
class ProfileFile {
 public:
  explicit ProfileFile(std::string fileName);

  const std::string& FileName() const { return fileName_; }

  std::string ReadString(std::string_view section, std::string_view key,
                         std::string_view defaultValue) const;
  // The optional sign and the decimal digits that begin the value ("12abc" gives 12); a value that
  // does not begin with a digit, or lies outside the range of int, gives the default.
  int ReadInteger(std::string_view section, std::string_view key, int defaultValue) const;
  // A flag is an integer: true for anything but 0 ("1" and "0" as written by WriteBool).
  bool ReadBool(std::string_view section, std::string_view key, bool defaultValue) const;

  void WriteString(std::string_view section, std::string_view key, std::string_view value);
  void WriteInteger(std::string_view section, std::string_view key, int value);
  void WriteBool(std::string_view section, std::string_view key, bool value);

 private:
  struct Index;
  // The file's settings as last read, while its stamp stays the same; nothing when unreadable.
  std::shared_ptr<const Index> Current() const;

  std::shared_ptr<const Index> ReadFromDisk() const;

  std::string fileName_;
  std::filesystem::path spelled_;  // the name as given, for the look at its stamp
  std::string heldName_;           // the name without regard to letter case, for a hold
  mutable StampedCopies<Index> lastRead_;
  // The values read from the file as last read, by section and key as the caller spelled them:
  // the same settings are read for every employee.
  mutable std::shared_ptr<const Index> valuesOf_;
  mutable std::unordered_map<std::string, std::optional<std::string>> values_;
};

// A run's hold on the profile files. A run is made under the conditions confirmed at its start:
// while a hold lives, a file that a ProfileFile of this process has read is served as it was then
// read, with no look at the disk, so that another program changing a settings file half-way
// through cannot give a run half under one month and half under another, and reading the same
// settings for every employee costs no system call. A write through any ProfileFile drops what is
// held, so the run sees its own writes (the next read reads the file again and holds it anew).
// Holds nest; when the last one ends, every call reads the file again. Safe from any thread.
class ProfileFileHold {
 public:
  ProfileFileHold();
  ~ProfileFileHold();
  ProfileFileHold(const ProfileFileHold&) = delete;
  ProfileFileHold& operator=(const ProfileFileHold&) = delete;
};

}  // namespace platform
