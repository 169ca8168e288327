/*
 * Takes the folder's lock, creating the lock object once and reusing it, and tries at once before
 * handing repeated tries to the interface's wait.
 */
#include "app/run_lock.h"

#include "app/user_interface.h"
#include "platform/paths.h"

namespace app {

bool RunLock::Acquire(UserInterface& ui) {
  if (!lock_)
    lock_ =
        std::make_unique<platform::FileLock>(platform::ToNativePath(programDir_ + kRunLockFile));
  if (lock_->TryLock()) return true;
  return ui.WaitForTurn(kWaitingForOtherRun, [this] { return lock_->TryLock(); });
}

}  // namespace app
