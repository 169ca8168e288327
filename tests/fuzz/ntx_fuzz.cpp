// Fuzz target of the NTX reader and seek: the bytes are an index of the sample table. Loads them,
// checks that a seek finds what a plain scan of the keys finds, then opens them on the table, walks
// it in their order and seeks keys they hold. Damaged input may only raise xbase::Error.
#include <algorithm>
#include <string>
#include <vector>

#include "fuzz/fuzz_support.h"
#include "platform/codepage.h"
#include "xbase/error.h"
#include "xbase/ntx_file.h"
#include "xbase/table.h"

namespace {

size_t FirstByScan(const xbase::KeyList& keys, std::string_view prefix) {
  for (size_t i = 0; i < keys.Size(); ++i)
    if (keys.Key(i).substr(0, prefix.size()) == prefix) return i;
  return keys.Size();
}

// Keys the index holds, whole and in part, and a few it may not hold.
std::vector<std::string> Probes(const xbase::KeyList& keys) {
  std::vector<std::string> probes = {"", " ", "0", "\xff", "\x80\xa0"};
  const size_t n = keys.Size();
  for (size_t i : {size_t{0}, n / 3, n / 2, n > 0 ? n - 1 : 0}) {
    if (i >= n) continue;
    const std::string_view key = keys.Key(i);
    probes.emplace_back(key);
    probes.emplace_back(key.substr(0, (key.size() + 1) / 2));
    std::string after(key);
    after.back() = static_cast<char>(after.back() + 1);
    probes.push_back(after);
  }
  return probes;
}

void SeekInIndex(const xbase::NtxIndex& index, const std::vector<std::string>& probes) {
  for (const std::string& probe : probes) {
    const std::string_view prefix =
        std::string_view(probe).substr(0, static_cast<size_t>(index.Keys().KeySize()));
    fuzz::Require(index.FindFirst(probe) == FirstByScan(index.Keys(), prefix),
                  "a seek in the index disagrees with a scan of its keys");
  }
}

xbase::Table& SampleTable() {
  static xbase::Table table;
  if (!table.IsOpen()) table.Open(fuzz::SampleTablePath());
  return table;
}

void WalkAndSeek(xbase::Table& table, const std::vector<std::string>& probes) {
  uint32_t visited = 0;
  for (table.First(); !table.Eof(); table.Next())
    fuzz::Require(++visited <= table.RecordCount(), "the walk in index order did not end");
  for (const std::string& probe : probes) {
    if (table.Seek(platform::Cp866ToUtf8(probe)))
      fuzz::Require(!table.Eof() && !table.IsDeleted(), "a seek stands on a hidden record");
    else
      fuzz::Require(table.Eof(), "a failed seek is not at end of file");
  }
  for (uint32_t recNo : {1u, 2u, table.RecordCount(), table.RecordCount() + 1}) {
    table.GoTo(recNo);
    table.Next();
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  xbase::Table& table = SampleTable();
  const std::filesystem::path path = fuzz::WriteScratchFile("FUZZ.NTX", fuzz::AsBytes(data, size));
  std::vector<std::string> probes;
  try {
    const auto index = xbase::NtxIndex::Load(path);
    probes = Probes(index->Keys());
    SeekInIndex(*index, probes);
  } catch (const xbase::Error& error) {
    fuzz::Require(std::string(error.what()).find(path.string()) != std::string::npos,
                  "an error about an index does not name its file");
    return 0;
  }
  table.CloseIndexes();
  try {
    table.OpenIndex(path);
  } catch (const xbase::Error&) {  // keys of records the table does not have, say
    return 0;
  }
  WalkAndSeek(table, probes);
  table.SetOrder(0);
  return 0;
}
