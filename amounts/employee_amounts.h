// The amounts of one employee that the payroll library gives for the chosen period: the amount to
// be credited to the card account and the sum withheld under writs of execution.
#pragma once

#include "amounts/payroll_library.h"
#include "amounts/run_context.h"
#include "settings/settings_file.h"

namespace amounts {

// The half-month of the chosen period counted through the year: 2 × month − 1 for the first half
// only, 2 × month for the whole month.
int HalfIndex(int month, bool firstHalfOnly);

// The income kind code of writs of execution kept in the company settings; none chosen (0 or
// below) means 1.
int WritIncomeKind(const settings::SettingsFile& iniFirm);

// The library's amount where only an amount above zero counts.
common::Money AboveZeroOrNothing(common::Money amount);

// Asks the library for the amounts of the employee on which SPIS.DBF stands. It keeps ListSumNY,
// the library's reference to the sums of the last employee whose period list was built: the writ
// deduction refers to it, so an employee's deduction is asked after that employee's list was built
// and before the next one's. One object serves a pass over the employees.
class EmployeeAmounts {
 public:
  explicit EmployeeAmounts(RunContext& context) : context_(context) {}

  // The amount for the exchange file: positions the library on the employee, builds the period's
  // list and asks the amount payable, of the single kind when the company settings choose one.
  common::Money EmployeeFileAmount();
  // The sum withheld under writs of execution, from the list the last EmployeeFileAmount built.
  common::Money WritDeductionSum();

  // Steps of the computations, shared with the per-employee step of the printed forms. Positioning
  // also has the library confirm the employee's UNIC, and begins the employee's step of lookups
  // (data::TDModSpis::BeginEmployee).
  void PositionLibrary();
  void BuildPeriodList(int month, bool firstHalfOnly);
  common::Money WritDeductionForHalf(int halfIndex);

  int ListSumNY() const { return listSumNY_; }

 private:
  RunContext& context_;
  int listSumNY_ = 0;
};

}  // namespace amounts
