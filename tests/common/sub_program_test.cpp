// Starting sibling programs: the command line's words, where the program is looked for, waiting
// for its end, the warning of a failed start and the scale factor written on every call.
#include "common/sub_program.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "platform/codepage.h"
#include "tests/support/temp_dir.h"

namespace {

namespace fs = std::filesystem;
using testsupport::ReadFile;
using testsupport::WriteFile;

// The current folder of the process for the length of one test.
class CurrentFolder {
 public:
  // The old folder is saved before changing, and the destructor puts it back. Copying is deleted
  // so the restore happens exactly once.
  explicit CurrentFolder(const fs::path& folder) : old_(fs::current_path()) {
    fs::current_path(folder);
  }
  CurrentFolder(const CurrentFolder&) = delete;
  CurrentFolder& operator=(const CurrentFolder&) = delete;
  ~CurrentFolder() { fs::current_path(old_); }

 private:
  fs::path old_;
};

class SubProgramTest : public ::testing::Test {
 protected:
  // A program of the program folder: a copy of a system program, or a shell script.
  fs::path CopyProgram(const fs::path& from, const std::string& name) {
    const fs::path to = dir_ / name;
    fs::copy_file(from, to, fs::copy_options::overwrite_existing);
    return to;
  }
  // owner_all is added to the permissions so the system can execute the script through its
  // #!/bin/sh line.
  fs::path WriteScript(const std::string& name, const std::string& body) {
    const fs::path path = dir_ / name;
    WriteFile(path, "#!/bin/sh\n" + body);
    fs::permissions(path, fs::perms::owner_all, fs::perm_options::add);
    return path;
  }
  // Always passes kShowNormal, the global settings and a scale factor of 100. Warnings are
  // collected instead of being shown in a box.
  bool Run(const std::string& commandLine, const std::string& workingDir = "") {
    return common::RunSubProgram(commandLine, workingDir, common::kShowNormal, iniGlobal_, 100,
                                 [this](const std::string& text) { warnings_.push_back(text); });
  }
  // MORVA.INI is stored in code page 1251, so it is converted to UTF-8 before it is compared.
  std::string StoredIni() const { return platform::Cp1251ToUtf8(ReadFile(dir_ / "MORVA.INI")); }

  testsupport::TempDir dir_;
  // Members are built in declaration order, so dir_ exists before its prefix is used here.
  settings::SettingsFile iniGlobal_ = settings::GlobalSettings(dir_.Prefix());
  std::vector<std::string> warnings_;
};

// Blanks and tabs separate words only outside double quotes. The quote marks are removed and can
// join pieces, so a"b c"d becomes the single word "ab cd", and a bare "" pair gives an empty word.
// An empty or all-blank line gives no words.
TEST(SubProgramCommandLine, WordsAreSplitAtBlanksOutsideQuotes) {
  struct Case {
    const char* line;
    std::vector<std::string> expected;
  };
  const Case cases[] = {
      {"DeziZA.exe ved.frp", {"DeziZA.exe", "ved.frp"}},
      {"  DeziZA.exe\t ved.frp  ", {"DeziZA.exe", "ved.frp"}},
      {"\"C:\\Program Files\\Z\\DeziZA.exe\" \"my report.frp\"",
       {"C:\\Program Files\\Z\\DeziZA.exe", "my report.frp"}},
      {"viewer \"\" last", {"viewer", "", "last"}},
      {"a\"b c\"d", {"ab cd"}},
      {"", {}},
      {"   ", {}},
  };
  for (const Case& c : cases) EXPECT_EQ(common::SplitCommandLine(c.line), c.expected) << c.line;
}

// A missing program gives false and one warning with number 2. The scale factor is still written
// to the [Kadr] section, with CRLF endings.
TEST_F(SubProgramTest, MissingProgramGivesTheWarningWithNumber2AndStillWritesTheScaleFactor) {
  EXPECT_FALSE(Run("DeziZA_missing.exe ved.frp", dir_.Prefix()));
  ASSERT_EQ(warnings_.size(), 1u);
  EXPECT_EQ(warnings_[0],
            "Ошибка:2 вызова подпрограммы. Возможно она заблокирована вашим антивирусом.");
  EXPECT_EQ(StoredIni(), "[Kadr]\r\niScaleFactor=100\r\n");
}

// A folder-qualified name that does not exist, an empty line and a blank line all fail the same
// way, with number 2.
TEST_F(SubProgramTest, MissingProgramNamedWithAFolderAndEmptyCommandLineAreMissingToo) {
  const std::string lines[] = {dir_.Prefix() + "bank\\DeziZA.exe ved.frp", "", "  "};
  for (const std::string& line : lines) {
    warnings_.clear();
    EXPECT_FALSE(Run(line)) << line;
    ASSERT_EQ(warnings_.size(), 1u) << line;
    EXPECT_TRUE(warnings_[0].starts_with("Ошибка:2 ")) << line;
  }
}

// A file without execute permission fails with the text SubProgramFailureText builds from EACCES,
// so the number in the warning is the system's error number.
TEST_F(SubProgramTest, ProgramThatMayNotRunGivesTheSystemsNumberForAccessRefused) {
  WriteFile(dir_ / "DeziZA.exe", "not a program");
  fs::permissions(dir_ / "DeziZA.exe", fs::perms::owner_read | fs::perms::owner_write);
  EXPECT_FALSE(Run(dir_.Prefix() + "DeziZA.exe ved.frp"));
  ASSERT_EQ(warnings_.size(), 1u);
  EXPECT_EQ(warnings_[0], common::SubProgramFailureText(EACCES));
}

// A bare name is found in the current folder; /bin/true exits with 0, so no warning appears.
TEST_F(SubProgramTest, ProgramInTheCurrentFolderIsStartedAndWaitedFor) {
  CopyProgram("/bin/true", "DeziZA.exe");
  CurrentFolder current(dir_.Path());
  EXPECT_TRUE(Run("DeziZA.exe ved.frp", dir_.Prefix()));
  EXPECT_TRUE(warnings_.empty());
  EXPECT_EQ(StoredIni(), "[Kadr]\r\niScaleFactor=100\r\n");
}

// StartAndWait passes each split word as one argument and runs the program in the given working
// folder. It returns only after the program has ended, so seen.txt already holds "ended", and the
// exit code 3 comes back.
TEST_F(SubProgramTest, ProgramRunsInTheWorkingFolderWithItsArgumentsUntilItEnds) {
  const fs::path work = dir_ / "work folder";
  fs::create_directories(work);
  WriteScript("viewer",
              "pwd > seen.txt\nfor a in \"$@\"; do echo \"[$a]\" >> seen.txt; done\n"
              "echo ended >> seen.txt\nexit 3\n");
  const std::string line = "\"" + dir_.Prefix() + "viewer\" ved.frp \"two words\"";
  const platform::ProcessEnd end = common::StartAndWait(line, dir_.Prefix() + "work folder");
  EXPECT_TRUE(end.started);
  EXPECT_EQ(end.exitCode, 3);
  // pwd prints the real path of the folder, so the Windows-style working folder reached the child
  // as that folder, blank included.
  EXPECT_EQ(ReadFile(work / "seen.txt"), work.string() + "\n[ved.frp]\n[two words]\nended\n");
}

// A started program that exits with 1 still counts as a success for RunSubProgram, and no warning
// appears.
TEST_F(SubProgramTest, ExitCodeDoesNotMakeAStartedProgramFail) {
  const fs::path program = CopyProgram("/bin/false", "DeziZA.exe");
  EXPECT_EQ(common::StartAndWait(program.string(), "").exitCode, 1);
  EXPECT_TRUE(Run(program.string() + " ved.frp"));
  EXPECT_TRUE(warnings_.empty());
}

// A program killed by a signal reports 128 plus the signal number; for SIGTERM, 15, that is 143.
TEST_F(SubProgramTest, ProgramEndedByASignalReportsIt) {
  const fs::path program = WriteScript("viewer", "kill -TERM $$\n");
  const platform::ProcessEnd end = common::StartAndWait(program.string(), "");
  EXPECT_TRUE(end.started);
  EXPECT_EQ(end.exitCode, 128 + 15);
}

// A working folder that does not exist is a failed start and gives the text built from ENOENT.
TEST_F(SubProgramTest, MissingWorkingFolderIsAFailedStart) {
  const fs::path program = CopyProgram("/bin/true", "DeziZA.exe");
  EXPECT_FALSE(Run(program.string(), dir_.Prefix() + "no such folder"));
  ASSERT_EQ(warnings_.size(), 1u);
  EXPECT_EQ(warnings_[0], common::SubProgramFailureText(ENOENT));
}

// A bare name is looked for in the current folder first and only then along PATH; a name found
// nowhere gives nullopt.
TEST_F(SubProgramTest, BareNamesAreLookedForInTheCurrentFolderBeforePath) {
  const std::optional<fs::path> alongPath = common::FindProgram("sh");
  ASSERT_TRUE(alongPath);
  // Before the test's own sh exists, the one found is not in the test folder, so the later match
  // proves the current folder comes first.
  EXPECT_NE(alongPath->parent_path(), dir_.Path());
  EXPECT_EQ(alongPath->filename(), "sh");

  WriteScript("sh", "exit 0\n");
  CurrentFolder current(dir_.Path());
  EXPECT_EQ(common::FindProgram("sh"), dir_.Path() / "sh");
  EXPECT_FALSE(common::FindProgram("no-such-program-anywhere"));
}

}  // namespace
