#include "platform/files.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <system_error>

namespace fs = std::filesystem;

namespace platform {
namespace {

class Descriptor {
 public:
  explicit Descriptor(int fd) : fd_(fd) {}
  Descriptor(const Descriptor&) = delete;
  Descriptor& operator=(const Descriptor&) = delete;
  ~Descriptor() { Close(); }

  int Get() const { return fd_; }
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
    if (!fd_.Close() || ::rename(name_.c_str(), target.c_str()) != 0) return false;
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

// The file a symbolic link names, so that replacing the contents does not replace the link.
fs::path FollowLinks(const fs::path& path) {
  std::error_code error;
  if (!fs::is_symlink(path, error)) return path;
  fs::path target = fs::weakly_canonical(path, error);
  return error ? path : target;
}

bool KeepOwnerAndMode(int fd, const struct stat* original) {
  if (original == nullptr) return ::fchmod(fd, NewFileMode()) == 0;
  if (original->st_uid != ::geteuid() || original->st_gid != ::getegid()) {
    // Only a privileged process can give the file back to its owner; otherwise it stays ours.
    if (::fchown(fd, original->st_uid, original->st_gid) != 0 && errno != EPERM) return false;
  }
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
  if (!S_ISREG(state.st_mode)) return std::nullopt;
  return FileStamp{static_cast<uint64_t>(state.st_dev), static_cast<uint64_t>(state.st_ino),
                   static_cast<uint64_t>(state.st_size), Nanoseconds(state.st_mtim),
                   Nanoseconds(state.st_ctim)};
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
  const bool known = ::fstat(file.Get(), &before) == 0;
  std::optional<std::string> bytes =
      ReadAll(file.Get(), known ? static_cast<size_t>(std::max<off_t>(before.st_size, 0)) : 0);
  if (!bytes) return std::nullopt;
  struct stat after {};
  StampedContents contents{std::move(*bytes), std::nullopt};
  if (!known || ::fstat(file.Get(), &after) != 0) return contents;
  std::optional<FileStamp> stamp = StampOfState(before);
  if (stamp && stamp == StampOfState(after) && stamp->size == contents.bytes.size())
    contents.stamp = stamp;
  return contents;
}

bool ReplaceFileContents(const fs::path& path, std::string_view bytes) {
  const fs::path target = FollowLinks(path);
  struct stat original {};
  const bool existed = ::stat(target.c_str(), &original) == 0;
  if (existed && (!S_ISREG(original.st_mode) || ::access(target.c_str(), W_OK) != 0)) return false;

  fs::path folder = target.parent_path();
  std::string pattern = (folder.empty() ? std::string() : folder.string() + "/") + "." +
                        target.filename().string() + ".XXXXXX";
  TemporaryFile temporary(std::move(pattern));
  if (!temporary.Opened()) return false;
  if (!WriteAll(temporary.Fd(), bytes)) return false;
  if (!KeepOwnerAndMode(temporary.Fd(), existed ? &original : nullptr)) return false;
  if (::fsync(temporary.Fd()) != 0) return false;
  return temporary.CloseAndRenameTo(target);
}

}  // namespace platform
