// The employees of a demo installation: each one made afresh from the seed and its record number,
// so a table of any size is written one employee at a time and a test can ask who is who.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "xbase/date.h"

namespace tools {

struct DemoOptions {
  uint32_t employees = 40;
  int year = 2024;  // the report year; fixed, so that the same seed gives the same installation
  int month = 3;    // the payroll's calculation month: the month of the stored run conditions
  uint64_t seed = 1;
  // Every twelve employees in a row show the cases that the module treats in its own way (no
  // account or one at another bank, a non-resident, no personal file, the same surnames, deleted
  // and marked records, ...); without them, an employer whose employees hold their salary
  // accounts at the bank of the run.
  bool edgeCases = false;
};

// Raises std::invalid_argument naming what is out of range: employees above 999999, a year
// outside 1999..9998 (the report year is 1998 plus a count of years; 1998 itself keeps the tables
// elsewhere), a month outside 1..12.
void CheckDemoOptions(const DemoOptions& options);

// A registration address in the payroll system's form: each place as its name and abbreviation.
struct DemoAddress {
  std::string regionCode;  // KOD_REGION
  std::string district, town, settlement, street, house, building, flat;
  int postIndex = 0;  // FACE_PI; 0 when unknown
};

struct DemoAccount {
  std::string bik;
  std::string account;
};

// The deduction by which the month's settlement takes off what the first half's run credited.
inline constexpr const char* kAdvancePaidKind = "АВАНС";

// One accrual or deduction of NY.DBF. Amounts in kopecks.
struct DemoEntry {
  int month = 0;
  int half = 2;
  std::string kind;
  int64_t kopecks = 0;
  bool deduction = false;
};

struct DemoEmployee {
  uint32_t recNo = 0;  // physical record number in SPIS.DBF
  std::string unic, tabNumber, shop;
  std::string surname, name, patron;
  bool man = false;
  xbase::Date born;
  std::string docKind;   // KOD_DOC
  std::string passport;  // PASP: series of five characters, a blank, the number
  xbase::Date passportIssued;
  std::string passportIssuer, passportUnit;  // MBD, PSP_KPDR
  std::string inn, pensionNumber, citizenship;
  bool resident = true;
  DemoAddress registration;
  std::string foreignAddress;  // DOP_ADRS of a non-resident
  std::string actualAddress;   // FT_ADRESS
  std::string birthCountry, birthRegion, birthDistrict, birthSettlement;
  xbase::Date hired;            // empty for some: they count from 1 January
  bool marked = false;          // INSERT = 1
  bool deleted = false;         // the record is marked deleted
  bool hasPersonalFile = true;  // a record in ANK.DBF
  bool hasBankDetails = true;   // a record in EXT_SPIS.DBF
  // Deleted records of earlier bank details and an earlier personal file precede the live ones.
  bool hasStaleRecords = false;
  std::string card;
  // BNK_SCHET with BIK_1, then CARD_2 with BIK_2 and CARD_3 with BIK_3; an account may be empty.
  std::vector<DemoAccount> accounts;
  bool writ = false;  // alimony is withheld under a writ of execution
  std::vector<DemoEntry> entries;
};

// Employee `recNo` (1..options.employees) of the installation.
DemoEmployee MakeDemoEmployee(const DemoOptions& options, uint32_t recNo);

struct DemoBank {
  const char* bik;
  const char* name;
};

// The banks of BIK.DBF; the first is the salary bank of the stored run conditions.
const std::vector<DemoBank>& DemoBanks();

struct DemoDepartment {
  const char* code;
  const char* name;
};

const std::vector<DemoDepartment>& DemoDepartments();

struct DemoKind {
  const char* code;
  const char* name;
  const char* vedom;
};

// The kinds of SPR_YDER.DBF, "АЛИМ" among them: every kind the entries use, and a few more.
const std::vector<DemoKind>& DemoKinds();

// The twenty-digit account with its control key (the ninth digit) set for the bank of that BIK.
std::string WithControlDigit(std::string account, const std::string& bik);

}  // namespace tools
