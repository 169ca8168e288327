// The library's data module, alive between MorvaDataModCreat and MorvaDataModDestroy: the
// installation it serves, the current employee, the lists of sums it gathered, and the amounts.
#pragma once

#include <cstdint>
#include <optional>
#include <string_view>
#include <vector>

#include "payroll/amount_settings.h"
#include "payroll/installation.h"
#include "payroll/ledger.h"

namespace payroll {

// A span of half-months of the year, as HalfIndex values bound it. An odd HalfIndex h is the
// first half of month (h+1)/2, an even one the whole month h/2. So a span begins with the first
// half of its first boundary's month and ends with the second half of its last boundary's month,
// unless that boundary is odd and stops it at the first half: 6..6 holds March's two halves,
// 5..5 only its first, 6..7 all of March and April's first half, 5..8 March and April whole.
// An entry lies in the span when its own half-month (HALF 1: first, HALF 2: second) does.
struct HalfSpan {
  int first = 0;
  int last = -1;

  static HalfSpan Between(int firstHalfIndex, int lastHalfIndex);
  bool Holds(const Entry& entry) const;
};

// The HalfIndex of a period: the first half of the month only, or the whole month.
inline int HalfIndexOf(int month, bool firstHalfOnly) {
  return firstHalfOnly ? 2 * month - 1 : 2 * month;
}

class DataModule {
 public:
  explicit DataModule(Installation where);

  const Installation& Where() const { return where_; }

  // While held, the company settings are read at the next question and kept as then read (see
  // AmountSettingsCache); released, they are read again whenever the file has changed.
  void HoldSettings(bool held) { settings_.Hold(held); }

  // The employee on that physical record of SPIS.DBF; outside the table, one without entries.
  void SpisGoTo(int64_t recNo) { current_ = recNo; }
  // The program stands on the employee with this UNIC: raises an error when the current record of
  // the SPIS.DBF this module read holds another one (the table was replaced between the two
  // readings), so that nobody is paid another person's amount.
  void ConfirmEmployee(std::string_view unic);

  // The amount of the period that the company settings choose (the run's month, its first half
  // when so chosen): with no kind, accruals minus deductions, or with amounts choice 2 the
  // accruals of the chosen group of kinds; with a kind, the accruals of that kind.
  common::Money SumInHand(std::string_view kind);

  // Gathers the current employee's entries of months firstMonth..lastMonth (only those paid with
  // the first half when asked) and returns the list's number, counted from 1.
  int32_t MakeListSumNY_OnHalf(int firstMonth, int lastMonth, bool firstHalfOnly);
  // The list's number when this module made it, else 0.
  int32_t GetListSumNY(int32_t list) const;
  // The list's deductions of that kind whose half-month lies between the two HalfIndex values.
  // An unknown list or an empty kind holds none.
  common::Money SumYderHalfForKod(std::string_view kind, int firstHalfIndex, int lastHalfIndex,
                                  int32_t list);

 private:
  struct ListOfSums {
    int64_t recNo = 0;
    int firstMonth = 0;
    int lastMonth = 0;
    bool firstHalfOnly = false;

    bool Holds(const Entry& entry) const;
  };

  // NY.DBF and SPIS.DBF are read at the first question that needs them, once.
  const Ledger& Entries();

  Installation where_;
  AmountSettingsCache settings_;
  std::optional<Ledger> ledger_;
  int64_t current_ = 0;
  std::vector<ListOfSums> lists_;
};

}  // namespace payroll
