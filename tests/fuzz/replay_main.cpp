// Runs a fuzz target over every file of the folders it is given (its seed corpus and the inputs
// kept from earlier findings), so that the ordinary test suite replays them without libFuzzer.
#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "fuzz/fuzz_support.h"

namespace {

std::vector<std::filesystem::path> FilesIn(const std::filesystem::path& folder) {
  std::vector<std::filesystem::path> files;
  for (const auto& entry : std::filesystem::directory_iterator(folder))
    if (entry.is_regular_file()) files.push_back(entry.path());
  std::sort(files.begin(), files.end());
  return files;
}

std::string Contents(const std::filesystem::path& path) {
  std::ifstream file(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
}

}  // namespace

int main(int argc, char** argv) {
  size_t replayed = 0;
  for (int i = 1; i < argc; ++i) {
    // A folder of findings exists only once something was found.
    if (!std::filesystem::is_directory(argv[i])) continue;
    for (const std::filesystem::path& path : FilesIn(argv[i])) {
      std::printf("%s\n", path.c_str());
      std::fflush(stdout);
      const std::string bytes = Contents(path);
      LLVMFuzzerTestOneInput(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size());
      ++replayed;
    }
  }
  if (replayed == 0) {
    std::fprintf(stderr, "no inputs to replay in the folders given\n");
    return 1;
  }
  std::printf("%zu inputs replayed\n", replayed);
  return 0;
}
