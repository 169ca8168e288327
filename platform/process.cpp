/*
 * Runs another program with posix_spawn and blocks until it ends, folding the wait status into one
 * exit code. Spawn builds the argument vector and the folder change; WaitForEnd collects the
 * child.
 */
#include "platform/process.h"

#include <spawn.h>
#include <sys/wait.h>

#include <cerrno>

extern char** environ;

namespace platform {
namespace {

int Spawn(const std::filesystem::path& program, const std::vector<std::string>& words,
          const std::filesystem::path& workingDir, pid_t& pid) {
  std::vector<char*> argv;
  // The pointers point into `words`, which outlives the spawn; a null pointer ends the list.
  for (const std::string& word : words) argv.push_back(const_cast<char*>(word.c_str()));
  argv.push_back(nullptr);
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  const std::string folder = workingDir.string();
  // The child changes folder before it runs, so this process's current folder stays as it was.
  if (!folder.empty()) posix_spawn_file_actions_addchdir_np(&actions, folder.c_str());
  // posix_spawn returns its error number rather than setting errno.
  const int error = ::posix_spawn(&pid, program.c_str(), &actions, nullptr, argv.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  return error;
}

int WaitForEnd(pid_t pid) {
  int status = 0;
  // A wait broken by a signal is retried; any other failure gives -1.
  while (::waitpid(pid, &status, 0) < 0) {
    if (errno != EINTR) return -1;
  }
  // A child killed by signal 9 reports 137.
  if (WIFSIGNALED(status)) return 128 + WTERMSIG(status);
  return WEXITSTATUS(status);
}

}  // namespace

ProcessEnd StartAndWait(const std::filesystem::path& program, const std::vector<std::string>& words,
                        const std::filesystem::path& workingDir) {
  pid_t pid = 0;
  const int error = Spawn(program, words, workingDir, pid);
  if (error != 0) return {.started = false, .errorNumber = error};
  return {.started = true, .exitCode = WaitForEnd(pid)};
}

}  // namespace platform
