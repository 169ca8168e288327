// A run of the batch program on a damaged installation and what every fault must keep: each ends
// with a clear message and exit code 1, leaves every table and index file as it was, and leaves no
// exchange file of the final name (nor its temporary) behind, so nothing half-made can reach the
// bank.
#pragma once

#include <gtest/gtest.h>

#include <cctype>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "app/program_run.h"

namespace apptest {

namespace fs = std::filesystem;
using Bytes = std::map<fs::path, std::string>;

inline bool IsTableOrIndex(const fs::path& path) {
  std::string ext = path.extension().string();
  for (char& c : ext) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return ext == ".DBF" || ext == ".NTX";
}

inline Bytes TablesAndIndexes(const fs::path& root) {
  Bytes files;
  for (const auto& entry : fs::recursive_directory_iterator(root))
    if (entry.is_regular_file() && IsTableOrIndex(entry.path()))
      files[entry.path()] = testsupport::ReadFile(entry.path());
  return files;
}

// Exchange files and their temporaries anywhere below `folder`.
inline std::vector<std::string> ExchangeFilesIn(const fs::path& folder) {
  std::vector<std::string> found;
  if (!fs::exists(folder)) return found;
  for (const auto& entry : fs::recursive_directory_iterator(folder)) {
    const std::string name = entry.path().filename().string();
    if (name.find(".XML") != std::string::npos && entry.is_regular_file()) found.push_back(name);
  }
  return found;
}

// Every table and index file of `before` is there with the same bytes (index files the module
// creates when missing may have joined them).
inline void ExpectUnchanged(const Bytes& before) {
  for (const auto& [path, bytes] : before) {
    EXPECT_TRUE(fs::exists(path)) << path;
    EXPECT_TRUE(testsupport::ReadFile(path) == bytes) << path << " changed";
  }
}

// Runs the batch program on the damaged installation and checks what every fault must keep.
inline Outcome RunChecked(const DemoInstallation& demo, const fs::path& exchangeFolder,
                          const std::string& args = "REESTR_BANK 1") {
  const Bytes before = TablesAndIndexes(demo.Root());
  const Outcome run = demo.Batch(args);
  EXPECT_NE(run.exitCode, -1) << "the program crashed or hung\n" << run.err;
  ExpectUnchanged(before);
  EXPECT_EQ(ExchangeFilesIn(exchangeFolder), std::vector<std::string>{});
  EXPECT_TRUE(PathAfter(run.out, "Файл для банка: ").empty()) << run.out;
  return run;
}

}  // namespace apptest
