/*
 * Reads files whole, with a stamp only when the file did not change during the read. It writes
 * files by filling a hidden temporary beside the target and renaming it over the target, so
 * readers see either the old contents or the new ones. ReplaceFileContents writes one buffer;
 * WriteFileOfKind does the same after refusing to replace a file of another kind. NewFileVersion
 * streams a larger file through a buffer and commits it with the same rename. The temporary is
 * unlinked unless the rename happened, so a failure or an exception leaves the target as it was.
 */
#include "platform/files.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <system_error>

#include "platform/fault_seam.h"
#include "platform/io_error.h"

namespace fs = std::filesystem;

namespace platform {
namespace {

constexpr size_t kBufferBytes = 1 << 16;

class Descriptor {
 public:
  explicit Descriptor(int fd) : fd_(fd) {}
  Descriptor(const Descriptor&) = delete;
  Descriptor& operator=(const Descriptor&) = delete;
  ~Descriptor() { Close(); }

  int Get() const { return fd_; }
  // Calling Close twice is harmless: the descriptor is forgotten after the first close, whose
  // result is the one reported.
  bool Close() {
    if (fd_ < 0) return true;
    int result = ::close(fd_);
    fd_ = -1;
    return result == 0;
  }

 private:
  int fd_;
};

// A temporary file that is removed unless it was renamed into place.
class TemporaryFile {
 public:
  explicit TemporaryFile(std::string pattern)
      : name_(std::move(pattern)), fd_(::mkstemp(name_.data())), pending_(fd_.Get() >= 0) {}
  TemporaryFile(const TemporaryFile&) = delete;
  TemporaryFile& operator=(const TemporaryFile&) = delete;
  ~TemporaryFile() {
    fd_.Close();
    if (pending_) ::unlink(name_.c_str());
  }

  bool Opened() const { return fd_.Get() >= 0; }
  int Fd() const { return fd_.Get(); }
  bool CloseAndRenameTo(const fs::path& target) {
    // Closing first lets an error reported at close count as a failed write. On any failure
    // pending_ stays true, so the destructor removes the temporary.
    if (!fd_.Close()) return false;
    if (WriteRefused(target)) {
      errno = ENOSPC;
      return false;
    }
    if (::rename(name_.c_str(), target.c_str()) != 0) return false;
    pending_ = false;
    return true;
  }

 private:
  std::string name_;
  Descriptor fd_;
  bool pending_;  // the file exists under its temporary name
};

bool WriteAll(int fd, std::string_view bytes) {
  while (!bytes.empty()) {
    ssize_t written = ::write(fd, bytes.data(), bytes.size());
    if (written < 0 && errno == EINTR) continue;
    // A write of 0 bytes counts as failure, so the loop cannot spin forever.
    if (written <= 0) return false;
    bytes.remove_prefix(static_cast<size_t>(written));
  }
  return true;
}

// The permissions a newly created file would get. Reading the mask means setting it for a moment,
// which is harmless in this single-threaded program.
mode_t NewFileMode() {
  mode_t mask = ::umask(0);
  ::umask(mask);
  return 0666 & ~mask;
}

bool KeepOwnerAndMode(int fd, const struct stat* original) {
  // A new file gets the mode a plain creation would give, in place of mkstemp's owner-only mode.
  // Example: a mask of 022 gives 0644.
  if (original == nullptr) return ::fchmod(fd, NewFileMode()) == 0;
  if (original->st_uid != ::geteuid() || original->st_gid != ::getegid()) {
    // Only a privileged process can give the file back to its owner; otherwise it stays ours.
    if (::fchown(fd, original->st_uid, original->st_gid) != 0 && errno != EPERM) return false;
  }
  // The mask 07777 keeps the permission, setuid, setgid and sticky bits and drops the type bits.
  return ::fchmod(fd, original->st_mode & 07777) == 0;
}

// `expected` is the size the file is believed to have, so that a large file is read without
// being copied while it grows.
std::optional<std::string> ReadAll(int fd, size_t expected = 0) {
  std::string bytes;
  bytes.reserve(expected);
  std::array<char, 65536> buffer;
  for (;;) {
    ssize_t count = ::read(fd, buffer.data(), buffer.size());
    if (count == 0) return bytes;
    if (count < 0 && errno == EINTR) continue;
    if (count < 0) return std::nullopt;
    bytes.append(buffer.data(), static_cast<size_t>(count));
  }
}

int64_t Nanoseconds(const struct timespec& time) {
  return int64_t{time.tv_sec} * 1'000'000'000 + time.tv_nsec;
}

std::optional<FileStamp> StampOfState(const struct stat& state) {
  // Only regular files get a stamp; folders, devices and pipes get none.
  if (!S_ISREG(state.st_mode)) return std::nullopt;
  return FileStamp{static_cast<uint64_t>(state.st_dev), static_cast<uint64_t>(state.st_ino),
                   static_cast<uint64_t>(state.st_size), Nanoseconds(state.st_mtim),
                   Nanoseconds(state.st_ctim)};
}

// The name a temporary file of the target gets: hidden, beside it, made unique by mkstemp.
std::string TemporaryPattern(const fs::path& target) {
  const fs::path folder = target.parent_path();
  // Example: "a/b.txt" gives "a/.b.txt.XXXXXX", and a bare "b.txt" gives ".b.txt.XXXXXX".
  return (folder.empty() ? std::string() : folder.string() + "/") + "." +
         target.filename().string() + ".XXXXXX";
}

}  // namespace

std::optional<std::string> ReadWholeFile(const fs::path& path) {
  Descriptor file(::open(path.c_str(), O_RDONLY | O_CLOEXEC));
  if (file.Get() < 0) return std::nullopt;
  return ReadAll(file.Get());
}

std::optional<FileStamp> StampOf(const fs::path& path) {
  struct stat state {};
  if (::stat(path.c_str(), &state) != 0) return std::nullopt;
  return StampOfState(state);
}

std::optional<StampedContents> ReadWholeFileStamped(const fs::path& path) {
  Descriptor file(::open(path.c_str(), O_RDONLY | O_CLOEXEC));
  if (file.Get() < 0) return std::nullopt;
  struct stat before {};
  // Both stats are taken on the open descriptor, so they describe the very file read even if the
  // name is replaced meanwhile.
  const bool known = ::fstat(file.Get(), &before) == 0;
  std::optional<std::string> bytes =
      ReadAll(file.Get(), known ? static_cast<size_t>(std::max<off_t>(before.st_size, 0)) : 0);
  if (!bytes) return std::nullopt;
  struct stat after {};
  StampedContents contents{std::move(*bytes), std::nullopt};
  if (!known || ::fstat(file.Get(), &after) != 0) return contents;
  std::optional<FileStamp> stamp = StampOfState(before);
  // A stamp is given only when the two stats agree and the bytes read match the size. Without one,
  // the bytes are still returned.
  if (stamp && stamp == StampOfState(after) && stamp->size == contents.bytes.size())
    contents.stamp = stamp;
  return contents;
}

bool ReplaceFileContents(const fs::path& path, std::string_view bytes) {
  const fs::path& target = path;
  // A link is replaced like a missing file: what it named is none of this write's business.
  struct stat original {};
  // lstat looks at the name itself, so a link counts as missing and the rename replaces the link.
  const bool existed = ::lstat(target.c_str(), &original) == 0 && !S_ISLNK(original.st_mode);
  if (existed && !S_ISREG(original.st_mode)) {
    errno = EISDIR;
    return false;
  }
  // A file the caller may not write is not replaced, even when the folder would allow the rename.
  if (existed && ::access(target.c_str(), W_OK) != 0) return false;

  TemporaryFile temporary(TemporaryPattern(target));
  if (!temporary.Opened()) return false;
  if (!WriteAll(temporary.Fd(), bytes)) return false;
  if (!KeepOwnerAndMode(temporary.Fd(), existed ? &original : nullptr)) return false;
  // The bytes are forced to disk before the name switches to them.
  if (::fsync(temporary.Fd()) != 0) return false;
  return temporary.CloseAndRenameTo(target);
}

namespace {

// The first bytes of a regular file (not through a link); nothing when it cannot be read.
std::optional<std::string> FirstBytes(const fs::path& path) {
  Descriptor file(::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW));
  if (file.Get() < 0) return std::nullopt;
  std::array<char, kKindProbeBytes> head;
  ssize_t count = -1;
  do count = ::read(file.Get(), head.data(), head.size());
  while (count < 0 && errno == EINTR);
  // One read is enough: a short count is returned as it is, and an empty file gives an empty
  // string.
  if (count < 0) return std::nullopt;
  return std::string(head.data(), static_cast<size_t>(count));
}

[[noreturn]] void RefuseAnotherKind(const fs::path& path, const FileKind& kind) {
  throw IoError("Файл " + path.string() + " уже есть и это не " + kind.description +
                ": он не будет заменён");
}

}  // namespace

bool HoldsAnotherKind(const fs::path& path, const FileKind& kind) {
  struct stat state {};
  if (::lstat(path.c_str(), &state) != 0 || !S_ISREG(state.st_mode)) return false;
  const std::optional<std::string> head = FirstBytes(path);
  // An unreadable file counts as another kind. An empty file counts as the right kind, so it can
  // always be replaced.
  return !head || (!head->empty() && !kind.matches(*head));
}

void CheckReplaceable(const fs::path& path, const FileKind& kind) {
  const std::string name = path.string();
  struct stat state {};
  if (::lstat(path.c_str(), &state) != 0) {
    // Only a missing file may be created; any other lstat failure is an error.
    if (errno != ENOENT) throw IoError("Unable to write to " + name);
    std::error_code error;
    const fs::path folder = path.parent_path().empty() ? fs::path(".") : path.parent_path();
    if (!fs::is_directory(folder, error))
      throw IoError("Unable to write to " + name + ": папки " + folder.string() + " нет");
    return;
  }
  // A link is left for ReplaceFileContents to replace; the kind of what it names is not checked.
  if (S_ISLNK(state.st_mode)) return;
  if (!S_ISREG(state.st_mode))
    throw IoError("Unable to write to " + name + ": на этом месте стоит не файл");
  if (HoldsAnotherKind(path, kind)) RefuseAnotherKind(path, kind);
}

void WriteFileOfKind(const fs::path& path, std::string_view bytes, const FileKind& kind) {
  CheckReplaceable(path, kind);
  if (!ReplaceFileContents(path, bytes)) throw IoError("Unable to write to " + path.string());
}

class NewFileVersion::Temporary : public TemporaryFile {
 public:
  using TemporaryFile::TemporaryFile;
};

NewFileVersion::NewFileVersion(fs::path target, std::string shownName)
    : target_(std::move(target)),
      shownName_(shownName.empty() ? target_.string() : std::move(shownName)),
      temporary_(std::make_unique<Temporary>(TemporaryPattern(target_))) {
  if (!temporary_->Opened()) Fail();
  buffer_.reserve(kBufferBytes);
}

// The destructor is defined here, where Temporary is complete. Destroying an uncommitted version
// removes its temporary.
NewFileVersion::~NewFileVersion() = default;

void NewFileVersion::Fail() const {
  throw IoError("Unable to write to " + shownName_);
}

void NewFileVersion::Flush() {
  if (!WriteAll(temporary_->Fd(), buffer_)) Fail();
  buffer_.clear();
}

void NewFileVersion::Append(std::string_view bytes) {
  // Example: with 60000 bytes buffered and 10000 arriving, 70000 exceeds 65536, so the buffer is
  // written out first.
  if (buffer_.size() + bytes.size() > kBufferBytes) Flush();
  if (bytes.size() >= kBufferBytes) {
    if (!WriteAll(temporary_->Fd(), bytes)) Fail();
    return;
  }
  buffer_.append(bytes);
}

void NewFileVersion::AppendContentsOf(const fs::path& source, const std::string& shownName) {
  const auto unreadable = [&] {
    return IoError("Unable to read " + (shownName.empty() ? source.string() : shownName));
  };
  Descriptor file(::open(source.c_str(), O_RDONLY | O_CLOEXEC));
  struct stat state {};
  if (file.Get() < 0 || ::fstat(file.Get(), &state) != 0) throw unreadable();
  Flush();
  std::array<char, 65536> chunk;
  // Exactly the size seen by fstat is copied. Bytes added later are ignored, and a file that
  // shrank makes read return 0, which throws.
  for (auto remaining = static_cast<uint64_t>(std::max<off_t>(state.st_size, 0)); remaining > 0;) {
    const ssize_t count =
        ::read(file.Get(), chunk.data(), std::min<uint64_t>(remaining, chunk.size()));
    if (count < 0 && errno == EINTR) continue;
    if (count <= 0) throw unreadable();
    if (!WriteAll(temporary_->Fd(), std::string_view(chunk.data(), static_cast<size_t>(count))))
      Fail();
    remaining -= static_cast<uint64_t>(count);
  }
}

void NewFileVersion::Commit(bool durable) {
  Flush();
  // The new file gets the mode of a freshly created file, not the mode of the file it replaces.
  if (!KeepOwnerAndMode(temporary_->Fd(), nullptr)) Fail();
  if (durable && ::fsync(temporary_->Fd()) != 0) Fail();
  if (!temporary_->CloseAndRenameTo(target_)) Fail();
}

bool RemoveFile(const fs::path& path) {
  std::error_code error;
  // symlink_status looks at the name, so a link is removed rather than what it names. A missing
  // path counts as removed.
  const fs::file_status status = fs::symlink_status(path, error);
  if (!fs::exists(status)) return true;
  if (fs::is_regular_file(status))
    fs::permissions(path, fs::perms::owner_write, fs::perm_options::add, error);
  fs::remove(path, error);
  // Errors only land in error; the result depends only on whether anything remains at the path.
  return !fs::exists(fs::symlink_status(path, error));
}

bool CreateFolder(const fs::path& path, std::error_code& error) {
  // Returns false without an error when the folder already exists.
  return fs::create_directory(path, error);
}

void CreateFolders(const fs::path& path) {
  // Throws std::filesystem::filesystem_error on failure; folders that already exist are not an
  // error.
  fs::create_directories(path);
}

// This must not run while a write of the same target is under way: it would remove that write's
// temporary, and the write's rename would then fail.
void RemoveLeftoverTemporaries(const fs::path& target) {
  const fs::path folder = target.parent_path().empty() ? fs::path(".") : target.parent_path();
  // The pattern matches TemporaryPattern's names: a dot, the file name, a dot and mkstemp's six
  // characters. A folder that cannot be read ends the loop quietly.
  const std::string prefix = "." + target.filename().string() + ".";
  constexpr size_t kSuffix = 6;  // mkstemp's XXXXXX
  std::error_code error;
  for (const auto& entry : fs::directory_iterator(folder, error)) {
    const std::string name = entry.path().filename().string();
    if (name.size() == prefix.size() + kSuffix && name.starts_with(prefix) &&
        entry.is_regular_file(error))
      fs::remove(entry.path(), error);
  }
}

}  // namespace platform
