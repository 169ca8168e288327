// The card number and the account at the bank of the run, from the employees' bank details.
#include "data/card_accounts.h"

#include <gtest/gtest.h>

#include "data/table_module.h"
#include "support/installation.h"

namespace {

namespace fs = std::filesystem;
using testsupport::Installation;
using testsupport::Row;

// Each row's texts derive from unic so results name their source: unic "2" gives card "42762" and
// first account "408-1-2", and CARD_2/CARD_3 are the accounts paired with BIK_2/BIK_3.
Row Details(const std::string& unic, const std::string& bik1, const std::string& bik2,
            const std::string& bik3) {
  return {{"UNIC", unic},
          {"BNK_CARD", "4276" + unic},
          {"BNK_SCHET", "408-1-" + unic},
          {"BIK_1", bik1},
          {"BIK_2", bik2},
          {"BIK_3", bik3},
          {"CARD_2", "408-2-" + unic},
          {"CARD_3", "408-3-" + unic}};
}

class CardAccountsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // Employee 4 gets no bank-details row, which the empty-text tests rely on.
    inst_.WriteEmployees({{"1", "А", {}}, {"2", "Б", {}}, {"3", "В", {}}, {"4", "Г", {}}});
    // Employee 1 has three distinct BIKs, 2 an empty first BIK, and 3 the same BIK first and
    // third.
    inst_.WriteExtSpis({Details("1", "044525225", "040000001", "049999999"),
                        Details("2", "", "044525225", "040000001"),
                        Details("3", "040000001", "", "040000001")});
    // Only the employee table is opened; the bank-details table is left for each lookup to open.
    tables_.ApTSpis().Open();
  }
  // The module switches the current folder, so it is restored for later tests.
  void TearDown() override { fs::current_path(startFolder_); }

  // Moves the employee table to recNo and returns it positioned there, as the lookups read the
  // current record.
  const xbase::Table& Employee(uint32_t recNo) {
    tables_.ApTSpis()->GoTo(recNo);
    return tables_.ApTSpis().Table();
  }
  // Rewrites MORVA.INI in the company folder before each lookup; iFilBik "0" means no bank chosen,
  // any other value selects by sBikMan.
  void ChooseBank(const std::string& filBik, const std::string& bikMan) {
    testsupport::WriteIni(inst_.Company() / "MORVA.INI",
                          "[Bank]\r\niFilBik=" + filBik + "\r\nsBikMan=" + bikMan + "\r\n");
  }
  std::string Account(uint32_t recNo) {
    return data::SelectCardAccount(tables_.ApTExtSpis(), Employee(recNo), iniFirm_);
  }

  // Declared first so it is captured before inst_ is built; members initialise in declaration
  // order, and tables_ needs inst_ too.
  fs::path startFolder_ = fs::current_path();
  Installation inst_;
  data::TDModSpis tables_{inst_.ProgramDir(), settings::MyOrgSettings(inst_.ProgramDir()), "2008"};
  settings::SettingsFile iniFirm_ =
      settings::CompanySettings(inst_.ProgramDir(), "FIRM1\\", "2008");
};

TEST_F(CardAccountsTest, CardNumberAndFirstAccountOfTheEmployee) {
  EXPECT_EQ(data::GetCardNumber(tables_.ApTExtSpis(), Employee(2)), "42762");
  EXPECT_EQ(data::GetCardAccount(tables_.ApTExtSpis(), Employee(2)), "408-1-2");
}

TEST_F(CardAccountsTest, AnEmployeeWithoutBankDetailsGetsEmptyTexts) {
  ChooseBank("1", "044525225");
  EXPECT_EQ(data::GetCardNumber(tables_.ApTExtSpis(), Employee(4)), "");
  EXPECT_EQ(data::GetCardAccount(tables_.ApTExtSpis(), Employee(4)), "");
  EXPECT_EQ(Account(4), "");
}

TEST_F(CardAccountsTest, AccountAtTheBankOfTheRun) {
  struct Case {
    const char* filBik;
    const char* bikMan;
    uint32_t recNo;
    const char* account;
  };
  const Case cases[] = {
      {"0", "040000001", 1, "408-1-1"},  // no bank chosen: the first account, whatever its BIK
      {"1", "040000001", 1, "408-2-1"},  // the second bank
      {"1", "049999999", 1, "408-3-1"},  // the third bank
      {"1", "040000001", 3, "408-1-3"},  // first and third match: the first wins
      {"1", "041111111", 1, ""},         // no bank matches
      {"1", "", 2, "408-1-2"},           // no BIK chosen and none given for the first account
      {"2", "044525225", 2, "408-2-2"},  // any choice but 0 selects by BIK
  };
  // The streamed values name the failing case.
  for (const Case& c : cases) {
    ChooseBank(c.filBik, c.bikMan);
    EXPECT_EQ(Account(c.recNo), c.account) << c.filBik << " " << c.bikMan << " " << c.recNo;
  }
}

// The table is opened beforehand to show lookups close it on a found card, a matched account and a
// missing employee alike.
TEST_F(CardAccountsTest, EveryLookupLeavesTheBankDetailsClosed) {
  tables_.ApTExtSpis().Open();
  EXPECT_EQ(data::GetCardNumber(tables_.ApTExtSpis(), Employee(1)), "42761");
  EXPECT_FALSE(tables_.ApTExtSpis().IsOpen());
  ChooseBank("1", "044525225");
  EXPECT_EQ(Account(2), "408-2-2");
  EXPECT_FALSE(tables_.ApTExtSpis().IsOpen());
  EXPECT_EQ(Account(4), "");
  EXPECT_FALSE(tables_.ApTExtSpis().IsOpen());
}

}  // namespace
