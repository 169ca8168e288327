// One run at a time works in a program folder. Two accountants on a shared installation, or a run
// started twice, would otherwise write the same working files at once and credit employees twice.
// A run holds the folder's lock from the confirmation of its conditions until its last file is
// written; the operating system gives it up when the process ends, however it ends.
#pragma once

#include <memory>
#include <string>

#include "platform/file_lock.h"

namespace app {

class UserInterface;

// The lock file in the program folder; it stays there between runs.
inline constexpr const char* kRunLockFile = "bank.lck";
inline constexpr const char* kWaitingForOtherRun = "Идёт другой расчёт в этой папке, ожидание...";

class RunLock {
 public:
  explicit RunLock(std::string programDir) : programDir_(std::move(programDir)) {}

  // Takes the folder's lock, waiting through `ui` while another run holds it. False when the wait
  // was given up (the person cancelled it, or the batch program's limit passed). IoError naming
  // the lock file when it cannot be opened.
  bool Acquire(UserInterface& ui);
  bool Held() const { return lock_ && lock_->Held(); }

 private:
  std::string programDir_;
  std::unique_ptr<platform::FileLock> lock_;
};

}  // namespace app
