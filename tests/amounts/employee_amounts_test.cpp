// The employee's amounts for the exchange file, as asked of a scripted payroll library.
#include "amounts/employee_amounts.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "support/fake_payroll_library.h"
#include "support/installation.h"

namespace {

namespace fs = std::filesystem;
using testsupport::TenThousandths;
using Calls = std::vector<std::string>;

// A temporary installation with company folder FIRM1 and report year 2008, plus a scripted payroll
// library that records every call in `calls`. amounts_ reads the company settings through
// context_.
class EmployeeAmountsTest : public ::testing::Test {
 protected:
  // Opens the employee list, so that StandOn can move to a record before the amounts are asked.
  void SetUp() override { tables_.ApTSpis().Open(); }
  // Restores the current folder captured at construction, so that a change made during one test
  // does not carry into the next.
  void TearDown() override { fs::current_path(startFolder_); }

  // Each call replaces the whole company MORVA.INI, so keys from an earlier loop case do not
  // remain.
  void Settings(const std::string& lines) {
    testsupport::WriteIni(inst_.Company() / "MORVA.INI", lines);
  }
  void StandOn(uint32_t recNo) { tables_.ApTSpis()->GoTo(recNo); }

  fs::path startFolder_ = fs::current_path();
  testsupport::Installation inst_;
  // Members are initialised in declaration order: inst_ comes before tables_, iniFirm_ and
  // context_, which use its folders, and context_ comes before amounts_.
  data::TDModSpis tables_{inst_.ProgramDir(), settings::MyOrgSettings(inst_.ProgramDir()), "2008"};
  settings::SettingsFile iniFirm_ =
      settings::CompanySettings(inst_.ProgramDir(), "FIRM1\\", "2008");
  testsupport::FakePayrollLibrary library_;
  amounts::RunContext context_{tables_, library_, iniFirm_, inst_.ProgramDir(), "2008"};
  amounts::EmployeeAmounts amounts_{context_};
};

// The recorded calls fix the order of work. First the move to record 4, then the half-month list
// for month 3 with the first-half flag 1, then reading the list, and only then SumInHand with no
// kind.
TEST_F(EmployeeAmountsTest, FileAmountBuildsThePeriodListBeforeAskingTheAmount) {
  Settings("[Main]\r\niLastMes=3\r\n[Vedom]\r\nb1Half=1\r\n");
  library_.sumInHand[""] = TenThousandths(150000000);
  StandOn(4);
  EXPECT_EQ(amounts_.EmployeeFileAmount(), TenThousandths(150000000));
  EXPECT_EQ(library_.calls, (Calls{"SpisGoTo(4)", "MakeListSumNY_OnHalf(3,3,1,0)",
                                   "GetListSumNY(1)", "SumInHand()"}));
  // ListSumNY keeps the list the library handed out, 100 here, for the later writ deduction.
  EXPECT_EQ(amounts_.ListSumNY(), 100);
}

// An empty company file leaves kRunMonth at its default 12 and b1Half at false, which gives
// (12,12,0,0). The unset library amount gives zero Money.
TEST_F(EmployeeAmountsTest, FileAmountWithoutSettingsTakesTheWholeOfDecember) {
  StandOn(1);
  EXPECT_EQ(amounts_.EmployeeFileAmount(), common::Money());
  EXPECT_EQ(library_.calls, (Calls{"SpisGoTo(1)", "MakeListSumNY_OnHalf(12,12,0,0)",
                                   "GetListSumNY(1)", "SumInHand()"}));
}

// SumInHand receives the kind only when iFilVidNY is 1 and sVidNY is kept. Choices 0 and 2, or
// choice 1 without a kind, ask without one.
TEST_F(EmployeeAmountsTest, FileAmountTakesTheSingleKindOnlyWhenChosen) {
  const struct {
    const char* settings;
    const char* askedKind;
  } cases[] = {
      {"[Vedom]\r\niFilVidNY=1\r\nsVidNY=ПРЕМ\r\n", "ПРЕМ"},
      {"[Vedom]\r\niFilVidNY=0\r\nsVidNY=ПРЕМ\r\n", ""},
      {"[Vedom]\r\niFilVidNY=2\r\nsVidNY=ПРЕМ\r\n", ""},
      {"[Vedom]\r\niFilVidNY=1\r\n", ""},
  };
  for (const auto& c : cases) {
    Settings(c.settings);
    // Cleared on each pass, so that back() is the last call of this case alone.
    library_.calls.clear();
    StandOn(2);
    amounts_.EmployeeFileAmount();
    EXPECT_EQ(library_.calls.back(), "SumInHand(" + std::string(c.askedKind) + ")") << c.settings;
  }
}

// Both amounts are clamped below at zero: -1 and -150000000 give 0, while 1 and 12345678 pass
// unchanged.
TEST_F(EmployeeAmountsTest, AnAmountNotAboveZeroCountsAsZero) {
  const struct {
    int64_t fromLibrary;
    int64_t amount;
  } cases[] = {{-1, 0}, {-150000000, 0}, {0, 0}, {1, 1}, {12345678, 12345678}};
  StandOn(1);
  for (const auto& c : cases) {
    library_.sumInHand[""] = TenThousandths(c.fromLibrary);
    library_.sumYderHalfForKod = TenThousandths(c.fromLibrary);
    EXPECT_EQ(amounts_.EmployeeFileAmount(), TenThousandths(c.amount)) << c.fromLibrary;
    EXPECT_EQ(amounts_.WritDeductionSum(), TenThousandths(c.amount)) << c.fromLibrary;
  }
}

// With no month kept, the writ month defaults to January (kRunMonthOfWrits), and the second half
// gives index 2. Month 3 gives 6, or 5 with b1Half=1. Month 12 gives 24. sVidIspList replaces the
// default kind АЛИМ.
TEST_F(EmployeeAmountsTest, WritDeductionAsksTheChosenHalfMonthOfTheWritKind) {
  const struct {
    const char* settings;
    const char* call;
  } cases[] = {
      // Without a chosen month the deduction takes January, while the amount takes December.
      {"", "SumYderHalfForKod(АЛИМ,2,2,100)"},
      {"[Main]\r\niLastMes=3\r\n", "SumYderHalfForKod(АЛИМ,6,6,100)"},
      {"[Main]\r\niLastMes=3\r\n[Vedom]\r\nb1Half=1\r\n", "SumYderHalfForKod(АЛИМ,5,5,100)"},
      {"[Main]\r\niLastMes=12\r\n[Bank]\r\nsVidIspList=ИСПЛ\r\niIspList=0\r\n",
       "SumYderHalfForKod(ИСПЛ,24,24,100)"},
  };
  for (const auto& c : cases) {
    Settings(c.settings);
    // Resetting nextList makes each case's list come out as 100 again, as the expected calls
    // assume.
    library_.nextList = 1;
    library_.calls.clear();
    StandOn(1);
    amounts_.EmployeeFileAmount();
    amounts_.WritDeductionSum();
    EXPECT_EQ(library_.calls.back(), c.call) << c.settings;
  }
}

// Two employees are asked in turn, and the deduction uses the list of the second one (200), not
// the first.
TEST_F(EmployeeAmountsTest, WritDeductionRefersToTheListOfTheLastEmployeeAsked) {
  library_.sumYderHalfForKod = TenThousandths(30000000);
  StandOn(1);
  amounts_.EmployeeFileAmount();
  StandOn(2);
  amounts_.EmployeeFileAmount();
  EXPECT_EQ(amounts_.WritDeductionSum(), TenThousandths(30000000));
  EXPECT_EQ(library_.calls.back(), "SumYderHalfForKod(АЛИМ,2,2,200)");
}

// The index is 2m-1 for the first half of month m and 2m for the second half. Month 3 gives 5 and
// 6, and December's second half gives 24.
TEST(HalfIndexTest, CountsHalfMonthsThroughTheYear) {
  EXPECT_EQ(amounts::HalfIndex(1, true), 1);
  EXPECT_EQ(amounts::HalfIndex(1, false), 2);
  EXPECT_EQ(amounts::HalfIndex(3, true), 5);
  EXPECT_EQ(amounts::HalfIndex(3, false), 6);
  EXPECT_EQ(amounts::HalfIndex(12, false), 24);
}

// An absent key gives the catalogue default 1, zero and negative kinds also read as 1, and 2 and 3
// pass unchanged. The SettingsFile is built without Names.
TEST(WritIncomeKindTest, NoneChosenMeansTheFirstKind) {
  testsupport::TempDir dir;
  const struct {
    const char* settings;
    int kind;
  } cases[] = {{"", 1},
               {"[Bank]\r\niIspList=0\r\n", 1},
               {"[Bank]\r\niIspList=-2\r\n", 1},
               {"[Bank]\r\niIspList=2\r\n", 2},
               {"[Bank]\r\niIspList=3\r\n", 3}};
  // Every pass overwrites the same file, so no key from an earlier case carries over.
  for (const auto& c : cases) {
    testsupport::WriteIni(dir / "MORVA.INI", c.settings);
    EXPECT_EQ(amounts::WritIncomeKind(
                  settings::SettingsFile(settings::File::kCompany, dir.Prefix() + "MORVA.INI")),
              c.kind)
        << c.settings;
  }
}

}  // namespace
