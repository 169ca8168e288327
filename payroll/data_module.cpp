/*
 * Computes an employee's amounts from the ledger loaded from the SPIS and NY tables: balances,
 * accruals by kind, and deductions from lists of sums the caller gathers. The ledger is loaded at
 * first need and kept for the module's life. SpisGoTo sets the current record, which SumInHand and
 * MakeListSumNY_OnHalf read. A list keeps its own record number, so its later sums do not depend
 * on where the module stands. Every addition and subtraction is checked against overflow and
 * throws instead of wrapping.
 */
#include "payroll/data_module.h"

#include <algorithm>
#include <stdexcept>
#include <utility>

#include "payroll/kind_code.h"
#include "xbase/field_value.h"

namespace payroll {
namespace {

// Sums of a damaged NY.DBF may exceed the money type; that is an error, not a wrapped amount.
[[noreturn]] void OutOfRange() {
  throw std::overflow_error("Сумма начислений и удержаний выходит за пределы денежного типа");
}

void Add(common::Money& sum, common::Money amount) {
  int64_t result = 0;
  // On overflow of the int64_t ten-thousandths, nothing is stored and the call throws.
  if (__builtin_add_overflow(sum.TenThousandths(), amount.TenThousandths(), &result)) OutOfRange();
  sum = common::Money::FromTenThousandths(result);
}

void Subtract(common::Money& sum, common::Money amount) {
  int64_t result = 0;
  if (__builtin_sub_overflow(sum.TenThousandths(), amount.TenThousandths(), &result)) OutOfRange();
  sum = common::Money::FromTenThousandths(result);
}

common::Money Balance(std::span<const Entry> entries, const HalfSpan& period) {
  common::Money sum;
  for (const Entry& entry : entries) {
    // Entries outside the period or with month 0 are skipped. Deductions subtract, so the balance
    // can be negative.
    if (!period.Holds(entry)) continue;
    if (entry.deduction)
      Subtract(sum, entry.amount);
    else
      Add(sum, entry.amount);
  }
  return sum;
}

common::Money Accruals(std::span<const Entry> entries, const HalfSpan& period,
                       const std::vector<uint32_t>& kinds) {
  common::Money sum;
  for (const Entry& entry : entries) {
    if (entry.deduction || !period.Holds(entry)) continue;
    if (std::find(kinds.begin(), kinds.end(), entry.kind) != kinds.end()) Add(sum, entry.amount);
  }
  return sum;
}

// The kind numbers of the codes that some entry carries; the others can match nothing.
std::vector<uint32_t> KindsOf(const Ledger& ledger, const std::vector<std::string>& codes) {
  std::vector<uint32_t> kinds;
  for (const std::string& code : codes)
    if (std::optional<uint32_t> kind = ledger.KindOf(code)) kinds.push_back(*kind);
  return kinds;
}

}  // namespace

HalfSpan HalfSpan::Between(int firstHalfIndex, int lastHalfIndex) {
  // An even first boundary h, the whole month h/2, starts at that month's first half, h-1.
  // Between(6,6) gives 5..6, both halves of March, while Between(5,5) stays 5..5.
  return {firstHalfIndex % 2 == 0 ? firstHalfIndex - 1 : firstHalfIndex, lastHalfIndex};
}

bool HalfSpan::Holds(const Entry& entry) const {
  int half = entry.HalfMonthOfYear();
  return entry.month != 0 && half >= first && half <= last;
}

bool DataModule::ListOfSums::Holds(const Entry& entry) const {
  return entry.month != 0 && entry.month >= firstMonth && entry.month <= lastMonth &&
         (!firstHalfOnly || entry.half == 1);
}

DataModule::DataModule(Installation where)
    : where_(std::move(where)), settings_(where_.CompanyIni()) {}

const Ledger& DataModule::Entries() {
  // If the load throws, ledger_ stays empty and the next question tries again.
  if (!ledger_) ledger_ = Ledger::Load(where_.YearTable("SPIS.DBF"), where_.YearTable("NY.DBF"));
  return *ledger_;
}

void DataModule::ConfirmEmployee(std::string_view unic) {
  const std::string seen = Entries().UnicOf(current_);
  // The UNIC is compared without trailing blanks, so a key padded to the field width matches by
  // its text.
  if (seen == xbase::TrimRight(unic)) return;
  throw std::runtime_error("В записи " + std::to_string(current_) + " таблицы " +
                           where_.YearTable("SPIS.DBF").string() + " библиотека видит сотрудника " +
                           "с UNIC \"" + seen + "\", а программа - с UNIC \"" +
                           std::string(xbase::TrimRight(unic)) +
                           "\": таблица изменилась во время расчёта; запустите расчёт заново");
}

common::Money DataModule::SumInHand(std::string_view kind) {
  const AmountSettings& settings = settings_.Current();
  // Month 3 gives 5, March's first half, with firstHalfOnly, and 6, all of March, without it.
  int halfIndex = HalfIndexOf(settings.month, settings.firstHalfOnly);
  HalfSpan period = HalfSpan::Between(halfIndex, halfIndex);
  const Ledger& ledger = Entries();
  std::span<const Entry> entries = ledger.EntriesOf(current_);
  std::string_view code = KindCode(kind);
  if (!code.empty()) return Accruals(entries, period, KindsOf(ledger, {std::string(code)}));
  if (settings.amountsChoice == kGroupOfKinds)
    return Accruals(entries, period, KindsOf(ledger, settings.groupKinds));
  return Balance(entries, period);
}

int32_t DataModule::MakeListSumNY_OnHalf(int firstMonth, int lastMonth, bool firstHalfOnly) {
  Entries();  // a list of an unreadable NY.DBF is refused here, not later
  lists_.push_back({current_, firstMonth, lastMonth, firstHalfOnly});
  // Lists are never removed, so the n-th list made keeps number n and 0 names no list.
  return static_cast<int32_t>(lists_.size());
}

int32_t DataModule::GetListSumNY(int32_t list) const {
  return list >= 1 && static_cast<size_t>(list) <= lists_.size() ? list : 0;
}

common::Money DataModule::SumYderHalfForKod(std::string_view kind, int firstHalfIndex,
                                            int lastHalfIndex, int32_t list) {
  if (GetListSumNY(list) == 0) return {};
  const ListOfSums& sums = lists_[static_cast<size_t>(list) - 1];
  const Ledger& ledger = Entries();
  std::string_view code = KindCode(kind);
  // An empty code, or one the ledger does not know, matches no entry and gives zero.
  std::optional<uint32_t> wanted = code.empty() ? std::nullopt : ledger.KindOf(code);
  if (!wanted) return {};
  HalfSpan span = HalfSpan::Between(firstHalfIndex, lastHalfIndex);
  common::Money sum;
  // The list's own record is used, not the current one. A deduction must lie both in the list's
  // months and in the span: months 1..3 with span 5..8 count only March.
  for (const Entry& entry : ledger.EntriesOf(sums.recNo))
    if (entry.deduction && entry.kind == *wanted && sums.Holds(entry) && span.Holds(entry))
      Add(sum, entry.amount);
  return sum;
}

}  // namespace payroll
