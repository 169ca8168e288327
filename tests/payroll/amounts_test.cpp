// The data module's amounts on the usual small NY.DBF: the period of the company settings, the
// group of kinds, the lists of sums and the deductions by half-month.
#include <gtest/gtest.h>

#include <ostream>
#include <string>

#include "payroll/data_module.h"
#include "payroll_installation.h"
#include "support/money.h"
#include "xbase/error.h"

namespace {

using payroll::DataModule;
using payrolltest::PayrollInstallation;
using testsupport::Roubles;

// Settings written to the company file before the question; nullptr leaves the key absent.
struct InHandCase {
  const char* lastMes;
  const char* firstHalf;
  const char* amountsChoice;
  const char* group;
  const char* kind;
  common::Money expected;
};

void PrintTo(const InHandCase& c, std::ostream* out) {
  *out << "iLastMes=" << (c.lastMes ? c.lastMes : "-")
       << " b1Half=" << (c.firstHalf ? c.firstHalf : "-")
       << " iFilVidNY=" << (c.amountsChoice ? c.amountsChoice : "-")
       << " sGroupNY=" << (c.group ? c.group : "-") << " kind='" << c.kind << "'";
}

class SumInHandTest : public ::testing::TestWithParam<InHandCase> {};

TEST_P(SumInHandTest, GivesTheAmountOfThePeriodTheSettingsChoose) {
  const InHandCase& c = GetParam();
  PayrollInstallation installation;
  platform::ProfileFile company = installation.CompanyIni();
  if (c.lastMes) company.WriteString("Main", "iLastMes", c.lastMes);
  if (c.firstHalf) company.WriteString("Vedom", "b1Half", c.firstHalf);
  if (c.amountsChoice) company.WriteString("Vedom", "iFilVidNY", c.amountsChoice);
  if (c.group) company.WriteString("Vedom", "sGroupNY", c.group);
  DataModule module(payroll::FindInstallation(installation.ProgramDir()));
  module.SpisGoTo(1);
  EXPECT_EQ(module.SumInHand(c.kind), c.expected);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, SumInHandTest,
    ::testing::Values(
        // March: accruals 35000.50 less deductions 7550.07; the deleted 99999.00 does not count.
        InHandCase{"3", nullptr, nullptr, nullptr, "", Roubles(27450.43)},
        InHandCase{"3", "0", "1", nullptr, "", Roubles(27450.43)},
        InHandCase{"3", "1", nullptr, nullptr, "", Roubles(9000.00)},
        // No month set: December; month 0 (none chosen) holds nothing.
        InHandCase{nullptr, nullptr, nullptr, nullptr, "", Roubles(12345.67)},
        InHandCase{"0", nullptr, nullptr, nullptr, "", Roubles(0)},
        InHandCase{"4", nullptr, nullptr, nullptr, "", Roubles(-1200.00)},
        // A kind: its accruals only, its code compared without trailing blanks.
        InHandCase{"3", nullptr, nullptr, nullptr, "ПРЕМ", Roubles(5000.50)},
        InHandCase{"3", nullptr, nullptr, nullptr, "ОКЛ     ", Roubles(30000.00)},
        InHandCase{"3", "1", nullptr, nullptr, "ОКЛ", Roubles(10000.00)},
        InHandCase{"3", nullptr, nullptr, nullptr, "АЛИМ", Roubles(0)},
        InHandCase{"3", nullptr, nullptr, nullptr, "НЕТТАК", Roubles(0)},
        InHandCase{"3", nullptr, nullptr, nullptr, "        ", Roubles(27450.43)},
        // The chosen group: accruals of its kinds; a deduction kind in it adds nothing.
        InHandCase{"3", nullptr, "2", "ОКЛ  ,ПРЕМ", "", Roubles(35000.50)},
        InHandCase{"3", nullptr, "2", "ПРЕМ,НДФЛ", "", Roubles(5000.50)},
        InHandCase{"3", "1", "2", "ОКЛ,ПРЕМ", "", Roubles(10000.00)},
        InHandCase{"3", nullptr, "2", nullptr, "", Roubles(0)},
        // A kind asked for wins over the group.
        InHandCase{"3", nullptr, "2", "ПРЕМ", "ОКЛ", Roubles(30000.00)}));

class DataModuleTest : public ::testing::Test {
 protected:
  PayrollInstallation installation_;
  DataModule module_{payroll::FindInstallation(installation_.ProgramDir())};
};

TEST_F(DataModuleTest, AnEmployeeOutsideTheTableOrWithoutEntriesHasNothing) {
  installation_.CompanyIni().WriteInteger("Main", "iLastMes", 3);
  for (int recNo : {0, -5, 3, 4, 1000}) {
    module_.SpisGoTo(recNo);
    EXPECT_EQ(module_.SumInHand(""), common::Money()) << recNo;
    int32_t list = module_.MakeListSumNY_OnHalf(1, 12, false);
    EXPECT_EQ(module_.SumYderHalfForKod("АЛИМ", 1, 24, list), common::Money()) << recNo;
  }
  module_.SpisGoTo(2);
  EXPECT_EQ(module_.SumInHand(""), Roubles(7000.00));
}

TEST_F(DataModuleTest, SettingsWrittenAfterCreationAreSeenAtTheNextQuestion) {
  platform::ProfileFile company = installation_.CompanyIni();
  module_.SpisGoTo(1);
  company.WriteInteger("Main", "iLastMes", 3);
  EXPECT_EQ(module_.SumInHand(""), Roubles(27450.43));
  company.WriteInteger("Main", "iLastMes", 4);  // same size of file
  EXPECT_EQ(module_.SumInHand(""), Roubles(-1200.00));
  company.WriteBool("Vedom", "b1Half", true);
  EXPECT_EQ(module_.SumInHand(""), Roubles(-400.00));
}

// The program holds the settings once it has written the run's conditions: another program's
// change mid-run is not mixed into the run's amounts, and once the hold ends it is seen again.
TEST_F(DataModuleTest, HeldSettingsAreTheOnesOfTheFirstQuestionUntilReleased) {
  platform::ProfileFile company = installation_.CompanyIni();
  company.WriteInteger("Main", "iLastMes", 4);
  module_.SpisGoTo(1);
  EXPECT_EQ(module_.SumInHand(""), Roubles(-1200.00));  // read before the hold
  module_.HoldSettings(true);
  company.WriteInteger("Main", "iLastMes", 3);  // the run's conditions, written before the hold
  EXPECT_EQ(module_.SumInHand(""), Roubles(27450.43));
  company.WriteInteger("Main", "iLastMes", 4);  // someone else, mid-run
  company.WriteBool("Vedom", "b1Half", true);
  module_.SpisGoTo(2);
  module_.SpisGoTo(1);
  EXPECT_EQ(module_.SumInHand(""), Roubles(27450.43));
  module_.HoldSettings(false);
  EXPECT_EQ(module_.SumInHand(""), Roubles(-400.00));
}

struct DeductionCase {
  int firstMonth, lastMonth;
  bool firstHalfOnly;
  const char* kind;
  int h1, h2;
  common::Money expected;
};

void PrintTo(const DeductionCase& c, std::ostream* out) {
  *out << "list " << c.firstMonth << ".." << c.lastMonth << (c.firstHalfOnly ? " first halves" : "")
       << ", kind '" << c.kind << "', half-months " << c.h1 << ".." << c.h2;
}

class SumYderHalfForKodTest : public DataModuleTest,
                              public ::testing::WithParamInterface<DeductionCase> {};

TEST_P(SumYderHalfForKodTest, SumsTheListsDeductionsOfTheKindWithinTheHalfMonths) {
  const DeductionCase& c = GetParam();
  module_.SpisGoTo(1);
  int32_t list = module_.MakeListSumNY_OnHalf(c.firstMonth, c.lastMonth, c.firstHalfOnly);
  EXPECT_EQ(module_.SumYderHalfForKod(c.kind, c.h1, c.h2, module_.GetListSumNY(list)), c.expected);
}

// АЛИМ: February 2nd half 50, March 1000 + 2000, April 400 + 800.
INSTANTIATE_TEST_SUITE_P(
    Cases, SumYderHalfForKodTest,
    ::testing::Values(
        DeductionCase{1, 12, false, "АЛИМ", 6, 6, Roubles(3000.00)},   // March whole
        DeductionCase{1, 12, false, "АЛИМ", 5, 5, Roubles(1000.00)},   // March 1st half
        DeductionCase{1, 12, false, "АЛИМ", 6, 7, Roubles(3400.00)},   // March, April 1st half
        DeductionCase{1, 12, false, "АЛИМ", 5, 8, Roubles(4200.00)},   // March and April
        DeductionCase{1, 12, false, "АЛИМ", 7, 7, Roubles(400.00)},    // April 1st half
        DeductionCase{1, 12, false, "АЛИМ", 4, 5, Roubles(1050.00)},   // Feb whole, March 1st
        DeductionCase{1, 12, false, "АЛИМ", 3, 3, Roubles(0)},         // Feb 1st half
        DeductionCase{1, 12, false, "АЛИМ", 8, 5, Roubles(0)},         // reversed range
        DeductionCase{1, 12, false, "АЛИМ", 1, 24, Roubles(4250.00)},  // the whole year
        DeductionCase{1, 12, false, "АЛИМ    ", 6, 6, Roubles(3000.00)},
        DeductionCase{1, 12, false, "НДФЛ", 6, 6, Roubles(4550.07)},
        DeductionCase{1, 12, false, "ОКЛ", 6, 6, Roubles(0)},  // accruals are no deductions
        DeductionCase{1, 12, false, "", 6, 6, Roubles(0)},
        // The list bounds the entries too: March's first halves, April only.
        DeductionCase{3, 3, true, "АЛИМ", 6, 6, Roubles(1000.00)},
        DeductionCase{3, 4, true, "АЛИМ", 5, 8, Roubles(1400.00)},
        DeductionCase{4, 4, false, "АЛИМ", 6, 6, Roubles(0)},
        DeductionCase{4, 3, false, "АЛИМ", 1, 24, Roubles(0)}));

TEST_F(DataModuleTest, ListsAreNumberedFromOneAndKeepTheirEmployee) {
  module_.SpisGoTo(1);
  int32_t first = module_.MakeListSumNY_OnHalf(3, 3, false);
  module_.SpisGoTo(2);
  int32_t second = module_.MakeListSumNY_OnHalf(3, 3, false);
  EXPECT_EQ(first, 1);
  EXPECT_EQ(second, 2);
  EXPECT_EQ(module_.GetListSumNY(first), first);
  EXPECT_EQ(module_.GetListSumNY(second), second);
  for (int32_t unknown : {0, -1, 3, 1000}) {
    EXPECT_EQ(module_.GetListSumNY(unknown), 0) << unknown;
    EXPECT_EQ(module_.SumYderHalfForKod("АЛИМ", 1, 24, unknown), common::Money()) << unknown;
  }
  EXPECT_EQ(module_.SumYderHalfForKod("АЛИМ", 6, 6, first), Roubles(3000.00));
}

TEST(HalfSpanTest, AnEvenFirstBoundaryBeginsWithItsMonthsFirstHalf) {
  auto holds = [](int h1, int h2, int month, int half) {
    payroll::Entry entry;
    entry.month = static_cast<uint8_t>(month);
    entry.half = static_cast<uint8_t>(half);
    return payroll::HalfSpan::Between(h1, h2).Holds(entry);
  };
  EXPECT_TRUE(holds(6, 6, 3, 1));
  EXPECT_TRUE(holds(6, 6, 3, 2));
  EXPECT_TRUE(holds(5, 5, 3, 1));
  EXPECT_FALSE(holds(5, 5, 3, 2));
  EXPECT_FALSE(holds(7, 8, 3, 2));
  EXPECT_FALSE(holds(0, 0, 0, 2));  // an entry outside the year's months lies in no span
  EXPECT_EQ(payroll::HalfIndexOf(3, true), 5);
  EXPECT_EQ(payroll::HalfIndexOf(3, false), 6);
}

TEST_F(DataModuleTest, AnEntryOfAnUnknownHalfBelongsToTheSecond) {
  installation_.WriteEntries(
      {{"1", 3, 0, "АЛИМ", "70.00", true}, {"1", 13, 1, "АЛИМ", "1.00", true}});
  DataModule module(payroll::FindInstallation(installation_.ProgramDir()));
  module.SpisGoTo(1);
  int32_t list = module.MakeListSumNY_OnHalf(1, 12, false);
  EXPECT_EQ(module.SumYderHalfForKod("АЛИМ", 5, 5, list), common::Money());
  EXPECT_EQ(module.SumYderHalfForKod("АЛИМ", 6, 6, list), Roubles(70.00));
  EXPECT_EQ(module.SumYderHalfForKod("АЛИМ", 1, 26, list), Roubles(70.00));
}

TEST_F(DataModuleTest, UnreadableEntriesAreErrorsNamingTheFile) {
  std::filesystem::remove(installation_.YearDir() / "NY.DBF");
  module_.SpisGoTo(1);
  try {
    module_.SumInHand("");
    FAIL() << "no error";
  } catch (const xbase::Error& error) {
    EXPECT_NE(std::string(error.what()).find("NY.DBF"), std::string::npos) << error.what();
  }
  testsupport::WriteFile(installation_.YearDir() / "NY.DBF", "not a table at all, not at all");
  EXPECT_THROW(module_.MakeListSumNY_OnHalf(3, 3, false), xbase::Error);
}

TEST_F(DataModuleTest, AnEntryTableWithoutItsFieldsIsRefusedByName) {
  xbase::DbfWriter ny(installation_.YearDir() / "NY.DBF", {{"UNIC", 'C', 8}, {"MES", 'N', 2}});
  ny.Save();
  module_.SpisGoTo(1);
  try {
    module_.SumInHand("");
    FAIL() << "no error";
  } catch (const xbase::Error& error) {
    EXPECT_NE(std::string(error.what()).find("NY.DBF"), std::string::npos) << error.what();
    EXPECT_NE(std::string(error.what()).find("HALF"), std::string::npos) << error.what();
  }
}

}  // namespace
