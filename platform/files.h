// Whole-file reading and safe replacement of a file's contents: the new contents go to a temporary
// file beside the old one and take its name only when complete, so a full disk or a crash never
// leaves a half-written file behind.
#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace platform {

// The file's bytes; nothing when it cannot be opened or read (missing, a folder, no permission).
std::optional<std::string> ReadWholeFile(const std::filesystem::path& path);

// What the file system says of a regular file without reading it: which file it is, its size and
// when its contents and its metadata last changed (nanoseconds since the epoch). A file replaced,
// rewritten or touched gets another stamp, unless the change falls within the same tick of the
// file system's clock as the one before.
struct FileStamp {
  uint64_t device = 0;
  uint64_t inode = 0;
  uint64_t size = 0;
  int64_t modifiedNs = 0;
  int64_t changedNs = 0;  // no ordinary program can set this one back
  bool operator==(const FileStamp&) const = default;
};

// The stamp of the regular file the path names (links followed); nothing for anything else.
std::optional<FileStamp> StampOf(const std::filesystem::path& path);

struct StampedContents {
  std::string bytes;
  std::optional<FileStamp> stamp;  // empty when the file changed while it was read
};

// The file's bytes and the stamp it kept throughout the read; nothing when it cannot be read.
std::optional<StampedContents> ReadWholeFileStamped(const std::filesystem::path& path);

// Gives the file exactly these bytes, creating it when missing. An existing file keeps its
// permissions and owner, and a symbolic link keeps pointing at the file it names. False when the
// file or its folder refuses the write (a read-only file, a missing folder, a full disk); the old
// contents are then untouched.
bool ReplaceFileContents(const std::filesystem::path& path, std::string_view bytes);

}  // namespace platform
