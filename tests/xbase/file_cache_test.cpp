// Reopening tables: an unchanged file is served from memory, and any change on disk, however
// small its trace, is read again; what an open table holds survives eviction.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <chrono>
#include <filesystem>
#include <functional>
#include <ostream>
#include <string>
#include <utility>
#include <vector>

#include "platform/file_cache.h"
#include "support/temp_dir.h"
#include "xbase/dbf_file.h"
#include "xbase/dbf_writer.h"
#include "xbase/error.h"
#include "xbase/ntx_file.h"
#include "xbase/table.h"

namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;
using platform::FileCache;
using testsupport::ReadFile;
using testsupport::TempDir;

using Staff = std::vector<std::pair<std::string, std::string>>;  // UNIC, SURNAME

void WriteStaff(const fs::path& path, const Staff& staff) {
  xbase::DbfWriter writer(path, {{"UNIC", 'C', 8}, {"SURNAME", 'C', 25}});
  for (const auto& [unic, surname] : staff) writer.Append({{"UNIC", unic}, {"SURNAME", surname}});
  writer.Save();
}

timespec ModifiedTime(const fs::path& path) {
  struct stat state {};
  EXPECT_EQ(::stat(path.c_str(), &state), 0) << path;
  return state.st_mtim;
}

void SetModifiedTime(const fs::path& path, timespec modified) {
  const timespec times[2] = {{0, UTIME_OMIT}, modified};
  ASSERT_EQ(::utimensat(AT_FDCWD, path.c_str(), times, 0), 0) << path;
}

int64_t ChangedNs(const fs::path& path) {
  struct stat state {};
  EXPECT_EQ(::stat(path.c_str(), &state), 0) << path;
  return int64_t{state.st_ctim.tv_sec} * 1'000'000'000 + state.st_ctim.tv_nsec;
}

// Waits until the file system's clock has moved on from the file's last change, so that a change
// made now shows at least in the change time (within one tick it would leave no trace at all).
void AwaitNextTick(const fs::path& file) {
  const fs::path probe = file.parent_path() / "tick.probe";
  const int64_t last = ChangedNs(file);
  do testsupport::WriteFile(probe, "x");
  while (ChangedNs(probe) <= last);
}

class FileCacheTest : public ::testing::Test {
 protected:
  void SetUp() override {
    cache_.SetSettleTime(0ns);  // the files of a test are only just written
    WriteStaff(dbf_, {{"1", "Петров"}, {"2", "Иванов"}, {"3", "Абрамов"}});
    xbase::Table table;
    table.Open(dbf_);
    table.CreateIndex(ntx_, "UNIC", false);
  }
  void TearDown() override {
    cache_.SetSettleTime(FileCache::kDefaultSettleTime);
    cache_.SetBudget(FileCache::kDefaultBudget);
  }

  // The employee's surname as a per-employee lookup finds it: open, seek, read, close.
  std::string Lookup(const std::string& unic, const fs::path& dbf, const fs::path& ntx) {
    xbase::Table table;
    table.Open(dbf);
    table.OpenIndex(ntx);
    return table.Seek(unic) ? table.Text("SURNAME") : "";
  }
  std::string Lookup(const std::string& unic) { return Lookup(unic, dbf_, ntx_); }

  // The memory that holding the table takes, measured from an empty cache; the table stays held.
  size_t CostOf(const fs::path& dbf) {
    cache_.SetBudget(0);
    cache_.SetBudget(FileCache::kDefaultBudget);
    xbase::Table table;
    table.Open(dbf);
    return cache_.Stats().heldBytes;
  }

  FileCache& cache_ = FileCache::Process();
  TempDir dir_;
  fs::path dbf_ = dir_ / "ANK.DBF";
  fs::path ntx_ = dir_ / "ank.ntx";
};

TEST_F(FileCacheTest, ReopeningUnchangedFilesReadsNeitherUnderAnySpelling) {
  EXPECT_EQ(Lookup("2"), "Иванов");
  const FileCache::Statistics before = cache_.Stats();

  fs::create_directory(dir_ / "sub");
  fs::create_symlink(ntx_, dir_ / "link.ntx");
  const fs::path otherDbf = dir_ / "sub" / ".." / "ANK.DBF";
  EXPECT_EQ(Lookup("3", otherDbf, dir_ / "link.ntx"), "Абрамов");
  EXPECT_EQ(Lookup("1"), "Петров");
  EXPECT_EQ(Lookup("4"), "");

  const FileCache::Statistics after = cache_.Stats();
  EXPECT_EQ(after.loads, before.loads);
  EXPECT_EQ(after.hits, before.hits + 6);

  xbase::Table table;  // the shared bytes still carry the name the caller used
  table.Open(otherDbf);
  EXPECT_EQ(table.Path(), otherDbf);
}

// The cache remembers where a spelling led; a link turned to another table must still give that
// table's records, and the first table under its own name its own.
TEST_F(FileCacheTest, ASpellingThatNowLeadsToAnotherTableGivesThatTable) {
  const fs::path other = dir_ / "OTHER.DBF";
  WriteStaff(other, {{"1", "Сидоров"}});
  const fs::path link = dir_ / "LINK.DBF";
  fs::create_symlink(dbf_, link);
  xbase::Table table;
  table.Open(link);
  EXPECT_EQ(table.Text("SURNAME"), "Петров");
  table.Close();

  fs::remove(link);
  fs::create_symlink(other, link);
  table.Open(link);
  EXPECT_EQ(table.Text("SURNAME"), "Сидоров");
  table.Close();
  table.Open(dbf_);
  EXPECT_EQ(table.Text("SURNAME"), "Петров");
}

struct Change {
  const char* name;
  std::function<void(const fs::path& file, const fs::path& scratch)> apply;
  const char* surnameOf1;  // what the lookup of employee 1 must find afterwards
};

void PrintTo(const Change& change, std::ostream* out) {
  *out << change.name;
}

class FileCacheChangeTest : public FileCacheTest, public ::testing::WithParamInterface<Change> {};

TEST_P(FileCacheChangeTest, AChangedTableIsReadAgain) {
  xbase::Table kept;  // reopened as a catalog table reopens its one table object
  const auto keptLookup = [&](const std::string& unic) {
    kept.Open(dbf_);
    kept.OpenIndex(ntx_);
    return kept.Seek(unic) ? kept.Text("SURNAME") : "";
  };
  EXPECT_EQ(Lookup("1"), "Петров");
  EXPECT_EQ(keptLookup("1"), "Петров");
  const uintmax_t size = fs::file_size(dbf_);
  const FileCache::Statistics before = cache_.Stats();

  GetParam().apply(dbf_, dir_ / "scratch.DBF");
  ASSERT_EQ(fs::file_size(dbf_), size);

  EXPECT_EQ(Lookup("1"), GetParam().surnameOf1);
  EXPECT_EQ(cache_.Stats().loads, before.loads + 1);  // the table; its index is unchanged
  EXPECT_EQ(keptLookup("1"), GetParam().surnameOf1);
}

// Another program's version of the table: the same size, employee 1 renamed.
void WriteRenamed(const fs::path& scratch) {
  WriteStaff(scratch, {{"1", "Сидоров"}, {"2", "Иванов"}, {"3", "Абрамов"}});
}

INSTANTIATE_TEST_SUITE_P(
    Changes, FileCacheChangeTest,
    ::testing::Values(Change{"ReplacedKeepingSizeAndModificationTime",
                             [](const fs::path& file, const fs::path& scratch) {
                               const timespec modified = ModifiedTime(file);
                               WriteRenamed(scratch);
                               fs::rename(scratch, file);
                               SetModifiedTime(file, modified);
                             },
                             "Сидоров"},
                      Change{"RewrittenInPlaceWithItsModificationTimeSetBack",
                             [](const fs::path& file, const fs::path& scratch) {
                               const timespec modified = ModifiedTime(file);
                               WriteRenamed(scratch);
                               AwaitNextTick(file);
                               testsupport::WriteFile(file, ReadFile(scratch));
                               SetModifiedTime(file, modified);
                             },
                             "Сидоров"},
                      Change{"Touched",
                             [](const fs::path& file, const fs::path&) {
                               timespec modified = ModifiedTime(file);
                               modified.tv_sec -= 3600;
                               SetModifiedTime(file, modified);
                             },
                             "Петров"}),
    [](const ::testing::TestParamInfo<Change>& info) { return std::string(info.param.name); });

TEST_F(FileCacheTest, AFileChangedTooRecentlyToTrustIsReadAtEveryOpen) {
  cache_.SetSettleTime(std::chrono::hours(1));
  const fs::path fresh = dir_ / "FRESH.DBF";
  WriteStaff(fresh, {{"5", "Громов"}});
  const uint64_t loads = cache_.Stats().loads;
  xbase::Table table;
  for (int open = 0; open < 2; ++open) table.Open(fresh);
  EXPECT_EQ(cache_.Stats().loads, loads + 2);

  cache_.SetSettleTime(0ns);
  for (int open = 0; open < 2; ++open) table.Open(fresh);
  EXPECT_EQ(cache_.Stats().loads, loads + 3);
  EXPECT_EQ(table.Text("SURNAME"), "Громов");
}

TEST_F(FileCacheTest, EvictionNeverTakesTheBytesOfAnOpenTable) {
  const fs::path other = dir_ / "OTHER.DBF";
  WriteStaff(other, {{"7", "Яковлев"}, {"8", "Громов"}, {"9", "Удалов"}});
  const size_t oneTable = CostOf(dbf_);
  ASSERT_EQ(CostOf(other), oneTable);
  cache_.SetBudget(oneTable);  // room for one of the two tables

  xbase::Table first;
  first.Open(dbf_);
  first.OpenIndex(ntx_);  // the index alone does not fit beside the table
  const uint64_t evictions = cache_.Stats().evictions;
  xbase::Table second;
  second.Open(other);
  EXPECT_GT(cache_.Stats().evictions, evictions);

  cache_.SetBudget(0);
  EXPECT_EQ(cache_.Stats().entries, 0u);
  EXPECT_EQ(cache_.Stats().heldBytes, 0u);
  ASSERT_TRUE(first.Seek("3"));
  EXPECT_EQ(first.Text("SURNAME"), "Абрамов");
  second.GoTo(3);
  EXPECT_EQ(second.Text("SURNAME"), "Удалов");

  const uint64_t loads = cache_.Stats().loads;
  EXPECT_EQ(Lookup("2"), "Иванов");
  EXPECT_EQ(Lookup("2"), "Иванов");
  EXPECT_EQ(cache_.Stats().loads, loads + 4);  // nothing is held under a budget of nothing
}

// The payroll library takes what it needs from SPIS.DBF and NY.DBF in one pass: holding their
// bytes for the rest of the run would cost as much memory again as the tables.
TEST_F(FileCacheTest, ATableReadOnceIsCheckedAlikeAndLeavesNothingHeld) {
  cache_.SetBudget(0);
  cache_.SetBudget(FileCache::kDefaultBudget);
  const FileCache::Statistics before = cache_.Stats();
  {
    const std::shared_ptr<const xbase::DbfFile> table = xbase::DbfFile::ReadOnce(dbf_);
    ASSERT_EQ(table->RecordCount(), 3u);
    EXPECT_EQ(table->Record(2).Raw(table->Fields().Find("SURNAME")).substr(0, 2),
              std::string_view("\x88\xA2"));  // "Ив" in the tables' code page
  }
  const FileCache::Statistics after = cache_.Stats();
  EXPECT_EQ(after.entries, 0u);
  EXPECT_EQ(after.loads, before.loads);

  std::string bytes = ReadFile(dbf_);
  bytes[8] = 1;  // a header one byte long is refused by name, as by an open
  testsupport::WriteFile(dir_ / "BAD.DBF", bytes);
  try {
    xbase::DbfFile::ReadOnce(dir_ / "BAD.DBF");
    FAIL() << "a damaged table was read";
  } catch (const xbase::Error& error) {
    EXPECT_NE(std::string(error.what()).find("BAD.DBF повреждена"), std::string::npos)
        << error.what();
  }
}

TEST_F(FileCacheTest, TheLeastRecentlyUsedTableGoesFirst) {
  const fs::path other = dir_ / "OTHER.DBF";
  WriteStaff(other, {{"7", "Яковлев"}, {"8", "Громов"}, {"9", "Удалов"}});
  const size_t oneTable = CostOf(dbf_);
  ASSERT_EQ(CostOf(other), oneTable);
  cache_.SetBudget(2 * oneTable);
  // Each open by a table of its own: a table object keeps what it last read itself.
  const auto open = [](const fs::path& path) { xbase::Table().Open(path); };
  open(dbf_);
  open(other);
  open(dbf_);  // now the more recently used
  cache_.SetBudget(oneTable);
  const uint64_t loads = cache_.Stats().loads;
  open(dbf_);
  EXPECT_EQ(cache_.Stats().loads, loads);
  open(other);
  EXPECT_EQ(cache_.Stats().loads, loads + 1);
}

TEST_F(FileCacheTest, ATableReopensWhatItLastReadWithoutTheCacheWhileUnchanged) {
  xbase::Table table;
  table.Open(dbf_);
  table.OpenIndex(ntx_);
  const FileCache::Statistics before = cache_.Stats();
  for (int i = 0; i < 3; ++i) {
    table.Open(dbf_);
    table.OpenIndex(ntx_);
    EXPECT_TRUE(table.Seek("2"));
    EXPECT_EQ(table.Text("SURNAME"), "Иванов");
  }
  EXPECT_EQ(cache_.Stats().hits, before.hits);
  EXPECT_EQ(cache_.Stats().loads, before.loads);
}

TEST_F(FileCacheTest, FilesTheEngineWritesAreNeverServedStale) {
  const size_t tableCost = CostOf(dbf_);
  xbase::Table reader;
  reader.Open(dbf_);
  reader.OpenIndex(ntx_);

  // Rebuilt on another key while the reader keeps the old one open.
  xbase::Table writer;
  writer.Open(dbf_);
  writer.CreateIndex(ntx_, "SURNAME", false);
  std::vector<uint32_t> order;
  xbase::Table later;
  later.Open(dbf_);
  later.OpenIndex(ntx_);
  for (later.First(); !later.Eof(); later.Next()) order.push_back(later.RecNo());
  EXPECT_EQ(order, (std::vector<uint32_t>{3, 2, 1}));  // Абрамов, Иванов, Петров
  ASSERT_TRUE(reader.Seek("2"));
  EXPECT_EQ(reader.Text("SURNAME"), "Иванов");

  // A table rewritten by the engine is dropped from memory at once, not at its next open.
  const size_t held = cache_.Stats().heldBytes;
  WriteStaff(dbf_, {{"1", "Петров"}, {"2", "Иванов"}, {"3", "Абрамов"}, {"4", "Громов"}});
  EXPECT_EQ(cache_.Stats().heldBytes, held - tableCost);
  later.Open(dbf_);
  EXPECT_EQ(later.RecordCount(), 4u);
}

TEST(KeyList, KnowsItsLowestAndHighestRecordNumbers) {
  struct Case {
    std::vector<uint32_t> recNos;
    uint32_t lowest, highest;
  };
  for (const Case& c : {Case{{}, 0, 0}, Case{{5, 2, 9}, 2, 9}, Case{{3, 0, 1}, 0, 3}}) {
    xbase::KeyList keys(2);
    for (uint32_t recNo : c.recNos) keys.Add("ab", recNo);
    EXPECT_EQ(keys.LowestRecNo(), c.lowest);
    EXPECT_EQ(keys.HighestRecNo(), c.highest);
  }
}

}  // namespace
