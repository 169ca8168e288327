// Running the built programs in a program folder of their own, as the payroll system would, and
// reading what they printed.
#pragma once

#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "platform/profile_file.h"
#include "support/temp_dir.h"
#include "tools/demo_installation/demo_installation.h"

namespace apptest {

struct Outcome {
  int exitCode = -1;  // -1: ended by a signal (a crash) or not started
  std::string out, err;
};

// Runs the program copied into the program folder `root` (once; a folder made read-only keeps the
// copy it has), without a display. What it prints is kept outside the folder. A window left open
// would wait for a person forever; the time limit only ends such a run.
inline Outcome RunProgram(const char* built, const std::filesystem::path& root,
                          const std::string& args) {
  namespace fs = std::filesystem;
  const fs::path program = root / fs::path(built).filename();
  if (!fs::exists(program) || fs::last_write_time(program) < fs::last_write_time(built)) {
    fs::copy_file(built, program, fs::copy_options::overwrite_existing);
    fs::permissions(program, fs::perms::owner_all);
  }
  const testsupport::TempDir printed;
  const fs::path out = printed.Path() / "out.txt", err = printed.Path() / "err.txt";
  const std::string command = "cd '" + root.string() +
                              "' && QT_QPA_PLATFORM=offscreen timeout 120 '" + program.string() +
                              "' " + args + " >'" + out.string() + "' 2>'" + err.string() + "'";
  const int status = std::system(command.c_str());
  Outcome outcome;
  outcome.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  outcome.out = testsupport::ReadFile(out);
  outcome.err = testsupport::ReadFile(err);
  return outcome;
}

// The path printed after `label` on a line of its own; empty when nothing was printed.
inline std::string PathAfter(const std::string& text, const std::string& label) {
  const size_t at = text.find(label);
  if (at == std::string::npos) return {};
  const size_t begin = at + label.size();
  return text.substr(begin, text.find('\n', begin) - begin);
}

// A demo installation of twelve employees (unless told) in a temporary program folder, for the
// batch program; with the edge cases, one of each case that the module treats in its own way.
class DemoInstallation {
 public:
  explicit DemoInstallation(bool edgeCases = false, uint32_t employees = 12) {
    options_.employees = employees;
    options_.edgeCases = edgeCases;
    tools::WriteDemoInstallation(dir_.Prefix(), options_);
  }
  const tools::DemoOptions& Options() const { return options_; }
  const std::filesystem::path& Root() const { return dir_.Path(); }
  std::filesystem::path Company() const { return Root() / "FIRM1"; }
  std::filesystem::path Year() const { return Company() / "work" / "YEAR2024"; }
  platform::ProfileFile CompanySettings() const {
    return platform::ProfileFile(Company() / "MORVA.INI");
  }
  Outcome Batch(const std::string& args) const {
    return RunProgram(BANK_BATCH_PROGRAM, Root(), args);
  }

 private:
  tools::DemoOptions options_;
  testsupport::TempDir dir_;
};

}  // namespace apptest
