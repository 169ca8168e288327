// Speed of the prepared-report file the program hands to the viewer: for a .frp file (ved.frp of a
// large run), the time to read it into pages and to write those pages back, and the memory the
// process needed at its peak.
//   prepared-file-bench FILE.frp
#include <sys/resource.h>

#include <chrono>
#include <cstdio>
#include <exception>
#include <filesystem>
#include <iostream>
#include <string>

#include "report_engine/frp_file.h"

namespace {

using Clock = std::chrono::steady_clock;

double MsSince(Clock::time_point start) {
  return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

double PeakMiB() {
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  return static_cast<double>(usage.ru_maxrss) / 1024.0;
}

}  // namespace

int main(int argc, char* argv[]) {
  if (argc != 2) {
    std::cerr << "prepared-file-bench FILE.frp\n";
    return 2;
  }
  const std::filesystem::path source = argv[1];
  const std::filesystem::path copy =
      source.parent_path() / ("bench-copy-" + source.filename().string());
  try {
    Clock::time_point start = Clock::now();
    const report::PreparedReport prepared = report::LoadPrepared(source.string());
    const double readMs = MsSince(start);
    const double readPeak = PeakMiB();
    start = Clock::now();
    report::SavePrepared(prepared, copy.string());
    const double writeMs = MsSince(start);
    std::printf("%zu pages, %.0f MB: read %.0f ms (peak %.0f MiB), write %.0f ms (peak %.0f MiB)\n",
                prepared.pages.size(),
                static_cast<double>(std::filesystem::file_size(source)) / 1e6, readMs, readPeak,
                writeMs, PeakMiB());
    std::filesystem::remove(copy);
  } catch (const std::exception& error) {
    std::cerr << error.what() << '\n';
    return 1;
  }
  return 0;
}
