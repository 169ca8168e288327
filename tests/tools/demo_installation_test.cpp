// The demo installation as its readers see it: the module's start-up and table module, the Perl
// XBase module (somebody else's reader of the same files) and the payroll library.
#include "tools/demo_installation/demo_installation.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <functional>
#include <sstream>

#include "app/start_up.h"
#include "bankfile/check_digits.h"
#include "data/card_accounts.h"
#include "data/lookups.h"
#include "data/table_module.h"
#include "payroll/data_module.h"
#include "platform/codepage.h"
#include "support/perl_xbase.h"
#include "support/temp_dir.h"
#include "tools/demo_installation/table_layouts.h"
#include "xbase/ntx_file.h"

namespace {

namespace fs = std::filesystem;
using testsupport::Hex866;
using testsupport::TempDir;
using tools::DemoEmployee;
using tools::DemoEntry;
using tools::DemoOptions;

// The installation with the cases that the module treats in its own way.
constexpr DemoOptions kOptions{
    .employees = 12, .year = 2024, .month = 3, .seed = 7, .edgeCases = true};

// Builds employees one record number at a time from 1, so employees[i] has recNo i + 1, the
// pairing the Perl records test relies on.
std::vector<DemoEmployee> Employees(const DemoOptions& options) {
  std::vector<DemoEmployee> employees;
  for (uint32_t recNo = 1; recNo <= options.employees; ++recNo)
    employees.push_back(tools::MakeDemoEmployee(options, recNo));
  return employees;
}

// The bytes of an employee's key in spis_fio.ntx: surname, name and patronymic, each padded.
std::string NameKey(const DemoEmployee& e) {
  // Converts to DOS 866 before padding, so the width counts bytes, one per Cyrillic letter. Each
  // text must fit its width, since the padding length is width minus size.
  auto padded = [](const std::string& text, size_t width) {
    std::string bytes = platform::Utf8ToCp866(text);
    return bytes + std::string(width - bytes.size(), ' ');
  };
  // The widths 25, 17 and 20 are those of the spis_fio.ntx key fields. Comparing these byte
  // strings orders names as the index does, by DOS 866 bytes rather than UTF-8.
  return padded(e.surname, 25) + padded(e.name, 17) + padded(e.patron, 20);
}

// Prefix ends with "/", the form StartUp, the table module and the writer are given here.
std::string ProgramDir(const TempDir& dir) {
  return dir.Prefix();
}

// The year's working folder relative to the program folder, e.g. 2024 gives "FIRM1/work/YEAR2024".
std::string YearFolder(int year) {
  return "FIRM1/work/YEAR" + std::to_string(year);
}

// One installation for the readers; the table module adds only the index files it builds.
class DemoInstallationTest : public ::testing::Test {
 protected:
  // The installation is written once for the whole suite and is shared by its tests. The TempDir
  // is held by a static pointer so it lives until TearDownTestSuite deletes it and removes the
  // files.
  static void SetUpTestSuite() {
    dir_ = new TempDir;
    tools::WriteDemoInstallation(ProgramDir(*dir_), kOptions);
  }
  static void TearDownTestSuite() {
    delete dir_;
    dir_ = nullptr;
  }
  // Restores the working folder recorded when the fixture was built. A test that changes it then
  // cannot leave later tests resolving relative paths elsewhere.
  void TearDown() override { fs::current_path(startFolder_); }

  static fs::path Root() { return dir_->Path(); }
  static fs::path Year() { return Root() / YearFolder(kOptions.year); }

  static TempDir* dir_;
  fs::path startFolder_ = fs::current_path();
  // Recomputed for each test from kOptions. It matches the written files because both come from
  // the same options.
  std::vector<DemoEmployee> employees_ = Employees(kOptions);
};

TempDir* DemoInstallationTest::dir_ = nullptr;

TEST_F(DemoInstallationTest, StartUpFindsTheCompanyTheYearAndTheStoredConditions) {
  // FirmDir keeps the payroll system's backslash form, and the report year comes from kOptions.
  const app::Globals globals = app::StartUp(ProgramDir(*dir_), std::chrono::system_clock::now());
  EXPECT_EQ(globals.FirmDir, "FIRM1\\");
  EXPECT_EQ(globals.ReportYear, "2024");
  const platform::ProfileFile firm(globals.IniFirm.FileName());
  const platform::ProfileFile global(globals.IniGlobal.FileName());
  // The key carries the report year in its name, so iRaschMes2024 holds the run month 3.
  EXPECT_EQ(firm.ReadInteger("Main", "iRaschMes2024", 0), 3);
  EXPECT_EQ(firm.ReadInteger("Main", "iLastMes", 0), 3);
  EXPECT_EQ(firm.ReadString("Main", "sFilSpis", ""), "1=1");
  EXPECT_EQ(firm.ReadString("Bank", "sVidIspList", ""), "АЛИМ");
  // The key is absent, so the default comes back. The bank folder is then taken to be the program
  // folder.
  EXPECT_EQ(firm.ReadString("Bank", "sPathBank", "absent"), "absent");  // the program folder
  EXPECT_EQ(firm.ReadString("BankSber", "sBIK", ""), "044525225");
  // iDateSost is stored as a day number, so it is compared with the day number of 5 April 2024.
  EXPECT_EQ(firm.ReadInteger("Main", "iDateSost", 0),
            xbase::DayNumberOf(xbase::Date::FromYmd(2024, 4, 5)));
  EXPECT_EQ(global.ReadString("Main", "FontName", ""), "Arial");
  EXPECT_EQ(global.ReadInteger("Skin", "iGamma", 0), 2);
  EXPECT_TRUE(bankfile::HasAccountControlKey(firm.ReadString("BankSber", "sNomShet", ""),
                                             firm.ReadString("BankSber", "sBIK", "")));

  // The payroll system's programs read these files in windows-1251.
  const std::string bytes = testsupport::ReadFile(Root() / "FIRM1" / "MORVA.INI");
  // Raw bytes are searched for a line converted to windows-1251 with its CRLF on both sides. This
  // checks the encoding and the Windows line endings together.
  EXPECT_NE(bytes.find(platform::Utf8ToCp1251("\r\nsNameFil=Московский банк ПАО Сбербанк\r\n")),
            std::string::npos);
}

TEST_F(DemoInstallationTest, TableModuleOpensEveryTableAndWalksTheLiveEmployeesByName) {
  data::TDModSpis tables(ProgramDir(*dir_), settings::MyOrgSettings(ProgramDir(*dir_)), "2024");
  for (data::CatalogTable* table :
       {&tables.ApTSpis(), &tables.ApTExtSpis(), &tables.ApTFirma(), &tables.ApTShop(),
        &tables.ApTSprYder(), &tables.ApTAnk(), &tables.ApTBik()}) {
    table->Open();
    EXPECT_TRUE(table->IsOpen()) << table->FileName();
  }

  // Deleted employees are left out, since walking the table is expected to skip them.
  std::vector<const DemoEmployee*> live;
  for (const DemoEmployee& e : employees_)
    if (!e.deleted) live.push_back(&e);
  // A stable sort keeps record order among equal name keys, the order the table walk is expected
  // to give for namesakes.
  std::stable_sort(live.begin(), live.end(), [](const DemoEmployee* a, const DemoEmployee* b) {
    return NameKey(*a) < NameKey(*b);
  });
  std::vector<uint32_t> expected;
  for (const DemoEmployee* e : live) expected.push_back(e->recNo);
  std::vector<uint32_t> walked;
  xbase::Table& spis = tables.ApTSpis().Table();
  // Walks the table from First to Eof and collects record numbers. The test expects them in
  // name-key order with deleted records skipped.
  for (spis.First(); !spis.Eof(); spis.Next()) walked.push_back(spis.RecNo());
  EXPECT_EQ(walked, expected);

  EXPECT_EQ(tables.ApTFirma()->Text("NAME"), "ООО \"Ромашка\"");
  EXPECT_EQ(tables.ApTShop()->CountAdmitted(), tools::DemoDepartments().size());
  // The code is padded with blanks to eight characters, four letters plus four spaces, for the
  // seek.
  EXPECT_TRUE(tables.ApTSprYder()->Seek("АЛИМ    "));
  EXPECT_TRUE(tables.ApTBik()->Seek("044525974"));
  EXPECT_EQ(tables.ApTBik()->Text("NAME"), "АО \"ТИНЬКОФФ БАНК\"");
}

TEST_F(DemoInstallationTest, LookupsFindEachEmployeesLiveBankDetailsAndPersonalFile) {
  data::TDModSpis tables(ProgramDir(*dir_), settings::MyOrgSettings(ProgramDir(*dir_)), "2024");
  tables.ApTSpis().Open();
  xbase::Table& spis = tables.ApTSpis().Table();
  for (const DemoEmployee& e : employees_) {
    SCOPED_TRACE(e.surname + " " + e.unic);
    // Deleted employees are visited too, by record number. Their details must still be found
    // through the lookups.
    spis.GoTo(e.recNo);
    // An employee without bank details, or whose first account is empty, must give an empty card
    // account.
    const bool hasAccount = e.hasBankDetails && !e.accounts.front().account.empty();
    EXPECT_EQ(data::GetCardAccount(tables.ApTExtSpis(), spis),
              hasAccount ? e.accounts.front().account : "");
    EXPECT_EQ(data::GetCardNumber(tables.ApTExtSpis(), spis), e.hasBankDetails ? e.card : "");
    EXPECT_EQ(data::AnkFieldText(tables.ApTAnk(), spis, "FT_ADRESS"),
              e.hasPersonalFile ? e.actualAddress : "");
    EXPECT_EQ(data::AnkFieldText(tables.ApTAnk(), spis, "MBD"),
              e.hasPersonalFile ? e.passportIssuer : "");
    EXPECT_EQ(spis.Text("PASP"), e.passport);
    EXPECT_EQ(spis.DateOf("DATA_IN"), e.hired);
  }
}

// An index file against its table, both as the Perl module reads them: one key for every record,
// deleted ones too, in ascending byte order, equal keys in record order.
struct IndexCase {
  const char* table;
  const char* index;
  std::vector<std::pair<std::string, int>> keyFields;  // name and width
};

// Rebuilds the index keys from the table as Perl reads it. Cells 0 and 1 are the record number and
// deleted flag, so key fields start at cell 2. Perl prints character values in hex without
// trailing blanks, so value.size()/2 is the byte count, and "20" (a blank) is added up to the
// width. For example, UNIC "12" is "3132", 2 bytes, so six "20" follow. All keys have the same
// length, so comparing the hex strings orders them as their bytes.
std::string ExpectedKeys(const fs::path& table, const IndexCase& c) {
  std::vector<std::string> names;
  for (const auto& [name, width] : c.keyFields) names.push_back(name);
  std::vector<std::pair<std::string, std::string>> keys;  // key hex, record number
  for (const std::vector<std::string>& record : testsupport::PerlDbfRecords(table, names)) {
    std::string key;
    for (size_t i = 0; i < c.keyFields.size(); ++i) {
      const std::string& value = record.at(2 + i);
      key += value;
      for (size_t n = value.size() / 2; n < static_cast<size_t>(c.keyFields[i].second); ++n)
        key += "20";
    }
    keys.emplace_back(key, record.at(0));
  }
  // A stable sort keeps Perl's record order among equal keys, the order the index must give
  // duplicates.
  std::stable_sort(keys.begin(), keys.end(),
                   [](const auto& a, const auto& b) { return a.first < b.first; });
  std::string lines;
  // Same "recno<TAB>hex" lines as PerlNtxKeys prints, so the two strings compare whole.
  for (const auto& [key, recNo] : keys) lines += recNo + "\t" + key + "\n";
  return lines;
}

TEST_F(DemoInstallationTest, IndexFilesHoldEveryRecordInKeyOrderForThePerlModule) {
  const std::string year = YearFolder(kOptions.year);
  const std::vector<IndexCase> cases = {
      {"SPIS.DBF", "spis_fio.ntx", {{"SURNAME", 25}, {"NAME", 17}, {"PATRON", 20}}},
      {"SPIS.DBF", "spis_otf.ntx", {{"SHOP", 8}, {"SURNAME", 25}, {"NAME", 17}, {"PATRON", 20}}},
      {"SPIS.DBF", "spis_uni.ntx", {{"UNIC", 8}}},
      {"EXT_SPIS.DBF", "ext_spis.ntx", {{"UNIC", 8}}},
  };
  for (const IndexCase& c : cases) {
    SCOPED_TRACE(c.index);
    const std::string keys = ExpectedKeys(Year() / c.table, c);
    // An empty key list would let an unreadable table and an unreadable index pass as equal. This
    // check rules that out first.
    ASSERT_FALSE(keys.empty());
    EXPECT_EQ(testsupport::PerlNtxKeys(Year() / c.index), keys);
  }
  // The personal-file and department indexes live outside the year folder, so they are checked
  // with their own paths.
  const IndexCase ank{"ANK.DBF", "ank.ntx", {{"UNIC", 8}}};
  EXPECT_EQ(testsupport::PerlNtxKeys(Root() / "FIRM1" / "ank" / "ank.ntx"),
            ExpectedKeys(Root() / "FIRM1" / "ank" / "ANK.DBF", ank));
  const IndexCase shop{"SHOP.DBF", "SHOP.NTX", {{"KOD", 8}}};
  EXPECT_EQ(testsupport::PerlNtxKeys(Root() / "FIRM1" / "work" / "SHOP.NTX"),
            ExpectedKeys(Root() / "FIRM1" / "work" / "SHOP.DBF", shop));
}

TEST_F(DemoInstallationTest, PerlModuleReadsTheEmployeesInTheDosCodePage) {
  // Perl returns records in record order, including deleted ones. records[i] therefore matches
  // employees_[i] by record number.
  const auto records = testsupport::PerlDbfRecords(
      Year() / "SPIS.DBF", {"SURNAME", "NAME", "PATRON", "UNIC", "DATA_IN", "INSERT"});
  ASSERT_EQ(records.size(), employees_.size());
  for (size_t i = 0; i < records.size(); ++i) {
    const DemoEmployee& e = employees_[i];
    SCOPED_TRACE(e.surname);
    const std::vector<std::string> expected = {std::to_string(e.recNo),
                                               e.deleted ? "1" : "0",
                                               Hex866(e.surname),
                                               Hex866(e.name),
                                               Hex866(e.patron),
                                               Hex866(e.unic),
                                               e.hired.IsEmpty() ? "" : Hex866(e.hired.Dtos()),
                                               Hex866(e.marked ? "1" : "0")};
    EXPECT_EQ(records[i], expected);
  }
  const auto firma = testsupport::PerlDbfRecords(Root() / "FIRM1" / "work" / "FIRMA.DBF", {"NAME"});
  ASSERT_EQ(firma.size(), 1u);
  EXPECT_EQ(firma[0].at(2), Hex866("ООО \"Ромашка\""));
}

// Nets the run month's entries that pass counts, with deductions negative, then converts kopecks
// to ten-thousandths of a rouble. For example, 150 kopecks become 15000.
int64_t RunMonthSum(const DemoEmployee& e, const std::function<bool(const DemoEntry&)>& counts) {
  int64_t kopecks = 0;
  for (const DemoEntry& entry : e.entries)
    if (entry.month == kOptions.month && counts(entry))
      kopecks += entry.deduction ? -entry.kopecks : entry.kopecks;
  return kopecks * 100;  // the library's money counts ten-thousandths of a rouble
}

TEST_F(DemoInstallationTest, PayrollLibraryGivesTheRunMonthsAmountsAndAlimony) {
  payroll::DataModule library(payroll::FindInstallation(ProgramDir(*dir_)));
  int credited = 0, nothing = 0, withheld = 0;
  for (const DemoEmployee& e : employees_) {
    SCOPED_TRACE(e.surname + " " + e.unic);
    library.SpisGoTo(e.recNo);
    const common::Money inHand = library.SumInHand("");
    EXPECT_EQ(inHand.TenThousandths(), RunMonthSum(e, [](const DemoEntry&) { return true; }));
    // The run month's list is built first because the alimony sum is taken against it.
    const int32_t list = library.MakeListSumNY_OnHalf(kOptions.month, kOptions.month, false);
    const common::Money alimony = library.SumYderHalfForKod("АЛИМ", 6, 6, list);
    // Alimony is compared with the negated net of the АЛИМ entries, so alimony withheld as
    // deductions comes out positive.
    EXPECT_EQ(alimony.TenThousandths(),
              -RunMonthSum(e, [](const DemoEntry& x) { return x.kind == "АЛИМ"; }));
    (inHand > common::Money() ? credited : nothing) += 1;
    withheld += alimony > common::Money();
  }
  EXPECT_GE(credited, 6);
  EXPECT_GE(nothing, 3);  // on leave, more withheld than earned, hired after the month
  EXPECT_GE(withheld, 2);
}

// Each case that the module treats in its own way, among any twelve employees in a row.
struct EmployeeCase {
  const char* what;
  std::function<bool(const std::vector<DemoEmployee>&, const DemoEmployee&)> holds;
};

// Searches the UTF-8 bytes for either letter, lower or upper case.
bool HasYo(const std::string& text) {
  return text.find("ё") != std::string::npos || text.find("Ё") != std::string::npos;
}

// Net kopecks of one month over both halves, deductions negative.
int64_t Balance(const DemoEmployee& e, int month) {
  int64_t sum = 0;
  for (const DemoEntry& entry : e.entries)
    if (entry.month == month) sum += entry.deduction ? -entry.kopecks : entry.kopecks;
  return sum;
}

TEST(DemoEmployeesTest, TwelveInARowShowEveryCase) {
  const std::vector<EmployeeCase> cases = {
      {"shares a surname",
       [](const auto& all, const DemoEmployee& e) {
         // Compares the first 8 UTF-8 bytes, four Cyrillic letters. The count is above 1 only if
         // someone besides e matches, since e always counts itself.
         return std::count_if(all.begin(), all.end(), [&](const DemoEmployee& o) {
                  return o.surname.substr(0, 8) == e.surname.substr(0, 8);
                }) > 1;
       }},
      {"has ё",
       [](const auto&, const DemoEmployee& e) {
         return HasYo(e.surname) && HasYo(e.name) && HasYo(e.patron);
       }},
      {"has a long surname",
       [](const auto&, const DemoEmployee& e) {
         // Measured in DOS 866 bytes, one per letter, the size the name takes in the table.
         return platform::Utf8ToCp866(e.surname).size() >= 16;
       }},
      {"is hired after the run month",
       [](const auto&, const DemoEmployee& e) {
         // After the end of March 2024, the run month these options give.
         return e.hired > xbase::Date::FromYmd(2024, 3, 31);
       }},
      {"has no hire date", [](const auto&, const DemoEmployee& e) { return e.hired.IsEmpty(); }},
      {"is marked", [](const auto&, const DemoEmployee& e) { return e.marked; }},
      {"is deleted", [](const auto&, const DemoEmployee& e) { return e.deleted; }},
      {"has nothing to credit although paid before",
       [](const auto&, const DemoEmployee& e) { return Balance(e, 3) <= 0 && Balance(e, 2) > 0; }},
      {"pays alimony", [](const auto&, const DemoEmployee& e) { return e.writ; }},
      {"has three banks",
       [](const auto&, const DemoEmployee& e) { return e.accounts.size() == 3; }},
      {"has the salary bank second",
       [](const auto&, const DemoEmployee& e) {
         // The second account is at BIK 044525225, the bank the firm's BankSber settings name.
         return e.accounts.size() >= 2 && e.accounts[1].bik == "044525225";
       }},
      {"has no bank details", [](const auto&, const DemoEmployee& e) { return !e.hasBankDetails; }},
      {"has no personal file",
       [](const auto&, const DemoEmployee& e) { return !e.hasPersonalFile; }},
      {"has stale records", [](const auto&, const DemoEmployee& e) { return e.hasStaleRecords; }},
      {"lives in Moscow kept as a district",
       [](const auto&, const DemoEmployee& e) {
         return e.registration.regionCode == "77" && e.registration.district == "Москва г";
       }},
      {"lives in St Petersburg",
       [](const auto&, const DemoEmployee& e) { return e.registration.regionCode == "78"; }},
      {"lives in a village",
       [](const auto&, const DemoEmployee& e) {
         return !e.registration.settlement.empty() && e.registration.town.empty();
       }},
      {"is a non-resident without a region",
       [](const auto&, const DemoEmployee& e) {
         // All three must hold for the same employee: not resident, no region code and no
         // patronymic.
         return !e.resident && e.registration.regionCode.empty() && e.patron.empty();
       }},
      {"has no issuing unit code",
       [](const auto&, const DemoEmployee& e) {
         return e.hasPersonalFile && e.passportUnit.empty();
       }},
  };
  // For three seeds, both blocks of twelve among 24 employees must each show every case. The cases
  // therefore repeat within an installation rather than appearing once.
  for (uint64_t seed : {1u, 7u, 2024u}) {
    const DemoOptions options{
        .employees = 24, .year = 2024, .month = 3, .seed = seed, .edgeCases = true};
    const std::vector<DemoEmployee> all = Employees(options);
    for (size_t first : {0u, 12u}) {
      const std::vector<DemoEmployee> twelve(all.begin() + first, all.begin() + first + 12);
      for (const EmployeeCase& c : cases)
        EXPECT_TRUE(std::any_of(twelve.begin(), twelve.end(),
                                [&](const DemoEmployee& e) { return c.holds(twelve, e); }))
            << c.what << ", seed " << seed << ", from " << first + 1;
      // Every account an employee has is either empty or passes the control key with its own BIK.
      for (const DemoEmployee& e : twelve)
        for (const tools::DemoAccount& a : e.accounts)
          EXPECT_TRUE(a.account.empty() || bankfile::HasAccountControlKey(a.account, a.bik))
              << a.account;
    }
  }
}

// Without the edge cases: an employer whose people all hold their salary account at the bank of
// the run, under numbers that pass the control key, with Russian passports and personal files.
TEST(DemoEmployeesTest, WithoutTheEdgeCasesEveryoneIsAnOrdinaryEmployeeOfTheRunsBank) {
  // The first demo bank is the run's bank, where each ordinary employee's first account must be
  // held.
  const std::string runBank = tools::DemoBanks().front().bik;
  int otherBanks = 0, writs = 0;
  for (uint64_t seed : {1u, 2u, 3u}) {
    // edgeCases keeps its default here, unlike kOptions.
    const DemoOptions options{.employees = 40, .year = 2024, .month = 3, .seed = seed};
    for (const DemoEmployee& e : Employees(options)) {
      SCOPED_TRACE(e.surname + " " + e.unic + ", seed " + std::to_string(seed));
      EXPECT_TRUE(e.resident && e.hasPersonalFile && e.hasBankDetails);
      EXPECT_FALSE(e.deleted || e.marked || e.hasStaleRecords);
      EXPECT_EQ(e.docKind, "21");
      // A 12-character passport with blanks at positions 2 and 5 is the "NN NN NNNNNN" form, e.g.
      // "45 04 123456".
      EXPECT_EQ(e.passport.size(), 12u);
      EXPECT_EQ(e.passport[2], ' ');
      EXPECT_EQ(e.passport[5], ' ');
      EXPECT_TRUE(bankfile::HasInnCheckDigits(e.inn)) << e.inn;
      EXPECT_FALSE(e.passportIssuer.empty());
      EXPECT_FALSE(e.hired.IsEmpty());
      EXPECT_LE(e.hired, xbase::Date::FromYmd(2024, 3, 31));
      ASSERT_FALSE(e.accounts.empty());
      EXPECT_EQ(e.accounts.front().bik, runBank);
      for (const tools::DemoAccount& a : e.accounts)
        EXPECT_TRUE(bankfile::HasAccountControlKey(a.account, a.bik)) << a.account;
      EXPECT_GT(Balance(e, 3), 0);
      // Counts employees with accounts beyond the first. Over 120 employees at least ten must have
      // one.
      otherBanks += e.accounts.size() > 1;
      writs += e.writ;
    }
  }
  EXPECT_GE(otherBanks, 10);  // some keep accounts at other banks besides
  EXPECT_GE(writs, 1);
}

// Each month's settlement takes off what the first half paid out: the advance, less the alimony
// withheld from it.
TEST(DemoEmployeesTest, TheFirstHalfsPayIsTakenOffInTheMonthsSettlement) {
  // Both variants keep the default month, which bounds the loop, so every month up to the run
  // month is checked.
  for (const DemoOptions& options :
       {DemoOptions{.employees = 24}, DemoOptions{.employees = 24, .edgeCases = true}}) {
    for (const DemoEmployee& e : Employees(options)) {
      for (int month = 1; month <= options.month; ++month) {
        int64_t firstHalf = 0, paidOut = 0;
        for (const DemoEntry& entry : e.entries) {
          if (entry.month != month) continue;
          // Nets the first half of the month, and checks each advance-paid entry sits in the
          // second half as a deduction. The two totals must match.
          if (entry.half == 1) firstHalf += entry.deduction ? -entry.kopecks : entry.kopecks;
          if (entry.kind == tools::kAdvancePaidKind) {
            EXPECT_EQ(entry.half, 2);
            EXPECT_TRUE(entry.deduction);
            paidOut += entry.kopecks;
          }
        }
        EXPECT_EQ(paidOut, firstHalf) << e.surname << " " << e.unic << ", month " << month;
      }
    }
  }
}

TEST(DemoEmployeesTest, AnEmployeeDependsOnlyOnTheSeedAndItsNumber) {
  // Same seed with far more employees, and a different seed with the same count. The first must
  // not change anyone, and the second must change most passports.
  DemoOptions more = kOptions;
  more.employees = 1000;
  DemoOptions other = kOptions;
  other.seed = 8;
  int differ = 0;
  for (uint32_t recNo = 1; recNo <= kOptions.employees; ++recNo) {
    const DemoEmployee a = tools::MakeDemoEmployee(kOptions, recNo);
    const DemoEmployee b = tools::MakeDemoEmployee(more, recNo);
    EXPECT_EQ(a.surname + a.name + a.patron + a.passport + a.card,
              b.surname + b.name + b.patron + b.passport + b.card);
    EXPECT_EQ(a.entries.size(), b.entries.size());
    const DemoEmployee c = tools::MakeDemoEmployee(other, recNo);
    differ += a.passport != c.passport;
  }
  // At least 10 of the 12 passports must differ under seed 8.
  EXPECT_GE(differ, 10);
}

// Two installations compared file by file; a table's bytes 1 to 3 hold the day it was written.
std::vector<std::string> DifferingFiles(const fs::path& a, const fs::path& b) {
  // Walks only a's files and reads the same relative path in b, so files found only in b are not
  // noticed. For DBF files longer than 4 bytes, bytes 1 to 3 are erased from both copies before
  // comparing.
  std::vector<std::string> differing;
  for (const fs::directory_entry& entry : fs::recursive_directory_iterator(a)) {
    if (!entry.is_regular_file()) continue;
    const fs::path relative = fs::relative(entry.path(), a);
    std::string x = testsupport::ReadFile(entry.path());
    std::string y = testsupport::ReadFile(b / relative);
    if (relative.extension() == ".DBF" && x.size() > 4 && y.size() > 4) {
      x.erase(1, 3);
      y.erase(1, 3);
    }
    if (x != y) differing.push_back(relative.string());
  }
  // Sorted so the result does not depend on the directory walk's order.
  std::sort(differing.begin(), differing.end());
  return differing;
}

TEST(DemoInstallationWriteTest, TheSameSeedWritesTheSameFiles) {
  TempDir first, second, other;
  tools::WriteDemoInstallation(ProgramDir(first), kOptions);
  tools::WriteDemoInstallation(ProgramDir(second), kOptions);
  DemoOptions reseeded = kOptions;
  reseeded.seed = 8;
  tools::WriteDemoInstallation(ProgramDir(other), reseeded);

  EXPECT_EQ(DifferingFiles(first.Path(), second.Path()), std::vector<std::string>{});
  const std::vector<std::string> reseededFiles = DifferingFiles(first.Path(), other.Path());
  // Reseeding must change at least these year-folder files, the employee tables and the name
  // index.
  for (const char* table : {"EXT_SPIS.DBF", "NY.DBF", "SPIS.DBF", "spis_fio.ntx"})
    EXPECT_NE(std::find(reseededFiles.begin(), reseededFiles.end(), YearFolder(2024) + "/" + table),
              reseededFiles.end())
        << table;
}

// A second write with no employees must remove the leftovers and leave empty tables with empty
// indexes.
TEST(DemoInstallationWriteTest, WritingAgainReplacesTheTablesAndDropsTheirBuiltIndexes) {
  TempDir dir;
  tools::WriteDemoInstallation(ProgramDir(dir), kOptions);
  const fs::path year = dir.Path() / YearFolder(2024);
  // A table under a differently cased name, and index files built for the older tables, are
  // planted so the second write must remove them.
  testsupport::WriteFile(year / "Spis.Dbf", "an older spelling");
  testsupport::WriteFile(dir.Path() / "kladr" / "bik.ntx", "built for the older table");
  testsupport::WriteFile(dir.Path() / "FIRM1" / "work" / "SPR_YDER.NTX", "built for the older");

  DemoOptions fewer = kOptions;
  fewer.employees = 0;
  tools::WriteDemoInstallation(ProgramDir(dir), fewer);

  EXPECT_FALSE(fs::exists(year / "Spis.Dbf"));
  EXPECT_FALSE(fs::exists(dir.Path() / "kladr" / "bik.ntx"));
  EXPECT_FALSE(fs::exists(dir.Path() / "FIRM1" / "work" / "SPR_YDER.NTX"));
  xbase::Table spis;
  spis.Open(year / "SPIS.DBF");
  EXPECT_EQ(spis.RecordCount(), 0u);
  // The name index still exists but holds no keys, and Perl reads no keys from the extension
  // index.
  EXPECT_EQ(xbase::NtxIndex::Load(year / "spis_fio.ntx")->Keys().Size(), 0u);
  EXPECT_EQ(testsupport::PerlNtxKeys(year / "ext_spis.ntx"), "");
}

struct CommandCase {
  std::vector<std::string> args;
  int code;
  std::string errStart;
};

TEST(MakeDemoInstallationTest, RefusesAWrongCommandLineWithItsUsage) {
  const std::string usage = "usage: make-demo-installation DIR";
  // Each bad line gives exit 2 and an error starting with errStart, with the usage included.
  // Nothing goes to standard output.
  const std::vector<CommandCase> cases = {
      {{}, 2, usage},
      {{"--employees", "5"}, 2, usage},
      {{"DIR", "--employees"}, 2, usage},
      {{"DIR", "--edge-cases", "--seed"}, 2, usage},
      {{"DIR", "--employees", "-5"}, 2, "make-demo-installation: wrong --employees -5"},
      {{"DIR", "--employees", "5x"}, 2, "make-demo-installation: wrong --employees 5x"},
      {{"DIR", "--colour", "red"}, 2, "make-demo-installation: wrong --colour red"},
      {{"DIR", "--employees", "1000000"}, 2, "make-demo-installation: at most 999999"},
      {{"DIR", "--year", "1998"}, 2, "make-demo-installation: the report year"},
      {{"DIR", "--month", "13"}, 2, "make-demo-installation: the month"},
  };
  for (const CommandCase& c : cases) {
    std::ostringstream out, err;
    EXPECT_EQ(tools::RunMakeDemoInstallation(c.args, out, err), c.code) << err.str();
    EXPECT_TRUE(err.str().starts_with(c.errStart)) << err.str();
    EXPECT_NE(err.str().find(usage), std::string::npos) << err.str();
    EXPECT_EQ(out.str(), "");
    // The first argument is a relative "DIR", so a refused command line must not have created it
    // in the working folder.
    EXPECT_FALSE(fs::exists("DIR"));
  }
}

TEST(MakeDemoInstallationTest, WritesTheInstallationOfTheYearAndMonthAsked) {
  TempDir dir;
  const std::string programDir = (dir.Path() / "demo").string();
  std::ostringstream out, err;
  // The program folder does not exist yet, so the tool must create it. Its one output line echoes
  // every option, edge cases included.
  ASSERT_EQ(tools::RunMakeDemoInstallation({programDir, "--employees", "3", "--year", "2031",
                                            "--edge-cases", "--month", "12", "--seed", "5"},
                                           out, err),
            0)
      << err.str();
  EXPECT_EQ(out.str(), "Written " + programDir +
                           ": 3 employees, report year 2031, month 12, seed 5, edge cases\n");

  // StartUp is given the folder with a trailing "/", as the other readers are.
  const app::Globals globals = app::StartUp(programDir + "/", std::chrono::system_clock::now());
  EXPECT_EQ(globals.ReportYear, "2031");
  EXPECT_EQ(
      platform::ProfileFile(globals.IniFirm.FileName()).ReadInteger("Main", "iRaschMes2031", 0),
      12);
  xbase::Table spis;
  spis.Open(dir.Path() / "demo" / YearFolder(2031) / "SPIS.DBF");
  ASSERT_EQ(spis.RecordCount(), 3u);
  // Record 3 is hired after December 2031, so its hire month in that year comes out as 13, one
  // past the last month.
  spis.GoTo(3);  // hired after the run month, which is the year's last
  EXPECT_EQ(data::HireMonthInYear(spis, "2031"), 13);
}

TEST(MakeDemoInstallationTest, ReportsAFolderItCannotWrite) {
  TempDir dir;
  testsupport::WriteFile(dir.Path() / "file", "not a folder");
  std::ostringstream out, err;
  // The path names an existing regular file, so the installation cannot be written there. That is
  // a failure with exit 3, not a bad command line.
  EXPECT_EQ(tools::RunMakeDemoInstallation({(dir.Path() / "file").string()}, out, err), 3);
  EXPECT_TRUE(err.str().starts_with("make-demo-installation: ")) << err.str();
  EXPECT_EQ(out.str(), "");
}

}  // namespace
