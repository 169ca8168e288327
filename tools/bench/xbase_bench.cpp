// Speed of the xBase engine on employee tables of the payroll system's layout: prints, for 10,000
// and 100,000 employees, each operation's time beside the time to read the table's bytes once, and
// the cost of a per-employee lookup that opens and closes its table, read afresh or reopened.
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "platform/file_cache.h"
#include "tools/demo_installation/table_layouts.h"
#include "tools/sample_data/sample_employees.h"
#include "xbase/dbf_file.h"
#include "xbase/index_check.h"
#include "xbase/ntx_file.h"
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
  double readBytes, filteredScan, orderedScan, seeks, createIndex, checkIndex;
  double coldLookupUs, warmLookupUs, warmLookupsMs;
  uint32_t admitted;
};

// A lookup as the module makes one for each employee: open the table and its index, seek the
// key, read a field, close.
size_t LookUp(const fs::path& table, const fs::path& index, const std::string& key) {
  xbase::Table t;
  t.Open(table);
  t.OpenIndex(index);
  return t.Seek(key) ? t.Text("SURNAME").size() + 1 : 0;
}

// Per-employee lookups: read afresh at every open (a sample, as all of them would take hours at
// 100,000), then with the files unchanged since the last open.
void MeasureLookups(const fs::path& spis, const fs::path& byUnic,
                    const std::vector<std::string>& keys, Figures& f, size_t& sink) {
  platform::FileCache& cache = platform::FileCache::Process();
  const size_t sample =
      std::min<size_t>(keys.size(), std::max<size_t>(20, 1'000'000 / keys.size()));
  cache.SetBudget(0);
  f.coldLookupUs = 1000.0 *
                   BestMs(
                       [&] {
                         for (size_t i = 0; i < sample; ++i) sink += LookUp(spis, byUnic, keys[i]);
                       },
                       1) /
                   static_cast<double>(sample);
  cache.SetBudget(platform::FileCache::kDefaultBudget);
  f.warmLookupsMs = BestMs(
      [&] {
        for (const std::string& key : keys) sink += LookUp(spis, byUnic, key);
      },
      3);
  f.warmLookupUs = 1000.0 * f.warmLookupsMs / static_cast<double>(keys.size());
  cache.SetBudget(0);
}

Figures Measure(const fs::path& dir, uint32_t count) {
  const fs::path spis = dir / ("SPIS" + std::to_string(count) + ".DBF");
  const fs::path byName = dir / ("fio" + std::to_string(count) + ".ntx");
  const fs::path byUnic = dir / ("uni" + std::to_string(count) + ".ntx");
  tools::WriteSampleSpis(spis, count);
  platform::FileCache::Process().SetBudget(
      0);  // every open below reads its files, as it always did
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
  {
    // A fresh copy of the table's bytes for every run, so that none finds the pair checked; the
    // copy's own time is taken off.
    const std::shared_ptr<const xbase::NtxIndex> keys = xbase::NtxIndex::Load(byName);
    const double loadAndCheck = BestMs(
        [&] { xbase::ConfirmIndexMatchesTable(keys, byName, *xbase::DbfFile::Load(spis), spis); });
    f.checkIndex =
        loadAndCheck - BestMs([&] { sink += xbase::DbfFile::Load(spis)->RecordCount(); });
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
  MeasureLookups(spis, byUnic, keys, f, sink);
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
              static_cast<long>(tools::RecordLength(tools::SpisLayout())));
  std::printf("%-44s %12s %12s %10s %12s\n", "operation", "10,000 ms", "100,000 ms", "x10k",
              "x read");
  auto row = [&](const char* name, double a, double b) {
    std::printf("%-44s %12.2f %12.2f %10.1f %12.2f\n", name, a, b, b / a, b / large.readBytes);
  };
  row("read the table's bytes once (floor)", small.readBytes, large.readBytes);
  row("open + scan under SHOP = \"12      \"", small.filteredScan, large.filteredScan);
  row("check the NTX on SURNAME against the table", small.checkIndex, large.checkIndex);
  row("open + scan in that NTX's order (check incl.)", small.orderedScan, large.orderedScan);
  row("seek every UNIC through an NTX (n seeks)", small.seeks, large.seeks);
  row("create the NTX on UNIC", small.createIndex, large.createIndex);
  std::printf("admitted by the filter: %u of 10,000, %u of 100,000\n", small.admitted,
              large.admitted);

  std::printf(
      "\nopen + seek + close per employee (SPIS.DBF and its NTX on UNIC as the looked-up "
      "table)\n");
  std::printf("%-44s %12s %12s %10s\n", "", "10,000", "100,000", "x10k");
  auto lookupRow = [&](const char* name, double a, double b) {
    std::printf("%-44s %12.2f %12.2f %10.1f\n", name, a, b, b / a);
  };
  lookupRow("cold: files read at every open, us each", small.coldLookupUs, large.coldLookupUs);
  lookupRow("warm: files unchanged, us each", small.warmLookupUs, large.warmLookupUs);
  lookupRow("warm: every employee, ms", small.warmLookupsMs, large.warmLookupsMs);
  lookupRow("cold: every employee (projected), ms", small.coldLookupUs * 10000 / 1000,
            large.coldLookupUs * 100000 / 1000);
  return 0;
}
