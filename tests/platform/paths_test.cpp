/*
 * Tests how platform::ToNativePath maps a Windows-style spelling, with backslashes and any letter
 * case, onto a tree that exists on disk. Each component is matched to a name on disk regardless of
 * case, and components not found are kept as written. A fixture builds the tree in a temporary
 * folder, including two names that differ only in case. ProgramDirOf is checked on fixed strings
 * and ExecutableDir on the running test program.
 */
#include "platform/paths.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <string>

#include "tests/support/temp_dir.h"

namespace {

namespace fs = std::filesystem;
using platform::ToNativePath;

// An installation as it came from Windows, with names in mixed letter case.
class PathsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    fs::create_directories(root_ / "FIRM1" / "work" / "YEAR2008");
    fs::create_directories(root_ / "Банк");
    testsupport::WriteFile(root_ / "FIRM1" / "work" / "YEAR2008" / "SPIS.DBF", "");
    testsupport::WriteFile(root_ / "FIRM1" / "work" / "YEAR2008" / "SPIS_FIO.NTX", "");
    testsupport::WriteFile(root_ / "Банк" / "ОТЧЁТ.TXT", "");
    // Dup and DUP can both exist only on a case-sensitive file system; they show which one a
    // case-insensitive match picks.
    testsupport::WriteFile(root_ / "Dup", "");
    testsupport::WriteFile(root_ / "DUP", "");
  }

  testsupport::TempDir dir_;
  // Members are built in declaration order, so dir_ exists before its path is taken here.
  fs::path root_ = dir_.Path();
};

TEST_F(PathsTest, NamesAreFoundWithoutRegardToLetterCase) {
  // After the first missing component, the rest stay as spelled (nothere/spis.dbf); dot components
  // are kept, not resolved, and each is still matched against its folder.
  const std::pair<const char*, const char*> cases[] = {
      {"FIRM1\\work\\YEAR2008\\SPIS.DBF", "FIRM1/work/YEAR2008/SPIS.DBF"},
      {"firm1\\WORK\\year2008\\spis.dbf", "FIRM1/work/YEAR2008/SPIS.DBF"},
      {"firm1\\work\\year2008\\spis_fio.ntx", "FIRM1/work/YEAR2008/SPIS_FIO.NTX"},
      {"Firm1/Work\\Year2008\\Spis.Dbf", "FIRM1/work/YEAR2008/SPIS.DBF"},
      {"БАНК\\отчёт.txt", "Банк/ОТЧЁТ.TXT"},
      {"банк\\ОТЧЕТ.TXT", "Банк/ОТЧЕТ.TXT"},  // Е is not Ё: a new file in the found folder
      {"firm1\\work\\", "FIRM1/work/"},
      {"firm1\\work\\YEAR2009\\", "FIRM1/work/YEAR2009/"},
      {"firm1\\New.INI", "FIRM1/New.INI"},
      {"firm1\\nothere\\spis.dbf", "FIRM1/nothere/spis.dbf"},
      {"firm1\\\\work\\.\\YEAR2008\\..\\year2008\\spis.dbf",
       "FIRM1/work/./YEAR2008/../YEAR2008/SPIS.DBF"},
      {"dup", "DUP"},  // of two names differing in case, the first in byte order
  };
  for (const auto& [spelled, expected] : cases)
    EXPECT_EQ(ToNativePath(dir_.Prefix() + spelled), root_ / expected) << spelled;
}

TEST_F(PathsTest, ExistingPathIsTakenAsSpelled) {
  // Dup exists exactly as spelled, so it wins over DUP, which comes first in byte order.
  EXPECT_EQ(ToNativePath(dir_.Prefix() + "Dup"), root_ / "Dup");
  EXPECT_EQ(ToNativePath("/"), fs::path("/"));
  EXPECT_EQ(ToNativePath(""), fs::path());
}

TEST_F(PathsTest, RelativePathIsResolvedInTheCurrentFolder) {
  const fs::path previous = fs::current_path();
  // The current folder is process-wide, so it is restored before checking; a relative input yields
  // a relative result.
  fs::current_path(root_);
  const fs::path resolved = ToNativePath("firm1\\work\\year2008\\spis.dbf");
  fs::current_path(previous);
  EXPECT_EQ(resolved, fs::path("FIRM1/work/YEAR2008/SPIS.DBF"));
}

TEST(ProgramDir, IsTheFolderWithItsSeparator) {
  const std::pair<const char*, const char*> cases[] = {
      {"/opt/demo/bank", "/opt/demo/"},
      {"/bank", "/"},
      {"bank", ""},
      {"C:\\MORVA\\BANK.EXE", "C:\\MORVA\\"},
  };
  for (const auto& [executable, expected] : cases)
    EXPECT_EQ(platform::ProgramDirOf(executable), expected) << executable;
}

TEST(ProgramDir, OfTheRunningProgramHoldsIt) {
  const std::string programDir = platform::ExecutableDir();
  ASSERT_FALSE(programDir.empty());
  EXPECT_EQ(programDir.front(), '/');
  EXPECT_EQ(programDir.back(), '/');
  EXPECT_TRUE(fs::exists(ToNativePath(programDir + "platform_tests")));
}

}  // namespace
