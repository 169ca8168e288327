// The preparation dialog's state and rules without widgets: creation from the stored settings,
// activation, the rules, the group selection and the confirmation with its writes and notices.
#include "conditions/conditions_model.h"

#include <gtest/gtest.h>

#include "conditions/day_number.h"
#include "conditions_fixture.h"
#include "platform/io_error.h"

namespace {

using conditions::AmountsChoice;
using conditions::CardChoice;
using conditions::ConditionsModel;
using conditions::Control;
using conditions::ListChoice;
using conditionstest::ConditionsFixture;
using conditionstest::kStartDay;
namespace fs = std::filesystem;

// Short names for the two run modes the model tests use.
constexpr common::RunMode kReestr = common::RunMode::kReestrBank;
constexpr common::RunMode kOpen = common::RunMode::kOpenBank;

// The run's day, 43845, as an xbase date: the default of each date field when nothing is stored.
xbase::Date Today() {
  return xbase::DateOfDayNumber(kStartDay);
}

class ConditionsModelTest : public ConditionsFixture {};

TEST_F(ConditionsModelTest, CreationWithNoSettingsStoredShowsTheDefaults) {
  // Employee 4 is passed as the run's employee, so the employee lookup starts on record 4 even
  // though the list choice is "all".
  const auto model = Shown(kReestr, 4);
  const conditions::DialogFields& f = model->Fields();
  EXPECT_EQ(model->RadioGroupFilSpis(), ListChoice::kAll);
  EXPECT_FALSE(model->Enabled(Control::kShop));
  EXPECT_FALSE(model->Enabled(Control::kEmployee));
  EXPECT_EQ(model->DBLookComboSpis(), 4u);  // the employee the run was started for
  EXPECT_EQ(f.comboBoxMes, 0);              // January
  EXPECT_EQ(f.comboBoxHalf, 1);             // "За месяц"
  EXPECT_EQ(model->RadioGroupVidNY(), AmountsChoice::kPayable);
  EXPECT_TRUE(model->Enabled(Control::kHalf));
  EXPECT_FALSE(model->Enabled(Control::kAmountsKind));
  EXPECT_EQ(model->RadioGroupBik(), CardChoice::kSalaryAccount);
  EXPECT_FALSE(model->Enabled(Control::kCardBank));
  EXPECT_EQ(f.dateEditSost, Today());
  EXPECT_EQ(f.dateEditDatePP, Today());
  EXPECT_EQ(f.dateEditDog, Today());
  EXPECT_EQ(f.editNomReestr, "1");
  EXPECT_EQ(f.editNomPP, "1");
  EXPECT_EQ(f.editKodFirm, "1234");
  EXPECT_EQ(f.comboBoxKodIspList, 0);
  EXPECT_EQ(f.rxDBLookupComboIspList, "АЛИМ");
  EXPECT_EQ(f.editFileBank, "CardBank.txt");
  EXPECT_EQ(f.directoryEditBank, inst_.ProgramDir());
  EXPECT_EQ(f.rxDBLoComVidNY, "");
  EXPECT_EQ(f.editVidVkl, "");
  EXPECT_EQ(f.editOtdBank, "0000");
  EXPECT_EQ(f.editFilBank, "0000");
  EXPECT_EQ(f.editKodFil, "0000");
  EXPECT_EQ(f.editBIK, "000000000");
  EXPECT_EQ(f.editNameFilBank, "Наименование филиала Сбербанка");
  // The account defaults to twenty zero characters.
  EXPECT_EQ(f.editNomShet, std::string(20, '0'));
  EXPECT_EQ(f.rxDBLookupComboBik, "000000000");
  EXPECT_EQ(model->PageIndex(), 0);
}

// Every key in the order of the confirmation: a new file shows the order in which the sections and
// their keys were first written.
TEST_F(ConditionsModelTest, ConfirmingNoSettingsWritesEveryKeyInItsOrder) {
  const auto model = Shown(kReestr);
  // The file is compared as text, with "\r\n" line endings; CompanyIniText converts it from
  // cp1251. The kind code "АЛИМ" is padded to 8 characters, the width of KOD_YDER. iIspList=1 is
  // list item 0 plus one. iLastMes=1 is month index 0 plus one. iFilSpis=3 with filter "1=1" is
  // the "all" choice. b1Half=0 comes from half index 1.
  ASSERT_TRUE(Confirm(*model));
  EXPECT_TRUE(notices_.empty());
  const std::string day = std::to_string(kStartDay);
  EXPECT_EQ(
      CompanyIniText(),
      "[Bank]\r\nsNomPP=1\r\niDatePP=" + day +
          "\r\nsNomReestr=1\r\nsFileNameBank=CardBank.txt\r\nsPathBank=" + inst_.ProgramDir() +
          "\r\niIspList=1\r\nsVidIspList=АЛИМ    \r\nsVidVkl=\r\niFilBik=0\r\n"
          "[BankSber]\r\nsKodFirm=1234\r\nsBIK=000000000\r\nsOtdBank=0000\r\nsFilBank=0000\r\n"
          "sNameFil=Наименование филиала Сбербанка\r\niDateDog=" +
          day +
          "\r\nsNomShet=00000000000000000000\r\n"
          "[Main]\r\niFilSpis=3\r\niLastMes=1\r\niDateSost=" +
          day +
          "\r\nsFilSpis=1=1\r\nbShop=0\r\n"
          "[Vedom]\r\niFilVidNY=0\r\nbPlatOrd=1\r\nb1Half=0\r\n");
}

TEST_F(ConditionsModelTest, StoredValuesFillTheControls) {
  // 43831 and 43832 fall 14 and 13 days before the start day 43845, giving 1 and 2 January 2020.
  // The stored sFilBank "123456" fills both branch fields with its first four characters, "1234".
  // iFilVidNY=1 selects one kind, and the padded "НДФЛ    " is shown trimmed.
  Store(
      "[Main]\r\niDateSost=43831\r\n[Bank]\r\nsNomReestr=17\r\nsPathBank=/out/\r\n"
      "sVidVkl=51\r\n[BankSber]\r\nsFilBank=123456\r\niDateDog=43832\r\nsKodFirm=77\r\n"
      "[Vedom]\r\niFilVidNY=1\r\nsVidNY=НДФЛ    \r\n");
  const auto model = Shown(kReestr);
  const conditions::DialogFields& f = model->Fields();
  EXPECT_EQ(f.dateEditSost, xbase::Date::FromYmd(2020, 1, 1));
  EXPECT_EQ(f.dateEditDog, xbase::Date::FromYmd(2020, 1, 2));
  EXPECT_EQ(f.dateEditDatePP, Today());  // never read from the settings
  EXPECT_EQ(f.editNomReestr, "17");
  EXPECT_EQ(f.directoryEditBank, "/out/");
  EXPECT_EQ(f.editVidVkl, "51");
  EXPECT_EQ(f.editKodFirm, "77");
  EXPECT_EQ(f.editFilBank, "1234");
  EXPECT_EQ(f.editKodFil, "1234");
  EXPECT_EQ(model->RadioGroupVidNY(), AmountsChoice::kOneKind);
  EXPECT_TRUE(model->Enabled(Control::kAmountsKind));
  EXPECT_FALSE(model->Enabled(Control::kHalf));
  EXPECT_EQ(f.rxDBLoComVidNY, "НДФЛ");
  // ShownText maps a kind code to its NAME column in SPR_YDER.DBF.
  EXPECT_EQ(model->KindRows().ShownText(f.rxDBLoComVidNY), "Налог");
}

TEST_F(ConditionsModelTest, StoredDepartmentChoiceEnablesItsLookupUntilTheFocusLeavesIt) {
  // A stored department choice (iFilSpis=1) enables the shop lookup when the model is shown.
  // LeaveListLookup disables the lookup again but keeps the value the person picked.
  Store("[Main]\r\niFilSpis=1\r\nsShop=1\r\n");
  const auto model = Shown();
  EXPECT_TRUE(model->Enabled(Control::kShop));
  EXPECT_FALSE(model->Enabled(Control::kEmployee));
  EXPECT_EQ(model->Fields().dbLooComShop, "1");
  EXPECT_EQ(model->ShopRows().ShownText("1"), "Бухгалтерия");

  model->Fields().dbLooComShop = "2";
  model->LeaveListLookup(Control::kShop);
  EXPECT_FALSE(model->Enabled(Control::kShop));
  EXPECT_EQ(model->Fields().dbLooComShop, "2");
  ASSERT_TRUE(Confirm(*model));
  EXPECT_EQ(Stored("Main", "sShop"), "2");  // a read drops the padding; the file keeps it
  EXPECT_NE(CompanyIniText().find("sShop=2       \r\n"), std::string::npos);
  // The shop filter embeds the code padded to 8 characters, and bShop records that a department
  // filter is in use.
  EXPECT_EQ(Stored("Main", "sFilSpis"), "SHOP = \"2       \"");
  EXPECT_EQ(Stored("Main", "bShop"), "1");
}

TEST_F(ConditionsModelTest, TheRulesEnableTheDependentFields) {
  // Each Choose call reruns its rule at once, with no Activate needed. kGroupOfKinds disables both
  // the kind lookup and the half-month choice.
  const auto model = Shown();
  model->ChooseFilSpis(ListChoice::kOneEmployee);
  EXPECT_FALSE(model->Enabled(Control::kShop));
  EXPECT_TRUE(model->Enabled(Control::kEmployee));
  model->ChooseVidNY(AmountsChoice::kOneKind);
  EXPECT_TRUE(model->Enabled(Control::kAmountsKind));
  EXPECT_FALSE(model->Enabled(Control::kHalf));
  model->ChooseVidNY(AmountsChoice::kGroupOfKinds);
  EXPECT_FALSE(model->Enabled(Control::kAmountsKind));
  EXPECT_FALSE(model->Enabled(Control::kHalf));
  model->ChooseBik(CardChoice::kBank);
  EXPECT_TRUE(model->Enabled(Control::kCardBank));
  model->ChooseBik(CardChoice::kSalaryAccount);
  EXPECT_FALSE(model->Enabled(Control::kCardBank));
}

struct FilterCase {
  const char* stored;
  ListChoice item;
  const char* filter;
};

class ListFilterTest : public ConditionsModelTest,
                       public ::testing::WithParamInterface<FilterCase> {};

// Each stored iFilSpis is read into a choice, then the confirmation writes that choice's filter
// and number back. Employee 5 is the run's employee, which the one-employee filter names as
// "RECNO() = 5".
TEST_P(ListFilterTest, TheListChoiceGivesTheEmployeeFilter) {
  Store(std::string("[Main]\r\n") + GetParam().stored + "\r\n");
  const auto model = Shown(kReestr, 5);
  EXPECT_EQ(model->RadioGroupFilSpis(), GetParam().item);
  ASSERT_TRUE(Confirm(*model));
  EXPECT_EQ(Stored("Main", "sFilSpis"), GetParam().filter);
  EXPECT_EQ(Stored("Main", "iFilSpis"), std::to_string(static_cast<int>(GetParam().item)));
  EXPECT_EQ(Stored("Main", "bShop"), "0");
}

INSTANTIATE_TEST_SUITE_P(
    Forms, ListFilterTest,
    ::testing::Values(FilterCase{"iFilSpis=0", ListChoice::kMarked, "INSERT = 1"},
                      FilterCase{"iFilSpis=2", ListChoice::kOneEmployee, "RECNO() = 5"},
                      FilterCase{"iFilSpis=3", ListChoice::kAll, "1=1"},
                      FilterCase{"iFilSpis=9", ListChoice::kAll, "1=1"},
                      FilterCase{"iFilSpis=-4", ListChoice::kNone, "RECNO() = 1"}));

struct NoticeCase {
  const char* name;
  common::RunMode runMode;
  const char* stored;
  bool confirmed;
  const char* notice;
  // These are null in the cases where the confirmation stops, because the test returns before
  // reading them.
  const char* section;  // the key that a confirmation that went on wrote
  const char* key;
  const char* value;
};

class NoticeTest : public ConditionsModelTest, public ::testing::WithParamInterface<NoticeCase> {};

// A choice the person sees is completed before anything is written; a hidden one only informs.
TEST_P(NoticeTest, AChoiceWithoutItsValue) {
  const NoticeCase& c = GetParam();
  // The file text is captured before the model exists, so a stopped confirmation can be checked to
  // leave it byte for byte unchanged.
  Store(std::string(c.stored));
  const std::string before = CompanyIniText();
  const auto model = Shown(c.runMode);
  EXPECT_EQ(Confirm(*model), c.confirmed);
  EXPECT_EQ(notices_, std::vector<std::string>{c.notice});
  if (!c.confirmed) {
    EXPECT_EQ(CompanyIniText(), before);
    return;
  }
  EXPECT_EQ(Stored(c.section, c.key), c.value);
  EXPECT_EQ(Stored("Main", "sFilSpis"), "1=1");
}

// Codes that are blank, no longer in their table, or all nines zeros for a bank count as not
// chosen. The shop choice blocks in both modes because the list choice stays visible in kOpen.
// Hidden kind and bank choices under kOpen only give the notice and let the write go on. The last
// argument names each case after its name field.
INSTANTIATE_TEST_SUITE_P(
    Notices, NoticeTest,
    ::testing::Values(
        NoticeCase{"KindShown", kReestr, "[Vedom]\r\niFilVidNY=1\r\n", false, "Вид не выбран",
                   nullptr, nullptr, nullptr},
        NoticeCase{"BlankKindShown", kReestr, "[Vedom]\r\niFilVidNY=1\r\nsVidNY=   \r\n", false,
                   "Вид не выбран", nullptr, nullptr, nullptr},
        NoticeCase{"BankShown", kReestr, "[Bank]\r\niFilBik=1\r\nsBikMan=\r\n", false,
                   "Банк не выбран", nullptr, nullptr, nullptr},
        NoticeCase{"ShopShown", kReestr, "[Main]\r\niFilSpis=1\r\n", false, "Отдел не выбран",
                   nullptr, nullptr, nullptr},
        NoticeCase{"ShopInEveryMode", kOpen, "[Main]\r\niFilSpis=1\r\nsShop=\r\n", false,
                   "Отдел не выбран", nullptr, nullptr, nullptr},
        NoticeCase{"ShopNoLongerThere", kReestr, "[Main]\r\niFilSpis=1\r\nsShop=99      \r\n",
                   false, "Отдел не выбран", nullptr, nullptr, nullptr},
        NoticeCase{"KindNoLongerThere", kReestr, "[Vedom]\r\niFilVidNY=1\r\nsVidNY=ПРЕМ    \r\n",
                   false, "Вид не выбран", nullptr, nullptr, nullptr},
        NoticeCase{"BankOfNineZeros", kReestr, "[Bank]\r\niFilBik=1\r\nsBikMan=000000000\r\n",
                   false, "Банк не выбран", nullptr, nullptr, nullptr},
        NoticeCase{"BankNoLongerThere", kReestr, "[Bank]\r\niFilBik=1\r\nsBikMan=049999999\r\n",
                   false, "Банк не выбран", nullptr, nullptr, nullptr},
        NoticeCase{"KindHidden", kOpen, "[Vedom]\r\niFilVidNY=1\r\n", true, "Вид не выбран",
                   "Vedom", "sNameNY", ""},
        NoticeCase{"BankHidden", kOpen, "[Bank]\r\niFilBik=1\r\nsBikMan=\r\n", true,
                   "Банк не выбран", "Bank", "sBikMan", "Банк не выбран"}),
    [](const auto& info) { return std::string(info.param.name); });

// "Только одного" needs a live employee: the run's record deleted since, or beyond the table.
TEST_F(ConditionsModelTest, OnlyOneEmployeeWhoIsGoneKeepsTheDialogOpen) {
  std::vector<testsupport::Employee> employees = testsupport::Installation::DefaultEmployees();
  // Rewrites SPIS.DBF with the default employees and marks record 4 deleted, so that record is
  // gone and record 99 lies beyond the table.
  xbase::DbfWriter spis(inst_.Year() / "SPIS.DBF",
                        {{"SURNAME", 'C', 25}, {"UNIC", 'C', 8}, {"DATA_IN", 'D'}});
  for (const testsupport::Employee& e : employees)
    spis.Append({{"UNIC", e.unic}, {"SURNAME", e.surname}, {"DATA_IN", e.hired}});
  spis.MarkDeleted(4);
  spis.Save();
  Store("[Main]\r\niFilSpis=2\r\n");
  const std::string before = CompanyIniText();
  // For each gone employee, the one-employee choice stops with a notice and the file is unchanged.
  // SPIS is closed after each pass so the next Shown can open it again.
  for (const uint32_t employee : {4u, 99u}) {
    SCOPED_TRACE(employee);
    notices_.clear();
    const auto model = Shown(kReestr, employee);
    EXPECT_FALSE(Confirm(*model));
    EXPECT_EQ(notices_, std::vector<std::string>{"Сотрудник не выбран"});
    EXPECT_EQ(CompanyIniText(), before);
    tables_.ApTSpis().Close();
  }
  // A live employee, record 5, confirms and writes its record-number filter.
  const auto model = Shown(kReestr, 5);
  EXPECT_TRUE(Confirm(*model));
  EXPECT_EQ(Stored("Main", "sFilSpis"), "RECNO() = 5");
}

// The run takes its turn in the folder before a single key is written; giving the wait up
// cancels the dialog with nothing written.
TEST_F(ConditionsModelTest, ConfirmationWaitsForItsTurnBeforeWriting) {
  OpenTables();
  std::vector<std::string> order;
  amounts::RunContext sources = Sources();
  bool turnGiven = false;
  // beginRun records whether the settings file already existed when the turn was asked for. Two
  // "turn asked" entries prove that no key was written before either request.
  sources.beginRun = [&] {
    order.push_back(fs::exists(CompanyIni()) ? "settings already written" : "turn asked");
    return turnGiven;
  };
  {
    conditions::ConditionsModel model(sources);
    model.Activate();
    EXPECT_EQ(model.Confirm([](const std::string&) {}), conditions::Confirmation::kCancelled);
    EXPECT_EQ(CompanyIniText(), "<no file>");
  }
  turnGiven = true;
  conditions::ConditionsModel model(sources);
  model.Activate();
  EXPECT_EQ(model.Confirm([](const std::string&) {}), conditions::Confirmation::kConfirmed);
  EXPECT_EQ(order, (std::vector<std::string>{"turn asked", "turn asked"}));
  EXPECT_EQ(Stored("Main", "sFilSpis"), "1=1");
}

TEST_F(ConditionsModelTest, OnlyOneKindWithoutAKindUnderAHiddenChoiceStoresBlanks) {
  Store("[Vedom]\r\niFilVidNY=1\r\nsVidNY=АЛИМ\r\nsNameNY=Алименты\r\n");
  const auto model = Shown(kOpen);
  // Under kOpen the kind choice is hidden, so clearing the kind only gives the notice. The code is
  // then written as 8 spaces, the name as empty, and iFilVidNY keeps 1.
  model->Fields().rxDBLoComVidNY.clear();
  ASSERT_TRUE(Confirm(*model));
  EXPECT_EQ(notices_, std::vector<std::string>{"Вид не выбран"});
  EXPECT_NE(CompanyIniText().find("sVidNY=        \r\n"), std::string::npos);
  EXPECT_EQ(Stored("Vedom", "sNameNY"), "");
  EXPECT_EQ(Stored("Vedom", "iFilVidNY"), "1");
}

TEST_F(ConditionsModelTest, OnlyOneKindWithAKindStoresItsCodeAndName) {
  const auto model = Shown();
  model->ChooseVidNY(AmountsChoice::kOneKind);
  // The code is written padded to the 8-character key width, and its name is looked up from
  // SPR_YDER.DBF.
  model->Fields().rxDBLoComVidNY = "АЛИМ";
  ASSERT_TRUE(Confirm(*model));
  EXPECT_TRUE(notices_.empty());
  EXPECT_NE(CompanyIniText().find("sVidNY=АЛИМ    \r\n"), std::string::npos);
  EXPECT_EQ(Stored("Vedom", "sNameNY"), "Алименты");
  EXPECT_EQ(Stored("Vedom", "b1Half"), "0");
}

TEST_F(ConditionsModelTest, OtherAmountsChoicesKeepTheStoredKind) {
  Store("[Vedom]\r\nsVidNY=АЛИМ\r\nsNameNY=Алименты\r\n");
  // The default amounts choice leaves the stored kind code and name as they were. Half index 0
  // writes b1Half=1, the reverse of index 1.
  const auto model = Shown();
  model->Fields().comboBoxHalf = 0;
  ASSERT_TRUE(Confirm(*model));
  EXPECT_EQ(Stored("Vedom", "sVidNY"), "АЛИМ");
  EXPECT_EQ(Stored("Vedom", "sNameNY"), "Алименты");
  EXPECT_EQ(Stored("Vedom", "b1Half"), "1");
}

TEST_F(ConditionsModelTest, ChosenBankIsStoredNineWide) {
  // A stored bank code shorter than nine digits still enables the bank lookup.
  Store("[Bank]\r\niFilBik=1\r\nsBikMan=0445\r\n");
  const auto model = Shown();
  EXPECT_TRUE(model->Enabled(Control::kCardBank));
  EXPECT_EQ(model->BikRows().ShownText("044525225"), "Сбербанк");
  // A ten-character value is cut to its first nine characters when written: "0445252251" becomes
  // "044525225".
  model->Fields().rxDBLookupComboBik = "0445252251";
  ASSERT_TRUE(Confirm(*model));
  EXPECT_EQ(Stored("Bank", "sBikMan"), "044525225");
  EXPECT_EQ(Stored("Bank", "iFilBik"), "1");
}

TEST_F(ConditionsModelTest, OpenBankHidesTheRegisterChoicesYetWritesThem) {
  Store("[Main]\r\niRaschMes2008=5\r\n[Vedom]\r\nb1Half=1\r\n");
  // kOpen hides the register's choices, but the confirmation still writes them. The stored month 5
  // and b1Half=1 are written back, the amounts and card choices are written as 0, and iDatePP is
  // the run's day.
  const auto model = Shown(kOpen);
  for (Control hidden :
       {Control::kMonthGroup, Control::kHalf, Control::kCardChoice, Control::kCardBank,
        Control::kAmountsChoice, Control::kAmountsKind, Control::kGroupOfKinds, Control::kWritGroup,
        Control::kPayOrderGroup, Control::kFileNameGroup, Control::kBranchCodeGroup})
    EXPECT_FALSE(model->Visible(hidden)) << static_cast<int>(hidden);
  for (Control shown : {Control::kRegisterGroup, Control::kContractGroup,
                        Control::kBankDetailsGroup, Control::kListChoice})
    EXPECT_TRUE(model->Visible(shown)) << static_cast<int>(shown);

  ASSERT_TRUE(Confirm(*model));
  EXPECT_EQ(Stored("Main", "iLastMes"), "5");
  EXPECT_EQ(Stored("Vedom", "b1Half"), "1");
  EXPECT_EQ(Stored("Vedom", "iFilVidNY"), "0");
  EXPECT_EQ(Stored("Bank", "iFilBik"), "0");
  EXPECT_EQ(Stored("Bank", "iIspList"), "1");
  EXPECT_EQ(Stored("Bank", "iDatePP"), std::to_string(kStartDay));
}

TEST_F(ConditionsModelTest, RegisterShowsItsSections) {
  // kReestr shows the month, half, card, amounts and writ sections, and hides the payment-order,
  // file-name and branch-code groups.
  const auto model = Shown(kReestr);
  for (Control shown :
       {Control::kMonthGroup, Control::kHalf, Control::kCardChoice, Control::kAmountsChoice,
        Control::kAmountsKind, Control::kGroupOfKinds, Control::kWritGroup})
    EXPECT_TRUE(model->Visible(shown)) << static_cast<int>(shown);
  for (Control hidden :
       {Control::kPayOrderGroup, Control::kFileNameGroup, Control::kBranchCodeGroup})
    EXPECT_FALSE(model->Visible(hidden)) << static_cast<int>(hidden);
}

struct IspListCase {
  const char* stored;
  int item;
  const char* written;
};

class IspListTest : public ConditionsModelTest,
                    public ::testing::WithParamInterface<IspListCase> {};

TEST_P(IspListTest, StoredIncomeKindCode) {
  // Stored codes 1 to 3 select item code minus one, and the written value is item plus one. So
  // "iIspList=3" gives item 2 and writes "3". Code 5 falls back to item 0 and writes "1". Codes 0
  // and -2 leave no item (-1) and write "0".
  Store(std::string("[Bank]\r\n") + GetParam().stored + "\r\n");
  const auto model = Shown();
  EXPECT_EQ(model->Fields().comboBoxKodIspList, GetParam().item);
  ASSERT_TRUE(Confirm(*model));
  EXPECT_EQ(Stored("Bank", "iIspList"), GetParam().written);
}

INSTANTIATE_TEST_SUITE_P(Codes, IspListTest,
                         ::testing::Values(IspListCase{"iIspList=5", 0, "1"},
                                           IspListCase{"iIspList=0", -1, "0"},
                                           IspListCase{"iIspList=3", 2, "3"},
                                           IspListCase{"iIspList=-2", -1, "0"}));

TEST_F(ConditionsModelTest, ActivationReadsTheMonthAndHalfAgain) {
  // Only the key for the run's year "2008" is read; iRaschMes2009 is ignored.
  Store("[Main]\r\niRaschMes2008=5\r\niRaschMes2009=8\r\n[Vedom]\r\nb1Half=1\r\n");
  const auto model = Shown();
  EXPECT_EQ(model->Fields().comboBoxMes, 4);  // "Май"
  EXPECT_EQ(model->Fields().comboBoxHalf, 0);
  model->Fields().comboBoxMes = 9;
  model->Fields().comboBoxHalf = 1;
  model->SetPageIndex(1);
  model->ChooseVidNY(AmountsChoice::kGroupOfKinds);
  // Activate rereads the month and half from the settings and resets the page to 0. It keeps the
  // amounts choice and reruns that choice's rule, so the half choice stays disabled.
  model->Activate();
  EXPECT_EQ(model->Fields().comboBoxMes, 4);
  EXPECT_EQ(model->Fields().comboBoxHalf, 0);
  EXPECT_EQ(model->PageIndex(), 0);
  EXPECT_EQ(model->RadioGroupVidNY(),
            AmountsChoice::kGroupOfKinds);  // the person's choice stays, its rule runs again
  EXPECT_FALSE(model->Enabled(Control::kHalf));
}

TEST_F(ConditionsModelTest, MonthOutsideTheYearLeavesNoneAndStoresZero) {
  // Month 13 is outside the list, so no item is selected (-1). That is written as index plus one,
  // 0.
  Store("[Main]\r\niRaschMes2008=13\r\n");
  const auto model = Shown();
  EXPECT_EQ(model->Fields().comboBoxMes, -1);
  ASSERT_TRUE(Confirm(*model));
  EXPECT_EQ(Stored("Main", "iLastMes"), "0");
}

// The employee lookup tells apart two employees of the same surname by their record numbers.
TEST_F(ConditionsModelTest, EitherOfTwoEmployeesWithTheSameSurnameCanBeChosen) {
  const fs::path spis = inst_.Year() / "SPIS.DBF";
  testsupport::WriteTable(
      spis, {{"SURNAME", 'C', 25}, {"NAME", 'C', 17}, {"PATRON", 'C', 20}, {"TAB_N", 'C', 8}},
      {{{"SURNAME", std::string("Иванов")},
        {"NAME", std::string("Пётр")},
        {"TAB_N", std::string("10")}},
       {{"SURNAME", std::string("Петров")},
        {"NAME", std::string("Иван")},
        {"TAB_N", std::string("11")}},
       {{"SURNAME", std::string("Иванов")},
        {"NAME", std::string("Олег")},
        {"TAB_N", std::string("12")}}});
  // The rows follow the SURNAME index. Both "Иванов" records, 1 and 3, come before "Петров",
  // record 2. Each row's key is its record number as text, which is what tells the two people
  // apart.
  testsupport::WriteIndex(spis, inst_.Year() / "spis_fio.ntx", "SURNAME");
  const auto model = Shown(kReestr, 3);
  EXPECT_EQ(model->DBLookComboSpis(), 3u);

  const conditions::LookupList& rows = model->SpisRows();
  ASSERT_EQ(rows.rows.size(), 3u);
  EXPECT_EQ(rows.rows[0].key, "1");
  EXPECT_EQ(rows.rows[1].key, "3");
  EXPECT_EQ(rows.rows[2].key, "2");
  EXPECT_EQ(rows.rows[1].columns, (std::vector<std::string>{"Иванов", "Олег", "", "12"}));
  EXPECT_EQ(tables_.ApTSpis()->RecNo(), 3u);  // reading the rows does not move the table

  model->ChooseFilSpis(ListChoice::kOneEmployee);
  // ChooseEmployee moves SPIS.DBF to the record it is given, and the confirmation writes that
  // record's filter.
  model->ChooseEmployee(1);
  EXPECT_EQ(tables_.ApTSpis()->RecNo(), 1u);
  model->ChooseEmployee(3);
  EXPECT_EQ(tables_.ApTSpis()->RecNo(), 3u);
  ASSERT_TRUE(Confirm(*model));
  EXPECT_EQ(Stored("Main", "sFilSpis"), "RECNO() = 3");
}

TEST_F(ConditionsModelTest, RefusedSettingsWriteKeepsTheDialogUnconfirmed) {
  const auto model = Shown();
  fs::remove(CompanyIni());
  // A directory in place of the settings file makes Confirm throw platform::IoError with the file
  // name in its message. Nothing is written inside the directory.
  fs::create_directory(CompanyIni());  // a folder where the settings file should be
  try {
    Confirm(*model);
    FAIL() << "no error";
  } catch (const platform::IoError& error) {
    EXPECT_EQ(std::string(error.what()), "Unable to write to " + iniFirm_.FileName());
  }
  EXPECT_TRUE(fs::is_empty(CompanyIni()));
}

TEST_F(ConditionsModelTest, ConfirmationMakesTheProgramFolderCurrent) {
  const auto model = Shown();
  // Confirm makes the installation root the current folder. canonical resolves the root's path so
  // the two paths compare equal. The fixture's TearDown restores the folder the tests started in.
  fs::current_path(fs::temp_directory_path());
  ASSERT_TRUE(Confirm(*model));
  EXPECT_EQ(fs::current_path(), fs::canonical(inst_.Root()));
}

struct BranchCase {
  bool branchShown;
  const char* written;
};

class BranchCodeTest : public ConditionsModelTest,
                       public ::testing::WithParamInterface<BranchCase> {};

// The branch code field, where shown, replaces the branch of the bank's details written before it.
TEST_P(BranchCodeTest, WhichFieldTheBranchComesFrom) {
  // A default Sections with only branchCode set. With the branch group hidden, the branch is
  // written as the first four characters of editFilBank, "1111". When it is shown, editKodFil's
  // "2222" replaces it.
  OpenTables();
  ConditionsModel model(Sources());
  conditions::Sections sections;
  sections.branchCode = GetParam().branchShown;
  model.ApplySections(sections);
  model.Activate();
  model.Fields().editFilBank = "111122";
  model.Fields().editKodFil = "2222";
  ASSERT_TRUE(Confirm(model));
  EXPECT_EQ(Stored("BankSber", "sFilBank"), GetParam().written);
}

INSTANTIATE_TEST_SUITE_P(Branch, BranchCodeTest,
                         ::testing::Values(BranchCase{false, "1111"}, BranchCase{true, "2222"}));

TEST_F(ConditionsModelTest, ClearingTheDeductionKindStoresBlanks) {
  const auto model = Shown();
  // The cleared deduction kind is written as 8 spaces, the width of a kind code.
  model->ClearIspList();
  ASSERT_TRUE(Confirm(*model));
  EXPECT_NE(CompanyIniText().find("sVidIspList=        \r\n"), std::string::npos);
}

// A library whose group selection rewrites the kinds, as the payroll system's window may.
class KindsChangingLibrary : public testsupport::FakePayrollLibrary {
 public:
  // onSelect runs after the base selection, while the library's window would be open. It must be
  // set before ViewGroupYd is called, because calling an empty std::function throws.
  std::function<void()> onSelect;
  void SelectKodYder() override {
    FakePayrollLibrary::SelectKodYder();
    onSelect();
  }
};

TEST_F(ConditionsModelTest, GroupSelectionReopensTheKindsAroundTheLibrarysWindow) {
  KindsChangingLibrary library;
  OpenTables();
  ConditionsModel model(Sources(library));
  bool closedMeanwhile = false;
  // Records whether SPR_YDER.DBF was closed during the library call. It then rewrites the table
  // with a single row and removes its three index files.
  library.onSelect = [&] {
    closedMeanwhile = !tables_.ApTSprYder().IsOpen();
    testsupport::WriteTable(
        inst_.Work() / "SPR_YDER.DBF", {{"KOD_YDER", 'C', 8}, {"NAME", 'C', 30}, {"VEDOM", 'C', 4}},
        {{{"KOD_YDER", std::string("ПРОФ")}, {"NAME", std::string("Профсоюз")}}});
    for (const char* index : {"spr_yder.ntx", "yder_ved.ntx", "spr_yder_kod.ntx"})
      fs::remove(inst_.Work() / index);
  };
  // ViewGroupYd returns no error on success. The library first had MorvaDataModCreat called, then
  // SelectKodYder. Afterwards the kinds table is open again and its rows reflect the rewritten
  // file.
  EXPECT_EQ(model.ViewGroupYd(), std::nullopt);
  EXPECT_TRUE(closedMeanwhile);
  EXPECT_EQ(library.calls, (std::vector<std::string>{"MorvaDataModCreat", "SelectKodYder"}));
  EXPECT_TRUE(tables_.ApTSprYder().IsOpen());
  ASSERT_EQ(model.KindRows().rows.size(), 1u);
  EXPECT_EQ(model.KindRows().ShownText("ПРОФ"), "Профсоюз");
}

TEST_F(ConditionsModelTest, KindsThatCannotBeOpenedAgainAreReportedAndStayClosed) {
  KindsChangingLibrary library;
  OpenTables();
  ConditionsModel model(Sources(library));
  // Removing the table during the selection makes the reopen fail. The error names SPR_YDER.DBF,
  // the table stays closed, and the kind rows are emptied.
  library.onSelect = [&] { fs::remove(inst_.Work() / "SPR_YDER.DBF"); };
  const std::optional<std::string> error = model.ViewGroupYd();
  ASSERT_TRUE(error.has_value());
  EXPECT_NE(error->find("SPR_YDER.DBF"), std::string::npos) << *error;
  EXPECT_FALSE(tables_.ApTSprYder().IsOpen());
  EXPECT_TRUE(model.KindRows().rows.empty());
}

TEST_F(ConditionsModelTest, LibraryFailureInTheGroupSelectionIsReportedAndTheKindsReopen) {
  const auto model = Shown();
  library_.failIn = "SelectKodYder";
  // A failing selection returns the library's message, and the kinds are still reopened with the
  // two rows from SetUp.
  EXPECT_EQ(model->ViewGroupYd(), library_.failMessage);
  EXPECT_TRUE(tables_.ApTSprYder().IsOpen());
  EXPECT_EQ(model->KindRows().rows.size(), 2u);
}

}  // namespace
