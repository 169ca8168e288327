/*
 * Keeps a descriptor on the lock file open for the object's lifetime and takes or releases a
 * non-blocking exclusive flock on it. flock locks belong to the open descriptor, so two FileLock
 * objects on one file contend even within one process.
 */
#include "platform/file_lock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "platform/io_error.h"

namespace platform {

FileLock::FileLock(std::filesystem::path path) : path_(std::move(path)) {
  constexpr int kFlags = O_CLOEXEC | O_NOFOLLOW;
  fd_ = ::open(path_.c_str(), O_RDWR | O_CREAT | kFlags, 0666);
  // flock needs no write access, so a descriptor opened read-only still locks.
  if (fd_ < 0 && (errno == EROFS || errno == EACCES))
    fd_ = ::open(path_.c_str(), O_RDONLY | kFlags);
  if (fd_ < 0)
    throw IoError("Не удалось открыть файл блокировки " + path_.string() + ": " +
                  std::strerror(errno));
}

FileLock::~FileLock() {
  if (fd_ >= 0) ::close(fd_);  // closing gives the lock up too
}

bool FileLock::TryLock() {
  // Asking again while the lock is held makes no system call. EWOULDBLOCK means another descriptor
  // holds the lock; any other error throws.
  if (held_) return true;
  int result = 0;
  do result = ::flock(fd_, LOCK_EX | LOCK_NB);
  while (result != 0 && errno == EINTR);
  if (result == 0) return held_ = true;
  if (errno == EWOULDBLOCK) return false;
  throw IoError("Не удалось заблокировать файл " + path_.string() + ": " + std::strerror(errno));
}

void FileLock::Unlock() {
  if (!held_) return;
  ::flock(fd_, LOCK_UN);
  held_ = false;
}

}  // namespace platform
