#include "platform/files.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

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

}  // namespace

std::optional<std::string> ReadWholeFile(const fs::path& path) {
  Descriptor file(::open(path.c_str(), O_RDONLY | O_CLOEXEC));
  if (file.Get() < 0) return std::nullopt;
  std::string bytes;
  std::array<char, 65536> buffer;
  for (;;) {
    ssize_t count = ::read(file.Get(), buffer.data(), buffer.size());
    if (count == 0) return bytes;
    if (count < 0 && errno == EINTR) continue;
    if (count < 0) return std::nullopt;
    bytes.append(buffer.data(), static_cast<size_t>(count));
  }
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
