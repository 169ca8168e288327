// The command line: run mode keywords, the record number, the title box and the exit codes.
#include "app/entry.h"

#include <gtest/gtest.h>

#include "support/recording_user_interface.h"
#include "xbase/error.h"

namespace {

using testsupport::RecordingUserInterface;

struct EntryCase {
  std::vector<std::string> args;
  std::vector<std::string> runs;  // "recNo,keyword of the run mode" of each call of the run
  std::vector<std::string> boxes;
};

// Runs the entry with a callback that records each run as "recNo,keyword" instead of doing it, so
// a case shows which mode and record number the arguments choose without touching any
// installation.
std::vector<std::string> Runs(const std::vector<std::string>& args, RecordingUserInterface& ui) {
  std::vector<std::string> runs;
  app::RunEntry(args, ui, [&runs](int recNo, common::RunMode runMode) {
    runs.push_back(std::to_string(recNo) + "," + std::string(common::RunModeKeyword(runMode)));
  });
  return runs;
}

// Only an absent or empty first argument shows the title box; a keyword must match exactly, in
// case and without spaces or a shorter prefix, or nothing runs and nothing is shown, and words
// after the record number are ignored.
TEST(Entry, ChoosesTheRunModeOrShowsTheTitle) {
  const std::vector<EntryCase> cases = {
      {{}, {}, {"Банк|ZoviZezu VUZ"}},
      {{""}, {}, {"Банк|ZoviZezu VUZ"}},
      {{"REESTR_BANK", "12"}, {"12,REESTR_BANK"}, {}},
      {{"OPEN_BANK", "3"}, {"3,OPEN_BANK"}, {}},
      {{"REMAKE_BANK", "7", "ignored"}, {"7,REMAKE_BANK"}, {}},
      {{"reestr_bank", "12"}, {}, {}},
      {{"Reestr_Bank"}, {}, {}},
      {{"REESTR"}, {}, {}},
      {{"REESTR_BANK "}, {}, {}},
  };
  for (const EntryCase& c : cases) {
    // A fresh interface for each case, so the boxes of one case cannot show up in the next.
    RecordingUserInterface ui;
    EXPECT_EQ(Runs(c.args, ui), c.runs) << testing::PrintToString(c.args);
    EXPECT_EQ(ui.boxes, c.boxes) << testing::PrintToString(c.args);
  }
}

TEST(Entry, RecordNumberDefaultsToOne) {
  struct Case {
    std::vector<std::string> args;
    int recNo;
  };
  // The second argument counts only when it is a whole int with an optional sign: empty text,
  // letters, trailing text, a fraction or a number beyond int all fall back to 1, while 0 and
  // negatives are kept as given.
  const std::vector<Case> cases = {
      {{"REESTR_BANK"}, 1},        {{"REESTR_BANK", ""}, 1},
      {{"REESTR_BANK", "abc"}, 1}, {{"REESTR_BANK", "12x"}, 1},
      {{"REESTR_BANK", "1.5"}, 1}, {{"REESTR_BANK", "0"}, 0},
      {{"OPEN_BANK", "0"}, 0},     {{"REESTR_BANK", "+4"}, 4},
      {{"REESTR_BANK", "-3"}, -3}, {{"REESTR_BANK", "99999999999"}, 1},
  };
  for (const Case& c : cases)
    EXPECT_EQ(app::RecordNumberArgument(c.args), c.recNo) << testing::PrintToString(c.args);
  RecordingUserInterface ui;
  // Zero reaches the run unchanged, so the default replaces only unreadable text, not a zero
  // record number.
  EXPECT_EQ(Runs({"OPEN_BANK", "0"}, ui), std::vector<std::string>{"0,OPEN_BANK"});
}

TEST(ExitCode, ZeroAfterARunAndOneWithTheErrorBoxAfterAnError) {
  RecordingUserInterface ui;
  EXPECT_EQ(app::ExitCodeOf(ui, [] {}), 0);
  EXPECT_TRUE(ui.boxes.empty());

  // An error's box reads "error|kind|message", the kind being the exception's type name.
  EXPECT_EQ(app::ExitCodeOf(ui, [] { throw xbase::Error("Нет файла SPIS.DBF"); }), 1);
  EXPECT_EQ(ui.boxes, std::vector<std::string>{"error|xbase::Error|Нет файла SPIS.DBF"});

  // The same interface is reused, so the earlier box is cleared to count only the next one.
  ui.boxes.clear();
  // Even a thrown value that is no exception ends with exit code 1 and exactly one error box.
  EXPECT_EQ(app::ExitCodeOf(ui, [] { throw 42; }), 1);
  ASSERT_EQ(ui.boxes.size(), 1u);
  EXPECT_EQ(ui.boxes[0].rfind("error|", 0), 0u);
}

}  // namespace
