// Speed of whole runs: for demo installations of 1,000, 10,000 and 100,000 employees, runs the
// batch program for the register of amounts and for the list of accounts to open, and prints wall
// time, peak memory and the parts taken by the printed form, its PDF and the exchange file, beside
// the time to read the installation's table bytes once, and the bank's intake check alone on the
// exchange file the run wrote (a part of the exchange file's time).
//   bank-bench [BANK_BATCH] [--sizes 1000,10000,100000] [--dir FOLDER]
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <sstream>
#include <string>
#include <vector>

#include "bankfile/intake_check.h"
#include "platform/paths.h"
#include "tools/demo_installation/demo_installation.h"

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

double MsSince(Clock::time_point start) {
  return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

// The table and index bytes of the installation, read once from the start of each file.
double ReadTablesOnceMs(const fs::path& root) {
  const Clock::time_point start = Clock::now();
  std::vector<char> buffer(1 << 20);
  size_t total = 0;
  for (const auto& entry : fs::recursive_directory_iterator(root)) {
    const std::string ext = entry.path().extension().string();
    if (!entry.is_regular_file() ||
        (ext != ".DBF" && ext != ".dbf" && ext != ".ntx" && ext != ".NTX"))
      continue;
    std::ifstream in(entry.path(), std::ios::binary);
    while (in.read(buffer.data(), static_cast<std::streamsize>(buffer.size())) || in.gcount() > 0)
      total += static_cast<size_t>(in.gcount());
  }
  return total > 0 ? MsSince(start) : 0;
}

struct RunFigures {
  int exitCode = -1;
  double wallMs = 0;
  long peakKiB = 0;
  std::string timings;  // the batch program's own line
};

// Runs the program in `root` with the arguments; its standard error goes to err.txt there.
RunFigures RunBatch(const fs::path& program, const fs::path& root,
                    const std::vector<std::string>& args) {
  RunFigures figures;
  std::fflush(stdout);  // the child's own stdout must not repeat what is still buffered here
  const Clock::time_point start = Clock::now();
  const pid_t child = fork();
  if (child == 0) {
    if (chdir(root.c_str()) != 0) _exit(127);
    std::vector<std::string> all{program.string()};
    all.insert(all.end(), args.begin(), args.end());
    std::vector<char*> argv;
    for (std::string& arg : all) argv.push_back(arg.data());
    argv.push_back(nullptr);
    if (!freopen("out.txt", "w", stdout) || !freopen("err.txt", "w", stderr)) _exit(127);
    execv(program.c_str(), argv.data());
    _exit(127);
  }
  int status = 0;
  rusage usage{};
  wait4(child, &status, 0, &usage);
  figures.wallMs = MsSince(start);
  figures.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  figures.peakKiB = usage.ru_maxrss;
  std::ifstream err(root / "err.txt");
  for (std::string line; std::getline(err, line);)
    if (line.rfind("Время", 0) == 0) figures.timings = line;
  return figures;
}

// The intake check of the exchange file the run left in the folder (the demo's bank folder is the
// installation's root), alone; nothing when there is none. The file is removed afterwards, so
// that the next run's is the only one.
std::string IntakeCheckAlone(const fs::path& root) {
  for (const auto& entry : fs::directory_iterator(root)) {
    const std::string ext = entry.path().extension().string();
    if (!entry.is_regular_file() || (ext != ".XML" && ext != ".xml")) continue;
    const Clock::time_point start = Clock::now();
    const bankfile::CheckResult result = bankfile::CheckExchangeFile(entry.path(), {});
    char line[160];
    std::snprintf(line, sizeof line, "; проверка файла отдельно %.0f мс (%.0f МБ, %zu замечаний)",
                  MsSince(start), static_cast<double>(entry.file_size()) / (1 << 20),
                  result.findings.size());
    fs::remove(entry.path());
    return line;
  }
  return {};
}

std::vector<uint32_t> ParseSizes(const std::string& text) {
  std::vector<uint32_t> sizes;
  std::stringstream in(text);
  for (std::string part; std::getline(in, part, ',');) sizes.push_back(std::stoul(part));
  return sizes;
}

}  // namespace

int main(int argc, char* argv[]) {
  fs::path program =
      fs::path(platform::ExecutableDir()).parent_path().parent_path() / "app" / "bank-batch";
  std::vector<uint32_t> sizes{1000, 10000, 100000};
  fs::path base = fs::temp_directory_path() / "bank-bench";
  for (int i = 1; i < argc; ++i) {
    const std::string arg = argv[i];
    if (arg == "--sizes" && i + 1 < argc) {
      sizes = ParseSizes(argv[++i]);
    } else if (arg == "--dir" && i + 1 < argc) {
      base = argv[++i];
    } else if (arg.starts_with("--")) {
      std::cerr << "bank-bench [BANK_BATCH] [--sizes 1000,10000,100000] [--dir FOLDER]\n";
      return 2;
    } else {
      program = fs::absolute(arg);
    }
  }
  std::printf("cores: %ld, program: %s\n", sysconf(_SC_NPROCESSORS_ONLN), program.c_str());
  std::printf("%9s %-12s %5s %10s %10s %11s  %s\n", "employees", "mode", "exit", "wall ms",
              "peak MiB", "read once", "parts (the program's own figures)");
  for (uint32_t size : sizes) {
    const fs::path root = base / std::to_string(size);
    fs::remove_all(root);
    tools::DemoOptions options;
    options.employees = size;
    const Clock::time_point generated = Clock::now();
    tools::WriteDemoInstallation(root.string() + "/", options);
    const double generateMs = MsSince(generated);
    const fs::path copy = root / "bank-batch";
    fs::copy_file(program, copy);
    const double readMs = ReadTablesOnceMs(root);
    for (const char* mode : {"REESTR_BANK", "OPEN_BANK"}) {
      const RunFigures run = RunBatch(copy, root, {mode, "1", "--timings"});
      const std::string check = IntakeCheckAlone(root);
      std::printf("%9u %-12s %5d %10.0f %10.1f %8.0f ms  %s%s\n", size, mode, run.exitCode,
                  run.wallMs, run.peakKiB / 1024.0, readMs, run.timings.c_str(), check.c_str());
      std::fflush(stdout);
    }
    std::printf("%9s (installation written in %.0f ms)\n", "", generateMs);
    fs::remove_all(root);
  }
  return 0;
}
