// The per-employee step of the printed forms against a scripted payroll library: the order of the
// library's calls, the amounts, the account and card, the writ deduction, the name and addresses.
#include "reports/employee_variables.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "support/fake_payroll_library.h"
#include "support/installation.h"

namespace {

using testsupport::TenThousandths;
using Calls = std::vector<std::string>;
using testsupport::Row;

// Each test gets a fresh installation with four employees. The fourth has no hiring date, and the
// second has an empty first name. Only the first two have a card and an account, and only the
// first has an address, with its UNIC index. Open runs last, after every table it reads has been
// written.
class EmployeeVariablesTest : public ::testing::Test {
 protected:
  EmployeeVariablesTest() {
    testsupport::WriteTable(
        inst_.Year() / "SPIS.DBF",
        {{"SURNAME", 'C', 25},
         {"NAME", 'C', 15},
         {"PATRON", 'C', 15},
         {"UNIC", 'C', 8},
         {"DATA_IN", 'D'}},
        {
            Employee("Иванов", "Пётр", "Ильич", "1", xbase::Date::FromYmd(2005, 1, 10)),
            Employee("Петров", "", "Ильич", "2", xbase::Date::FromYmd(2008, 5, 10)),
            Employee("Сидоров", "Иван", "Иванович", "3", xbase::Date::FromYmd(2009, 1, 1)),
            Employee("Кузнецов", "Олег", "Петрович", "4", xbase::Date()),
        });
    inst_.WriteExtSpis(
        {{{"UNIC", "1"}, {"BNK_CARD", "4276000011112222"}, {"BNK_SCHET", "40817810000000000001"}},
         {{"UNIC", "2"}, {"BNK_CARD", "4276000033334444"}, {"BNK_SCHET", "40817810000000000002"}}});
    testsupport::WriteTable(inst_.Ank() / "ANK.DBF", {{"UNIC", 'C', 8}, {"FT_ADRESS", 'C', 60}},
                            {{{"UNIC", "1"}, {"FT_ADRESS", "г. Москва,ул. Ленина,д. 1"}}});
    testsupport::WriteIndex(inst_.Ank() / "ANK.DBF", inst_.Ank() / "ank.ntx", "UNIC");
    tables_.ApTSpis().Open();
  }
  // The table module makes the company's folders current; they go with the installation.
  ~EmployeeVariablesTest() override { std::filesystem::current_path(startFolder_); }

  static Row Employee(const char* surname, const char* name, const char* patron, const char* unic,
                      xbase::Date hired) {
    return {{"SURNAME", surname},
            {"NAME", name},
            {"PATRON", patron},
            {"UNIC", unic},
            {"DATA_IN", hired}};
  }

  void Settings(const std::string& lines) {
    testsupport::WriteIni(inst_.Company() / "MORVA.INI", lines);
  }
  // Runs the step for the employee of the record, in the run mode named by the argument.
  void FillFor(uint32_t recNo, const std::string& firstArgument = "REESTR_BANK") {
    // Positions the table on the employee, then clears the recorded calls so each expected list
    // holds only this step's calls.
    tables_.ApTSpis()->GoTo(recNo);
    library_.calls.clear();
    // A new step is built on every call, so only what store_ holds carries over from an earlier
    // run. The lambda supplies the address text for the opening run.
    reports::EmployeeVariables step(context_, firstArgument, store_,
                                    [] { return std::string("г. Москва ул. Ленина д. 1"); });
    step.FillEmployeeVariables();
  }
  report::Value Var(const char* name) const { return store_.Find(name).value(); }
  std::string Text(const char* name) const { return Var(name).AsText(); }

  // Declared first, so it is read before the installation changes any folder and the destructor
  // can restore it.
  std::filesystem::path startFolder_ = std::filesystem::current_path();
  testsupport::Installation inst_;
  // Built from inst_'s folders, so inst_ must stay declared above. context_ below joins these
  // tables with the library and the company settings.
  data::TDModSpis tables_{inst_.ProgramDir(), settings::MyOrgSettings(inst_.ProgramDir()), "2008"};
  settings::SettingsFile iniFirm_ =
      settings::CompanySettings(inst_.ProgramDir(), "FIRM1\\", "2008");
  testsupport::FakePayrollLibrary library_;
  amounts::RunContext context_{tables_, library_, iniFirm_, inst_.ProgramDir(), "2008"};
  report::VariableStore store_;
};

TEST_F(EmployeeVariablesTest, AsksTheAmountThenBuildsTheListThenAsksTheDeduction) {
  // iLastMes=3 with b1Half=1 appears as MakeListSumNY_OnHalf(3,3,1,0). iIspList=2 sets
  // KodVidDoxIspList to 2, and sVidIspList names the deduction kind, ИСП.
  Settings(
      "[Main]\r\niLastMes=3\r\n[Vedom]\r\nb1Half=1\r\n[Bank]\r\niIspList=2\r\n"
      "sVidIspList=ИСП\r\n");
  library_.sumInHand[""] = TenThousandths(1234500);
  library_.sumYderHalfForKod = TenThousandths(50000);
  FillFor(1);
  // The amount is asked before the list is built, and the deduction comes last.
  EXPECT_EQ(library_.calls, (Calls{"SpisGoTo(1)", "SumInHand()", "MakeListSumNY_OnHalf(3,3,1,0)",
                                   "GetListSumNY(1)", "SumYderHalfForKod(ИСП,5,5,100)"}));
  EXPECT_EQ(Var("bViewMan"), report::Value::Boolean(true));
  EXPECT_EQ(Var("NotViewMan"), report::Value::Boolean(false));
  EXPECT_EQ(Var("InHand"), report::Value::FromMoney(TenThousandths(1234500)));
  EXPECT_EQ(Text("SumPropis"), "Сто двадцать три руб. 45 коп.");
  EXPECT_EQ(Text("SCH_MAN"), "40817810000000000001");
  EXPECT_EQ(Text("KART_MAN"), "4276000011112222");
  EXPECT_EQ(Text("KodVidDoxIspList"), "2");
  EXPECT_EQ(Var("YdIspList"), report::Value::FromMoney(TenThousandths(50000)));
  EXPECT_EQ(Text("FamIO"), "Иванов П. И.");
  // The register run leaves both address variables unset.
  EXPECT_FALSE(store_.Contains("ADRPASP"));
  EXPECT_FALSE(store_.Contains("ADRFACT"));
}

TEST_F(EmployeeVariablesTest, WithoutSettingsTakesTheWholeOfDecemberAndAlimony) {
  // With no [Main] or [Vedom] settings the month is 12 and the list flag is 0. With iIspList=0 the
  // deduction kind is АЛИМ and the code is 1.
  Settings("[Bank]\r\niIspList=0\r\n");
  FillFor(4);  // no hiring date: counts from January
  EXPECT_EQ(library_.calls, (Calls{"SpisGoTo(4)", "SumInHand()", "MakeListSumNY_OnHalf(12,12,0,0)",
                                   "GetListSumNY(1)", "SumYderHalfForKod(АЛИМ,24,24,100)"}));
  EXPECT_EQ(Text("KodVidDoxIspList"), "1");
  // With no extra row for the employee, the account reads the fixed text and the card stays empty.
  EXPECT_EQ(Text("SCH_MAN"), "Не указан № для БИК");
  EXPECT_EQ(Text("KART_MAN"), "");
}

TEST_F(EmployeeVariablesTest, AnAmountNotAboveZeroHidesTheRow) {
  // Zero, the smallest negative and a large negative amount all clamp InHand to zero and hide the
  // row. The negative deduction is clamped to zero too, and the words read zero.
  for (int64_t fromLibrary : {0, -1, -150000000}) {
    library_.sumInHand[""] = TenThousandths(fromLibrary);
    library_.sumYderHalfForKod = TenThousandths(-100);
    FillFor(1);
    SCOPED_TRACE(fromLibrary);
    EXPECT_EQ(Var("InHand"), report::Value::FromMoney(TenThousandths(0)));
    EXPECT_EQ(Var("bViewMan"), report::Value::Boolean(false));
    EXPECT_EQ(Var("NotViewMan"), report::Value::Boolean(true));
    EXPECT_EQ(Var("YdIspList"), report::Value::FromMoney(TenThousandths(0)));
    EXPECT_EQ(Text("SumPropis"), "Ноль руб. 00 коп.");
  }
}

TEST_F(EmployeeVariablesTest, EmployeeHiredAfterTheMonthIsNotAskedButKeepsHisOwnAccount) {
  library_.sumInHand[""] = TenThousandths(1000000);
  library_.sumYderHalfForKod = TenThousandths(70000);
  const struct {
    const char* settings;
    uint32_t recNo;
    bool asked;
    const char* account;
    const char* famIO;
  } cases[] = {
      {"[Main]\r\niLastMes=4\r\n", 2, false, "40817810000000000002", "Петров . И."},
      {"[Main]\r\niLastMes=5\r\n", 2, true, "40817810000000000002", "Петров . И."},
      {"[Main]\r\niLastMes=12\r\n", 3, false, "Не указан № для БИК", "Сидоров И. И."},
  };
  for (const auto& c : cases) {
    Settings(c.settings);
    FillFor(1);  // the previous row leaves its values behind
    FillFor(c.recNo);
    SCOPED_TRACE(c.settings + std::to_string(c.recNo));
    // An employee who is not asked leaves only SpisGoTo recorded; asking records all five calls.
    EXPECT_EQ(library_.calls.size(), c.asked ? 5u : 1u);
    EXPECT_EQ(Var("bViewMan"), report::Value::Boolean(c.asked));
    // Amounts fall back to zero rather than keeping the first employee's values.
    EXPECT_EQ(Var("InHand"), report::Value::FromMoney(TenThousandths(c.asked ? 1000000 : 0)));
    EXPECT_EQ(Var("YdIspList"), report::Value::FromMoney(TenThousandths(c.asked ? 70000 : 0)));
    EXPECT_EQ(Text("KodVidDoxIspList"), "1");
    // The account is read whether or not the amounts are asked. The code stays 1 because these
    // settings have no iIspList.
    EXPECT_EQ(Text("SCH_MAN"), c.account);
    // The empty first name leaves a lone dot in place of its initial.
    EXPECT_EQ(Text("FamIO"), c.famIO);
  }
}

TEST_F(EmployeeVariablesTest, OpeningRunSetsBothAddresses) {
  // The opening run stores the address from the lambda for the first employee, who has an address
  // row.
  FillFor(1, "OPEN_BANK");
  EXPECT_EQ(Text("ADRPASP"), "г. Москва ул. Ленина д. 1");
  EXPECT_EQ(Text("ADRFACT"), "г. Москва ул. Ленина д. 1");
  FillFor(2, "OPEN_BANK");  // no personal file
  // The second employee has no address row, so ADRFACT is set empty rather than left with the
  // first employee's text.
  EXPECT_EQ(Text("ADRFACT"), "");
}

// The first two employees of SPIS.DBF, as the printed form's list moves over them.
class SpisLink : public report::DataLink {
 public:
  // Walks records 1 and 2 only. FieldValue gives nothing, since the step reads the table itself.
  explicit SpisLink(xbase::Table& spis) : spis_(spis) {}
  void First() override { spis_.GoTo(1); }
  void Next() override { spis_.GoTo(spis_.RecNo() + 1); }
  bool Eof() const override { return spis_.RecNo() > 2; }
  std::optional<report::Value> FieldValue(const std::string&) const override {
    return std::nullopt;
  }

 private:
  xbase::Table& spis_;
};

TEST_F(EmployeeVariablesTest, RunsOnEveryMoveOfTheLink) {
  SpisLink link(tables_.ApTSpis().Table());
  reports::EmployeeVariables step(context_, "REESTR_BANK", store_, nullptr);
  // After Attach, each MoveFirst and MoveNext runs the step for the record the table now stands
  // on.
  step.Attach(link);
  link.MoveFirst();
  EXPECT_EQ(Text("FamIO"), "Иванов П. И.");
  link.MoveNext();
  EXPECT_EQ(Text("FamIO"), "Петров . И.");
  EXPECT_EQ(library_.calls.front(), "SpisGoTo(1)");
}

TEST_F(EmployeeVariablesTest, TheSecondPassShowsWhatTheFirstAsked) {
  SpisLink link(tables_.ApTSpis().Table());
  reports::EmployeeVariables step(context_, "REESTR_BANK", store_, nullptr);
  step.Attach(link);
  library_.sumInHand[""] = TenThousandths(1000000);
  // While remembering is on, the first walk records each employee's values. A later move to a
  // remembered record replays them without calling the library, as the empty call list below
  // shows.
  step.RememberEmployees(true);
  link.MoveFirst();
  link.MoveNext();
  EXPECT_EQ(Text("FamIO"), "Петров . И.");

  library_.calls.clear();
  library_.sumInHand[""] = TenThousandths(2000000);  // were it asked again, the rows would change
  link.MoveFirst();
  EXPECT_EQ(Text("FamIO"), "Иванов П. И.");
  EXPECT_EQ(Var("InHand"), report::Value::FromMoney(TenThousandths(1000000)));
  EXPECT_EQ(Text("SCH_MAN"), "40817810000000000001");
  link.MoveNext();
  EXPECT_EQ(Text("FamIO"), "Петров . И.");
  EXPECT_EQ(Text("KART_MAN"), "4276000033334444");
  EXPECT_EQ(library_.calls, Calls{});

  step.RememberEmployees(false);  // the next preparation asks afresh
  link.MoveFirst();
  // After remembering is turned off, the move asks the library again and picks up the changed
  // amount.
  EXPECT_EQ(Var("InHand"), report::Value::FromMoney(TenThousandths(2000000)));
  EXPECT_EQ(library_.calls.front(), "SpisGoTo(1)");
}

}  // namespace
