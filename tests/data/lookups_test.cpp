// Lookups from the current employee: the key, the personal-file readers, the month of hire.
#include "data/lookups.h"

#include <gtest/gtest.h>

#include "data/table_module.h"
#include "support/installation.h"
#include "xbase/error.h"

namespace {

namespace fs = std::filesystem;
using testsupport::Installation;

class LookupsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    inst_.WriteEmployees({{"12", "Иванов", xbase::Date::FromYmd(2008, 3, 15)},
                          {"7", "Петров", {}},
                          {"ABCDEFGH", "Сидоров", xbase::Date::FromYmd(2007, 12, 31)},
                          {"9", "Новиков", xbase::Date::FromYmd(2009, 1, 1)}});
    inst_.WriteAnk({{{"UNIC", std::string("7")}, {"MBD", std::string("ОВД района")}},
                    {{"UNIC", std::string("12")},
                     {"MBD", std::string("УФМС города")},
                     {"PSP_DATE", xbase::Date::FromYmd(2003, 5, 20)}},
                    {{"UNIC", std::string("123")}, {"MBD", std::string("Чужой")}}});
    tables_.ApTSpis().Open();
  }
  void TearDown() override { fs::current_path(startFolder_); }

  // The payroll system writes the personal files anew: Иванов's passport issued on 03.02.2011.
  void RewritePersonalFiles() const {
    inst_.WriteAnk({{{"UNIC", std::string("12")},
                     {"MBD", std::string("УФМС города")},
                     {"PSP_DATE", xbase::Date::FromYmd(2011, 2, 3)}}});
  }

  xbase::Table& Employee(uint32_t recNo) {
    tables_.ApTSpis()->GoTo(recNo);
    return tables_.ApTSpis().Table();
  }

  fs::path startFolder_ = fs::current_path();
  Installation inst_;
  data::TDModSpis tables_{inst_.ProgramDir(), settings::MyOrgSettings(inst_.ProgramDir()), "2008"};
};

TEST_F(LookupsTest, UnicKeyIsPaddedToTheFieldWidth) {
  EXPECT_EQ(data::UnicKey(Employee(1)), "12      ");
  EXPECT_EQ(data::UnicKey(Employee(3)), "ABCDEFGH");
}

TEST_F(LookupsTest, AnkFieldTextFindsTheEmployeesOwnRecordAndLeavesTheTableOpen) {
  // "12" must not stop at the record of "123", nor "7" at a key that merely begins with it.
  EXPECT_EQ(data::AnkFieldText(tables_.ApTAnk(), Employee(1), "MBD"), "УФМС города");
  EXPECT_TRUE(tables_.ApTAnk().IsOpen());
  EXPECT_EQ(data::AnkFieldText(tables_.ApTAnk(), Employee(2), "MBD"), "ОВД района");
  EXPECT_EQ(data::AnkFieldText(tables_.ApTAnk(), Employee(3), "MBD"), "");
  EXPECT_EQ(tables_.ApTSpis()->RecNo(), 3u);  // the employee table is never moved
}

TEST_F(LookupsTest, AnkFieldDateClosesTheTableAndTheNextTextReaderOpensItAgain) {
  EXPECT_EQ(data::AnkFieldDate(tables_.ApTAnk(), Employee(1), "PSP_DATE"),
            xbase::Date::FromYmd(2003, 5, 20));
  EXPECT_FALSE(tables_.ApTAnk().IsOpen());
  EXPECT_TRUE(data::AnkFieldDate(tables_.ApTAnk(), Employee(2), "PSP_DATE").IsEmpty());
  EXPECT_TRUE(data::AnkFieldDate(tables_.ApTAnk(), Employee(4), "PSP_DATE").IsEmpty());
  EXPECT_FALSE(tables_.ApTAnk().IsOpen());
  EXPECT_EQ(data::AnkFieldText(tables_.ApTAnk(), Employee(1), "MBD"), "УФМС города");
}

// The table is taken up again between lookups only while its file and index are the ones opened.
TEST_F(LookupsTest, EveryLookupSeesThePersonalFilesAsTheyAreOnDisk) {
  EXPECT_EQ(data::AnkFieldDate(tables_.ApTAnk(), Employee(1), "PSP_DATE"),
            xbase::Date::FromYmd(2003, 5, 20));
  // The payroll system writes the personal files anew between two employees.
  RewritePersonalFiles();
  EXPECT_EQ(data::AnkFieldDate(tables_.ApTAnk(), Employee(1), "PSP_DATE"),
            xbase::Date::FromYmd(2011, 2, 3));
  EXPECT_FALSE(tables_.ApTAnk().IsOpen());
  // Without its index the table is opened without one, and nobody is found.
  fs::remove(inst_.Ank() / "ank.ntx");
  EXPECT_TRUE(data::AnkFieldDate(tables_.ApTAnk(), Employee(1), "PSP_DATE").IsEmpty());
  EXPECT_EQ(data::AnkFieldText(tables_.ApTAnk(), Employee(1), "MBD"), "");
}

// Within one employee's step the personal files are looked at on disk by the first lookup only;
// the next employee's step sees them as they are then.
TEST_F(LookupsTest, EachEmployeeStepLooksAtThePersonalFilesOnce) {
  tables_.BeginEmployee();
  EXPECT_EQ(data::AnkFieldDate(tables_.ApTAnk(), Employee(1), "PSP_DATE"),
            xbase::Date::FromYmd(2003, 5, 20));
  RewritePersonalFiles();
  EXPECT_EQ(data::AnkFieldDate(tables_.ApTAnk(), Employee(1), "PSP_DATE"),
            xbase::Date::FromYmd(2003, 5, 20));
  tables_.BeginEmployee();
  EXPECT_EQ(data::AnkFieldDate(tables_.ApTAnk(), Employee(1), "PSP_DATE"),
            xbase::Date::FromYmd(2011, 2, 3));
  // A table closed outright is opened afresh whatever the step.
  tables_.ApTAnk().Close();
  fs::remove(inst_.Ank() / "ank.ntx");
  EXPECT_TRUE(data::AnkFieldDate(tables_.ApTAnk(), Employee(1), "PSP_DATE").IsEmpty());
}

TEST_F(LookupsTest, WithoutAnkNtxNothingIsFound) {
  fs::remove(inst_.Ank() / "ank.ntx");
  EXPECT_EQ(data::AnkFieldText(tables_.ApTAnk(), Employee(1), "MBD"), "");
  EXPECT_TRUE(data::AnkFieldDate(tables_.ApTAnk(), Employee(1), "PSP_DATE").IsEmpty());
}

TEST_F(LookupsTest, AnUnknownFieldOfAFoundRecordIsTheTablesError) {
  EXPECT_THROW(data::AnkFieldText(tables_.ApTAnk(), Employee(1), "NO_FIELD"), xbase::Error);
  EXPECT_THROW(data::AnkFieldDate(tables_.ApTAnk(), Employee(1), "NO_FIELD"), xbase::Error);
  EXPECT_FALSE(tables_.ApTAnk().IsOpen());
}

TEST_F(LookupsTest, HireMonthInYearCountsFromTheHireDate) {
  struct Case {
    uint32_t recNo;
    int month;
  };
  // Hired 15.03.2008, no hire date, hired 31.12.2007, hired 01.01.2009.
  for (Case c : {Case{1, 3}, Case{2, 1}, Case{3, 1}, Case{4, 13}})
    EXPECT_EQ(data::HireMonthInYear(Employee(c.recNo), "2008"), c.month) << c.recNo;
  EXPECT_EQ(data::HireMonthInYear(Employee(1), "2007"), 13);
  EXPECT_EQ(data::HireMonthInYear(Employee(1), "2009"), 1);
}

TEST(MonthName, NamesTheTwelveMonthsAndNothingElse) {
  EXPECT_EQ(data::MonthName(1), "Январь");
  EXPECT_EQ(data::MonthName(5), "Май");
  EXPECT_EQ(data::MonthName(9), "Сентябрь");
  EXPECT_EQ(data::MonthName(12), "Декабрь");
  EXPECT_EQ(data::MonthName(0), "");
  EXPECT_EQ(data::MonthName(13), "");
}

}  // namespace
