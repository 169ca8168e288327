// An exclusive lock held through the operating system's file locking on a lock file: it goes with
// the process however the process ends, so a crashed run never leaves it held.
#pragma once

#include <filesystem>

namespace platform {

class FileLock {
 public:
  // Opens the lock file, creating it when missing (never through a symbolic link); a lock file
  // that exists on a read-only disk is opened for reading, which still locks. IoError naming the
  // file when it can be neither.
  explicit FileLock(std::filesystem::path path);
  ~FileLock();
  FileLock(const FileLock&) = delete;
  FileLock& operator=(const FileLock&) = delete;

  // Takes the lock when nobody holds it; true when this object holds it now. Never waits.
  bool TryLock();
  void Unlock();
  bool Held() const { return held_; }
  const std::filesystem::path& Path() const { return path_; }

 private:
  std::filesystem::path path_;
  int fd_ = -1;
  bool held_ = false;
};

}  // namespace platform
