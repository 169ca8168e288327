// Files the program writes: whole or not at all, never through a link, never over a file of another
// kind; and the lock that keeps two runs out of one folder.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <filesystem>
#include <string>
#include <vector>

#include "platform/file_lock.h"
#include "platform/files.h"
#include "platform/io_error.h"
#include "tests/support/refused_write.h"
#include "tests/support/temp_dir.h"

namespace {

namespace fs = std::filesystem;
using testsupport::ReadFile;
using testsupport::WriteFile;

const platform::FileKind kPdf{"PDF-документ",
                              [](std::string_view head) { return head.starts_with("%PDF-"); }};

std::string ErrorOf(const std::function<void()>& work) {
  try {
    work();
  } catch (const platform::IoError& error) {
    return error.what();
  }
  return {};
}

// The fault seam refuses a new version where it would take its name: the old contents stay, no
// temporary is left, and files of other names are written as ever.
TEST(FaultSeam, ARefusedNewVersionLeavesTheOldFileAndNoTemporary) {
  testsupport::TempDir dir;
  const fs::path refusedFile = dir.Path() / "man.txt";
  WriteFile(refusedFile, "old");
  const testsupport::RefusedWrite refused("man.txt");
  errno = 0;
  EXPECT_FALSE(platform::ReplaceFileContents(refusedFile, "new"));
  EXPECT_EQ(errno, ENOSPC);
  EXPECT_EQ(ErrorOf([&] {
              platform::NewFileVersion version(refusedFile, "man.txt");
              version.Append("new");
              version.Commit(true);
            }),
            "Unable to write to man.txt");
  EXPECT_EQ(ReadFile(refusedFile), "old");
  EXPECT_TRUE(platform::ReplaceFileContents(dir.Path() / "tmp.txt", "other"));
  std::vector<std::string> names;
  for (const auto& entry : fs::directory_iterator(dir.Path()))
    names.push_back(entry.path().filename().string());
  std::sort(names.begin(), names.end());
  EXPECT_EQ(names, (std::vector<std::string>{"man.txt", "tmp.txt"}));
}

TEST(FilesOfKind, ReplaceOnlyWhatIsOfTheirKind) {
  testsupport::TempDir dir;
  const fs::path pdf = dir / "ved.pdf";
  platform::WriteFileOfKind(pdf, "%PDF-1.4 new", kPdf);  // nothing there yet
  EXPECT_EQ(ReadFile(pdf), "%PDF-1.4 new");
  platform::WriteFileOfKind(pdf, "%PDF-1.4 newer", kPdf);  // a form of an earlier run
  EXPECT_EQ(ReadFile(pdf), "%PDF-1.4 newer");
  WriteFile(pdf, "");  // an empty file holds nothing to lose
  platform::WriteFileOfKind(pdf, "%PDF-1.4 again", kPdf);
  EXPECT_EQ(ReadFile(pdf), "%PDF-1.4 again");

  // A slip of the name: the table stays as it was and the message names it.
  const fs::path table = dir / "FIRMA.DBF";
  WriteFile(table, "\x03table bytes");
  const std::string refused =
      ErrorOf([&] { platform::WriteFileOfKind(table, "%PDF-1.4 form", kPdf); });
  EXPECT_NE(refused.find(table.string()), std::string::npos) << refused;
  EXPECT_NE(refused.find("PDF-документ"), std::string::npos) << refused;
  EXPECT_EQ(ReadFile(table), "\x03table bytes");

  // A link in the way is replaced; the file it named is untouched.
  const fs::path link = dir / "link.pdf";
  fs::create_symlink("FIRMA.DBF", link);
  platform::WriteFileOfKind(link, "%PDF-1.4 form", kPdf);
  EXPECT_FALSE(fs::is_symlink(link));
  EXPECT_EQ(ReadFile(link), "%PDF-1.4 form");
  EXPECT_EQ(ReadFile(table), "\x03table bytes");

  // A folder in the way, or no folder to hold the file.
  fs::create_directory(dir / "held.pdf");
  EXPECT_NE(
      ErrorOf([&] { platform::WriteFileOfKind(dir / "held.pdf", "%PDF-", kPdf); }).find("held.pdf"),
      std::string::npos);
  EXPECT_NE(ErrorOf([&] {
              platform::WriteFileOfKind(dir / "no" / "x.pdf", "%PDF-", kPdf);
            }).find("x.pdf"),
            std::string::npos);
  // Nothing but the files above: no temporary is left behind.
  EXPECT_EQ(std::distance(fs::directory_iterator(dir.Path()), fs::directory_iterator()), 4);
}

TEST(FileLock, OneHolderAtATimeAndAKilledHolderHoldsNothing) {
  testsupport::TempDir dir;
  const fs::path path = dir / "bank.lck";
  {
    platform::FileLock first(path), second(path);
    EXPECT_TRUE(first.TryLock());
    EXPECT_FALSE(second.TryLock());
    first.Unlock();
    EXPECT_TRUE(second.TryLock());
  }

  // A process that holds the lock and is killed leaves it free.
  int ready[2];
  ASSERT_EQ(::pipe(ready), 0);
  const pid_t child = ::fork();
  if (child == 0) {
    platform::FileLock held(path);
    const char ok = held.TryLock() ? '1' : '0';
    (void)!::write(ready[1], &ok, 1);
    ::pause();
    ::_exit(0);
  }
  char answer = 0;
  ASSERT_EQ(::read(ready[0], &answer, 1), 1);
  EXPECT_EQ(answer, '1');
  platform::FileLock waiting(path);
  EXPECT_FALSE(waiting.TryLock());
  ::kill(child, SIGKILL);
  ::waitpid(child, nullptr, 0);
  EXPECT_TRUE(waiting.TryLock());
  ::close(ready[0]);
  ::close(ready[1]);

  // The lock file is never created through a link.
  const fs::path link = dir / "link.lck";
  fs::create_symlink("elsewhere", link);
  EXPECT_NE(ErrorOf([&] { platform::FileLock through(link); }).find("link.lck"), std::string::npos);
  EXPECT_FALSE(fs::exists(dir / "elsewhere"));
}

}  // namespace
