#include "amounts/employee_amounts.h"

#include <string>

namespace amounts {
namespace {

// The chosen month when the settings hold none: the amount takes December, while the writ
// deduction reads the month with a default of its own.
constexpr int kFileMonthDefault = 12;
constexpr int kWritMonthDefault = 1;

bool FirstHalfOnly(const platform::ProfileFile& ini) {
  return ini.ReadBool("Vedom", "b1Half", false);
}

// The kind whose amount alone goes into the exchange file, or empty for the whole amount payable.
std::string FileKindFilter(const platform::ProfileFile& ini) {
  if (ini.ReadInteger("Vedom", "iFilVidNY", 0) != 1) return {};
  return ini.ReadString("Vedom", "sVidNY", "");
}

}  // namespace

int HalfIndex(int month, bool firstHalfOnly) {
  return firstHalfOnly ? 2 * month - 1 : 2 * month;
}

int WritIncomeKind(const platform::ProfileFile& iniFirm) {
  const int kind = iniFirm.ReadInteger("Bank", "iIspList", 1);
  return kind > 0 ? kind : 1;
}

Money AboveZeroOrNothing(Money amount) {
  return amount > 0 ? amount : 0;
}

// The library reads SPIS.DBF on its own; it confirms that its record is the same employee, so that
// nobody is paid another person's amount when the table changed between the two readings.
void EmployeeAmounts::PositionLibrary() {
  const xbase::Table& spis = context_.tables.ApTSpis().Table();
  context_.library.SpisGoTo(static_cast<int>(spis.RecNo()));
  context_.library.ConfirmEmployee(spis.Text("UNIC"));
}

void EmployeeAmounts::BuildPeriodList(int month, bool firstHalfOnly) {
  PayrollLibrary& library = context_.library;
  listSumNY_ = library.GetListSumNY(library.MakeListSumNY_OnHalf(month, month, firstHalfOnly, 0));
}

Money EmployeeAmounts::WritDeductionForHalf(int halfIndex) {
  const std::string kind = context_.iniFirm.ReadString("Bank", "sVidIspList", "АЛИМ");
  return AboveZeroOrNothing(
      context_.library.SumYderHalfForKod(kind, halfIndex, halfIndex, listSumNY_));
}

Money EmployeeAmounts::EmployeeFileAmount() {
  const platform::ProfileFile& ini = context_.iniFirm;
  PositionLibrary();
  BuildPeriodList(ini.ReadInteger("Main", "iLastMes", kFileMonthDefault), FirstHalfOnly(ini));
  return AboveZeroOrNothing(context_.library.SumInHand(FileKindFilter(ini)));
}

Money EmployeeAmounts::WritDeductionSum() {
  const platform::ProfileFile& ini = context_.iniFirm;
  const int month = ini.ReadInteger("Main", "iLastMes", kWritMonthDefault);
  return WritDeductionForHalf(HalfIndex(month, FirstHalfOnly(ini)));
}

}  // namespace amounts
