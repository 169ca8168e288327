/*
 * Builds a Ledger in two steps. First employees are numbered by UNIC, then their entries are laid
 * out so that each employee's entries form one contiguous slice. ReadEmployees must run first,
 * because ReadEntries finds each entry's owner in the map it fills; that map lives only for the
 * duration of Load. firstEntry_ holds running totals of the entry counts, and kind codes get small
 * numbers in the order they first appear.
 */
#include "payroll/ledger.h"

#include <memory>

#include "payroll/kind_code.h"
#include "payroll/table_fields.h"
#include "platform/codepage.h"
#include "xbase/dbf_file.h"
#include "xbase/error.h"
#include "xbase/field_value.h"

namespace payroll {
namespace {

using xbase::DbfFile;
using xbase::RecordRef;

// The fields of NY.DBF, found once for the whole table.
struct EntryFields {
  // Every field is looked up before any record is read, so a table missing one raises xbase::Error
  // naming NY.DBF straight away.
  explicit EntryFields(const DbfFile& table)
      : unic(FieldOf(table, "UNIC")),
        month(FieldOf(table, "MES")),
        half(FieldOf(table, "HALF")),
        kind(FieldOf(table, "KOD_YDER")),
        amount(FieldOf(table, "SUMMA")),
        deduction(FieldOf(table, "L_YDER")) {}

  int unic, month, half, kind, amount, deduction;
};

// A month outside the year becomes 0, which no period takes; a half other than 1 belongs to the
// month's final settlement, the second half.
Entry EntryOf(const DbfFile& table, const RecordRef& record, const EntryFields& fields,
              uint32_t kind) {
  Entry entry;
  // SUMMA is read at scale 4, so a stored "12.50" becomes 125000 ten-thousandths.
  entry.amount = common::Money::FromTenThousandths(NumberIn(table, record, fields.amount, 4));
  int64_t month = NumberIn(table, record, fields.month, 0);
  // A stored month of 13 or 0 becomes 0.
  entry.month = month >= 1 && month <= 12 ? static_cast<uint8_t>(month) : 0;
  // A half of 0 or 3 counts as 2.
  entry.half = NumberIn(table, record, fields.half, 0) == 1 ? 1 : 2;
  entry.kind = kind;
  entry.deduction = xbase::LogicalOf(record.Raw(fields.deduction));
  return entry;
}

}  // namespace

Ledger Ledger::Load(const std::filesystem::path& spis, const std::filesystem::path& ny) {
  Ledger ledger;
  TextMap employees;
  ledger.ReadEmployees(spis, employees);
  ledger.ReadEntries(ny, employees);
  return ledger;
}

// Keys stay in the tables' own code page: only the few distinct kind codes are translated.
void Ledger::ReadEmployees(const std::filesystem::path& spis, TextMap& employees) {
  std::shared_ptr<const DbfFile> table = DbfFile::ReadOnce(spis);
  const int unic = FieldOf(*table, "UNIC");
  // Every SPIS record starts as kNobody, so a record with an empty UNIC stays without an employee.
  employeeOfRecord_.assign(table->RecordCount(), kNobody);
  for (uint32_t recNo = 1; recNo <= table->RecordCount(); ++recNo) {
    // The key keeps the table's code page; only trailing blanks are cut.
    std::string_view key = xbase::TrimRight(table->Record(recNo).Raw(unic));
    if (key.empty()) continue;
    // The new number is the map size before insertion, so employees are numbered 0, 1, 2 in order
    // of first appearance. Two SPIS records with the same UNIC share one employee and therefore
    // the same entries.
    auto [it, added] = employees.try_emplace(std::string(key), employees.size());
    // This runs only for a new key, which keeps unicOfEmployee_ indexed by the same number.
    if (added) unicOfEmployee_.emplace_back(key);
    employeeOfRecord_[recNo - 1] = it->second;
  }
}

void Ledger::ReadEntries(const std::filesystem::path& ny, const TextMap& employees) {
  std::shared_ptr<const DbfFile> table = DbfFile::ReadOnce(ny);
  const EntryFields fields(*table);

  // First pass: whose entry each record is, and how many each employee has.
  std::vector<uint32_t> owner(table->RecordCount(), kNobody);
  // Each employee's count goes one slot higher, so the running total below turns counts into
  // starting positions. Counts 2, 0, 3 give [0,2,0,3], then [0,2,2,5].
  firstEntry_.assign(employees.size() + 1, 0);
  for (uint32_t recNo = 1; recNo <= table->RecordCount(); ++recNo) {
    RecordRef record = table->Record(recNo);
    if (record.Deleted()) continue;
    // The transparent hash lets the map be searched with a string_view without building a string.
    auto it = employees.find(xbase::TrimRight(record.Raw(fields.unic)));
    if (it == employees.end()) continue;
    owner[recNo - 1] = it->second;
    ++firstEntry_[it->second + 1];
  }
  for (size_t i = 1; i < firstEntry_.size(); ++i) firstEntry_[i] += firstEntry_[i - 1];

  // Second pass: each entry into its employee's place.
  entries_.resize(firstEntry_.back());
  // One write cursor per employee, starting at that employee's first slot; the final total is left
  // out.
  std::vector<size_t> next(firstEntry_.begin(), firstEntry_.end() - 1);
  TextMap storedKinds;
  for (uint32_t recNo = 1; recNo <= table->RecordCount(); ++recNo) {
    // The owner from the first pass already skips deleted and unmatched records, so they are not
    // checked again.
    if (owner[recNo - 1] == kNobody) continue;
    RecordRef record = table->Record(recNo);
    std::string_view code = xbase::TrimRight(record.Raw(fields.kind));
    // The kind number comes from the trimmed raw code: the first code met gets 0, the next new one
    // gets 1.
    auto kind = storedKinds.try_emplace(std::string(code), storedKinds.size()).first->second;
    // Records go to their owner's next slot, so each employee's entries keep the table's record
    // order.
    entries_[next[owner[recNo - 1]]++] = EntryOf(*table, record, fields, kind);
  }
  // Conversion to program text runs once per distinct code, after the loop, rather than once per
  // record.
  for (const auto& [code, kind] : storedKinds) kinds_.emplace(platform::Cp866ToUtf8(code), kind);
}

std::span<const Entry> Ledger::EntriesOf(int64_t spisRecNo) const {
  // A record number outside 1 to the number of SPIS records gives an empty span. The span points
  // into entries_ and is valid only while this Ledger lives.
  if (spisRecNo < 1 || spisRecNo > static_cast<int64_t>(employeeOfRecord_.size())) return {};
  uint32_t employee = employeeOfRecord_[spisRecNo - 1];
  if (employee == kNobody) return {};
  // With firstEntry_ [0,2,2,5], employee 2 gets subspan(2, 3).
  return std::span<const Entry>(entries_).subspan(
      firstEntry_[employee], firstEntry_[employee + 1] - firstEntry_[employee]);
}

std::string Ledger::UnicOf(int64_t spisRecNo) const {
  if (spisRecNo < 1 || spisRecNo > static_cast<int64_t>(employeeOfRecord_.size())) return {};
  const uint32_t employee = employeeOfRecord_[spisRecNo - 1];
  // The stored UNIC is converted from CP866 again on every call.
  return employee == kNobody ? std::string() : platform::Cp866ToUtf8(unicOfEmployee_[employee]);
}

std::optional<uint32_t> Ledger::KindOf(std::string_view code) const {
  // The caller's code loses its trailing blanks here, so "01  " finds the same kind as "01".
  auto it = kinds_.find(KindCode(code));
  if (it == kinds_.end()) return std::nullopt;
  return it->second;
}

}  // namespace payroll
