// Showing the prepared register: the viewer program beside the program, the built-in preview, and
// the question after a failed hand-over to the viewer.
#include "reports/show_report.h"

#include <gtest/gtest.h>

#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "common/sub_program.h"
#include "report_engine/frp_file.h"
#include "support/installation.h"
#include "support/temp_dir.h"

namespace {

namespace fs = std::filesystem;

// Tests of reports::ShowBankReport that swap its hooks (the question, the preview and the program
// launch) for lambdas recording what was asked, how many previews opened and which command lines
// ran in which folder. The fixture prepares a one-band report once, keeps the company MORVA.INI in
// a temporary folder and can put a DeziZA.exe file beside it. Each test sets the settings, the
// viewer file or the answer, then calls Show() and checks which path was taken: launch the viewer
// with the pages, open the preview, or ask. The last tests replace the recording launcher with the
// real one.
class ShowBankReportTest : public ::testing::Test {
 protected:
  ShowBankReportTest() {
    // Checks the message kind and the Yes/No/Cancel buttons on every question and returns answer_,
    // so a test picks the branch by setting answer_ before Show().
    seams_.ask = [this](const std::string& text, common::MsgKind kind, common::MsgButtons buttons,
                        int) {
      questions_.push_back(text);
      EXPECT_EQ(kind, common::MsgKind::kConfirmation);
      EXPECT_EQ(buttons, common::kMbYes | common::kMbNo | common::kMbCancel);
      return answer_;
    };
    seams_.showPreview = [this](report::Report&) { ++previews_; };
    // Always reports success, so a write that worked leads straight to a recorded launch; later
    // tests replace this hook with the real launcher.
    seams_.runSubProgram = [this](std::string_view commandLine, std::string_view workingDir) {
      started_.push_back(std::string(commandLine) + " in " + std::string(workingDir));
      return true;
    };
    // The pages are prepared once so each test can compare the written ved.frp with
    // rep_.Prepared().
    rep_.Prepare();
  }
  // ShowBankReport leaves the process in the program folder (checked in the first test); the
  // destructor body runs before dir_ is destroyed, so the process leaves the temporary folder
  // first.
  ~ShowBankReportTest() override { fs::current_path(startFolder_); }

  void Settings(const std::string& lines) { testsupport::WriteIni(dir_ / "MORVA.INI", lines); }
  void PutViewer() { testsupport::WriteFile(dir_ / "DeziZA.exe", "#!/bin/sh\n"); }
  void Show() { reports::ShowBankReport(rep_, dir_.Prefix(), iniFirm_, seams_); }

  fs::path startFolder_ = fs::current_path();
  testsupport::TempDir dir_;
  // Needs dir_ to be built already, which holds because dir_ is declared above it.
  settings::SettingsFile iniFirm_{settings::File::kCompany, dir_.Prefix() + "MORVA.INI"};
  report::Report rep_ = report::Report::FromJson(R"({"format": "bank-report-template",
    "version": 1, "name": "t", "bands": [{"kind": "title", "height": 10, "objects": [
    {"left": 0, "top": 0, "width": 100, "height": 5, "text": "Реестр"}]}]})");
  reports::ShowReportSeams seams_;
  std::vector<std::string> questions_;
  std::vector<std::string> started_;
  int previews_ = 0;
  int answer_ = common::kIdYes;
};

TEST_F(ShowBankReportTest, ViewerGetsThePagesAndNoPreviewIsShown) {
  // An empty file (key absent), 1 and да must all count as the viewer switched on.
  for (const char* settings : {"", "[Main]\r\nbFRView=1\r\n", "[Main]\r\nbFRView=да\r\n"}) {
    Settings(settings);
    PutViewer();
    started_.clear();
    Show();
    // Added after Show() but still labels every check below it with the settings text.
    SCOPED_TRACE(settings);
    // The command line names only the program and ved.frp, relative to the working folder, which
    // is the program folder prefix.
    EXPECT_EQ(started_, std::vector<std::string>{"DeziZA.exe ved.frp in " + dir_.Prefix()});
    EXPECT_EQ(previews_, 0);
    EXPECT_EQ(report::LoadPrepared((dir_ / "ved.frp").string()), rep_.Prepared());
    EXPECT_EQ(fs::current_path(), dir_.Path());
  }
}

// The first Show() has no viewer file at all; the second has the file but bFRView=0, and neither
// writes the pages file.
TEST_F(ShowBankReportTest, WithoutTheViewerOrWithItSwitchedOffThePreviewOpens) {
  Show();
  EXPECT_EQ(previews_, 1);
  Settings("[Main]\r\nbFRView=0\r\n");
  PutViewer();
  Show();
  EXPECT_EQ(previews_, 2);
  EXPECT_TRUE(started_.empty());
  EXPECT_TRUE(questions_.empty());
  EXPECT_FALSE(fs::exists(dir_ / "ved.frp"));
}

TEST_F(ShowBankReportTest, AFailedHandOverAsksWhetherToPreview) {
  PutViewer();
  fs::create_directory(dir_ / "ved.frp");  // the pages cannot be written under that name
  const struct {
    int answer;
    int previews;
  } cases[] = {{common::kIdYes, 1}, {common::kIdNo, 0}, {common::kIdCancel, 0}};
  for (const auto& c : cases) {
    answer_ = c.answer;
    previews_ = 0;
    questions_.clear();
    Show();
    EXPECT_EQ(questions_, std::vector<std::string>{reports::kViewerFailureQuestion});
    EXPECT_EQ(previews_, c.previews);
    // The pages could not be written, so the launcher is never reached.
    EXPECT_TRUE(started_.empty());
  }
}

TEST_F(ShowBankReportTest, AViewerThatCannotStartShowsNothingFurther) {
  PutViewer();  // not executable: the launcher cannot start it
  settings::SettingsFile iniGlobal(settings::File::kGlobal, dir_.Prefix() + "GLOBAL.INI");
  std::vector<std::string> warnings;
  seams_.runSubProgram = [&](std::string_view commandLine, std::string_view workingDir) {
    return common::RunSubProgram(commandLine, workingDir, common::kShowNormal, iniGlobal, 100,
                                 [&](const std::string& text) { warnings.push_back(text); });
  };
  Show();
  ASSERT_EQ(warnings.size(), 1u);
  // rfind at position 0 tests that the warning begins with the given prefix.
  EXPECT_EQ(warnings[0].rfind("Ошибка:", 0), 0u);
  // A launch that fails only warns: unlike a failed write, it neither asks nor previews.
  EXPECT_EQ(previews_, 0);
  EXPECT_TRUE(questions_.empty());
}

TEST_F(ShowBankReportTest, TheRealViewerProgramIsStartedWithThePagesFile) {
  // A stand-in viewer that keeps what it was given, in its working folder.
  testsupport::WriteFile(dir_ / "DeziZA.exe", "#!/bin/sh\ncp \"$1\" seen.frp\n");
  // Execute permission lets the real launcher run the script.
  fs::permissions(dir_ / "DeziZA.exe", fs::perms::owner_all);
  settings::SettingsFile iniGlobal(settings::File::kGlobal, dir_.Prefix() + "GLOBAL.INI");
  // The real hooks take the global settings file and the value 100, which the last check finds
  // stored as Kadr/iScaleFactor.
  seams_ = reports::WindowedShowReportSeams(iniGlobal, 100);
  Show();
  // The script copies its first argument to seen.frp in its working folder, so a match shows it
  // got the pages file and ran in the program folder.
  EXPECT_EQ(report::LoadPrepared((dir_ / "seen.frp").string()), rep_.Prepared());
  EXPECT_EQ(platform::ProfileFile(iniGlobal.FileName()).ReadInteger("Kadr", "iScaleFactor", 0),
            100);
}

}  // namespace

namespace {

TEST(ViewerProgram, NeedsExactlyOneFileName) {
  const std::string viewer = VIEWER_PROGRAM;
  // std::system returns a wait status; WEXITSTATUS extracts the exit code, which must be 2 both
  // for no file name and for two.
  EXPECT_EQ(WEXITSTATUS(std::system(("'" + viewer + "' 2>/dev/null").c_str())), 2);
  EXPECT_EQ(WEXITSTATUS(std::system(("'" + viewer + "' a.frp b.frp 2>/dev/null").c_str())), 2);
}

}  // namespace
