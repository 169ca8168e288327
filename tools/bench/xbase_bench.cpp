// Speed of the xBase engine on employee tables of the payroll system's layout: prints, for 10,000
// and 100,000 employees, each operation's time beside the time to read the table's bytes once.
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "tools/sample_data/sample_employees.h"
#include "tools/sample_data/spis_layout.h"
#include "xbase/dbf_file.h"
#include "xbase/table.h"

namespace {

namespace fs = std::filesystem;

// The best of a few runs, in milliseconds: the machine's noise only ever adds time.
double BestMs(const std::function<void()>& work, int runs = 5) {
  double best = 1e300;
  for (int i = 0; i < runs; ++i) {
    auto start = std::chrono::steady_clock::now();
    work();
    std::chrono::duration<double, std::milli> took = std::chrono::steady_clock::now() - start;
    best = std::min(best, took.count());
  }
  return best;
}

struct Figures {
  double readBytes, filteredScan, orderedScan, seeks, createIndex;
  uint32_t admitted;
};

Figures Measure(const fs::path& dir, uint32_t count) {
  const fs::path spis = dir / ("SPIS" + std::to_string(count) + ".DBF");
  const fs::path byName = dir / ("fio" + std::to_string(count) + ".ntx");
  const fs::path byUnic = dir / ("uni" + std::to_string(count) + ".ntx");
  tools::WriteSampleSpis(spis, count);
  Figures f{};
  size_t sink = 0;
  f.readBytes = BestMs([&] { sink += xbase::ReadWholeFile(spis).size(); });
  f.filteredScan = BestMs([&] {
    xbase::Table table;
    table.Open(spis);
    table.SetFilter("SHOP = \"12      \"");
    uint32_t n = 0;
    for (table.First(); !table.Eof(); table.Next()) ++n;
    f.admitted = n;
  });
  {
    xbase::Table table;
    table.Open(spis);
    table.CreateIndex(byName, "SURNAME", false);
  }
  f.orderedScan = BestMs([&] {
    xbase::Table table;
    table.Open(spis);
    table.OpenIndex(byName);
    table.SetFilter("SHOP = \"12      \"");
    for (table.First(); !table.Eof(); table.Next()) ++sink;
  });
  f.createIndex = BestMs(
      [&] {
        xbase::Table table;
        table.Open(spis);
        table.CreateIndex(byUnic, "UNIC", false);
      },
      3);
  xbase::Table table;
  table.Open(spis);
  table.OpenIndex(byUnic);
  std::vector<std::string> keys;
  for (uint32_t i = 1; i <= count; ++i) {
    std::string key = std::to_string(i);
    key.resize(8, ' ');
    keys.push_back(key);
  }
  f.seeks = BestMs(
      [&] {
        for (const std::string& key : keys) sink += table.Seek(key) ? 1 : 0;
      },
      3);
  if (sink == 0) std::puts("");  // keep the work from being optimised away
  return f;
}

}  // namespace

int main() {
  char pattern[] = "/tmp/xbase-bench-XXXXXX";
  if (!::mkdtemp(pattern)) return 1;
  const fs::path dir = pattern;
  const Figures small = Measure(dir, 10000);
  const Figures large = Measure(dir, 100000);
  fs::remove_all(dir);

  std::printf("xBase engine on SPIS.DBF (79 fields, %ld bytes a record), best of several runs\n",
              static_cast<long>(tools::SpisRecordLength()));
  std::printf("%-44s %12s %12s %10s %12s\n", "operation", "10,000 ms", "100,000 ms", "x10k",
              "x read");
  auto row = [&](const char* name, double a, double b) {
    std::printf("%-44s %12.2f %12.2f %10.1f %12.2f\n", name, a, b, b / a, b / large.readBytes);
  };
  row("read the table's bytes once (floor)", small.readBytes, large.readBytes);
  row("open + scan under SHOP = \"12      \"", small.filteredScan, large.filteredScan);
  row("same in the order of an NTX on SURNAME", small.orderedScan, large.orderedScan);
  row("seek every UNIC through an NTX (n seeks)", small.seeks, large.seeks);
  row("create the NTX on UNIC", small.createIndex, large.createIndex);
  std::printf("admitted by the filter: %u of 10,000, %u of 100,000\n", small.admitted,
              large.admitted);
  return 0;
}
