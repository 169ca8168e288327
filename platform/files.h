// Whole-file reading and safe replacement of a file's contents: the new contents go to a temporary
// file beside the old one and take its name only when complete, so a full disk or a crash never
// leaves a half-written file behind. A symbolic link in the way is replaced, never written through,
// and a file of another kind is never replaced.
#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <system_error>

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
// permissions and owner; a symbolic link of that name is replaced by the new file, and the file it
// named stays as it was. False when the file or its folder refuses the write (a read-only file, a
// missing folder, a full disk) or something other than a file stands there (a folder); the old
// contents are then untouched and errno tells why.
bool ReplaceFileContents(const std::filesystem::path& path, std::string_view bytes);

// The kind of file a writer makes, known by the first bytes of a file of it, so that a slip of the
// name (a table given as the place of a printed form) never destroys another kind of file.
struct FileKind {
  const char* description;  // for messages: "PDF-документ"
  bool (*matches)(std::string_view firstBytes);
};

// How many first bytes of a file a FileKind looks at, at most.
inline constexpr size_t kKindProbeBytes = 512;

// Whether a regular file that is neither empty nor of this kind stands at `path` (a link is not
// looked through): the one thing a writer of this kind must never replace.
bool HoldsAnotherKind(const std::filesystem::path& path, const FileKind& kind);

// Raises IoError naming the file unless a file of this kind may be written at `path`: nothing
// stands there, or a symbolic link (it would be replaced, never followed), or a regular file that
// is empty or of this kind, and the folder exists. Changes nothing.
void CheckReplaceable(const std::filesystem::path& path, const FileKind& kind);

// CheckReplaceable, then ReplaceFileContents; IoError "Unable to write to " and the file's name
// when the write fails.
void WriteFileOfKind(const std::filesystem::path& path, std::string_view bytes,
                     const FileKind& kind);

// A new version of a file written piece by piece under a temporary name in the target's folder: it
// takes the target's name (replacing a link of that name, never following it) only when Commit
// succeeds, and a writer destroyed before that leaves nothing behind. Errors raise IoError
// "Unable to write to " and the target's name, or "Unable to read " and a source's name.
class NewFileVersion {
 public:
  // `shownName`: how messages name the target (the program's own spelling); its path by default.
  explicit NewFileVersion(std::filesystem::path target, std::string shownName = {});
  ~NewFileVersion();
  NewFileVersion(const NewFileVersion&) = delete;
  NewFileVersion& operator=(const NewFileVersion&) = delete;

  void Append(std::string_view bytes);
  // Appends every byte the source holds when the call begins; the source may be the target.
  void AppendContentsOf(const std::filesystem::path& source, const std::string& shownName = {});
  // `durable`: on the disk before it takes the name, for what must survive a power cut.
  void Commit(bool durable);
  const std::filesystem::path& Target() const { return target_; }

 private:
  class Temporary;
  void Flush();
  [[noreturn]] void Fail() const;

  std::filesystem::path target_;
  std::string shownName_;
  std::unique_ptr<Temporary> temporary_;
  std::string buffer_;
};

// Removes the file of that name, clearing a read-only mark first so that a file left read-only
// goes too, or the symbolic link of that name (never what it names). True when nothing of that
// name is left.
bool RemoveFile(const std::filesystem::path& path);

// Creates the folder (its parent must exist); false with the reason in `error` when it was not
// created, as when something of that name exists.
bool CreateFolder(const std::filesystem::path& path, std::error_code& error);

// Creates the folder and every missing one above it; std::filesystem::filesystem_error when one
// cannot be created.
void CreateFolders(const std::filesystem::path& path);

// Removes what writers killed half-way left beside `target` under their temporary names. Only for
// a caller that holds the folder's lock, so that no live writer loses its file.
void RemoveLeftoverTemporaries(const std::filesystem::path& target);

}  // namespace platform
