#include "amounts/employee_amounts.h"

#include <string>

namespace amounts {
namespace {

// The kind whose amount alone goes into the exchange file, or empty for the whole amount payable.
std::string FileKindFilter(const settings::SettingsFile& ini) {
  if (ini.Read(settings::kAmountsChoice) != 1) return {};
  return ini.Read(settings::kAmountsKind);
}

}  // namespace

int HalfIndex(int month, bool firstHalfOnly) {
  return firstHalfOnly ? 2 * month - 1 : 2 * month;
}

int WritIncomeKind(const settings::SettingsFile& iniFirm) {
  const int kind = iniFirm.Read(settings::kWritIncomeKind);
  return kind > 0 ? kind : 1;
}

common::Money AboveZeroOrNothing(common::Money amount) {
  return amount > common::Money() ? amount : common::Money();
}

// The library reads SPIS.DBF on its own; it confirms that its record is the same employee, so that
// nobody is paid another person's amount when the table changed between the two readings.
void EmployeeAmounts::PositionLibrary() {
  context_.tables.BeginEmployee();
  const xbase::Table& spis = context_.tables.ApTSpis().Table();
  context_.library.SpisGoTo(static_cast<int>(spis.RecNo()));
  context_.library.ConfirmEmployee(spis.Text("UNIC"));
}

void EmployeeAmounts::BuildPeriodList(int month, bool firstHalfOnly) {
  PayrollLibrary& library = context_.library;
  listSumNY_ = library.GetListSumNY(library.MakeListSumNY_OnHalf(month, month, firstHalfOnly, 0));
}

common::Money EmployeeAmounts::WritDeductionForHalf(int halfIndex) {
  const std::string kind = context_.iniFirm.Read(settings::kWritKind);
  return AboveZeroOrNothing(
      context_.library.SumYderHalfForKod(kind, halfIndex, halfIndex, listSumNY_));
}

common::Money EmployeeAmounts::EmployeeFileAmount() {
  const settings::SettingsFile& ini = context_.iniFirm;
  PositionLibrary();
  BuildPeriodList(ini.Read(settings::kRunMonth), ini.Read(settings::kFirstHalfOnly));
  return AboveZeroOrNothing(context_.library.SumInHand(FileKindFilter(ini)));
}

common::Money EmployeeAmounts::WritDeductionSum() {
  // The month when the settings hold none is January here, December for the amount.
  const settings::SettingsFile& ini = context_.iniFirm;
  const int month = ini.Read(settings::kRunMonthOfWrits);
  return WritDeductionForHalf(HalfIndex(month, ini.Read(settings::kFirstHalfOnly)));
}

}  // namespace amounts
