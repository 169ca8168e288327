// Starting another program and waiting for its end.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

namespace platform {

// How a started program ended, or why it did not start.
struct ProcessEnd {
  bool started = false;
  int errorNumber = 0;  // the system's error number of a failed start (2: no such file)
  int exitCode = 0;     // the program's exit code; 128 + the signal's number when a signal ended it
};

// Starts `program` with `words` as its argument vector (the first word the name it is called
// by) in `workingDir` (empty: the current folder), inheriting this process's open files and
// environment, and waits for its end without a time limit.
ProcessEnd StartAndWait(const std::filesystem::path& program, const std::vector<std::string>& words,
                        const std::filesystem::path& workingDir);

}  // namespace platform
