// The batch program: the run of a mode on the installation around the program, without a person.
// The stored conditions are confirmed as the dialog would show them, the printed form is written
// as a PDF and the exchange file is made.
#pragma once

#include <chrono>
#include <filesystem>
#include <ostream>
#include <string>
#include <vector>

#include <functional>
#include <memory>

#include "amounts/payroll_library.h"
#include "common/run_mode.h"

namespace app {

// Exit codes: the exchange file was made (and handed over); an error, no exchange file, or under
// --strict a file with findings; a bad command line.
inline constexpr int kBatchDone = 0;
inline constexpr int kBatchFailed = 1;
inline constexpr int kBatchBadCommandLine = 2;

struct BatchCommand {
  enum class Kind { Run, Help, Bad } kind = Kind::Bad;
  common::RunMode runMode = common::RunMode::kReestrBank;
  int recNo = 1;
  std::string pdfPath;    // absolute; empty for the program folder's "ved.pdf"
  bool timings = false;   // --timings: how long the parts of the run took, on standard error
  bool strict = false;    // --strict: a file with findings is not handed over, exit code 1
  int waitSeconds = 120;  // --wait: how long to wait for another run in the same folder
  std::string error;      // what is wrong with a bad command line
};

// MODE [RECORD] [--pdf FILE] [--wait SECONDS] [--timings] [--strict], or --help. A relative FILE is
// taken from
// `currentDir`, since the run changes the current folder.
BatchCommand ParseBatchCommandLine(const std::vector<std::string>& args,
                                   const std::filesystem::path& currentDir);

std::string BatchUsage();

using LoadLibraryFn = std::function<std::unique_ptr<amounts::PayrollLibrary>()>;

// The whole program on the installation in `programDir` (ending with its separator), with the
// payroll library `loadLibrary` gives once the command line asks for a run; returns the exit code.
int RunBatch(const std::vector<std::string>& args, std::ostream& out, std::ostream& err,
             const std::string& programDir, const LoadLibraryFn& loadLibrary,
             std::chrono::system_clock::time_point now);

}  // namespace app
