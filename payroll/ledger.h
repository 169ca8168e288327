// The year's payroll entries (NY.DBF), read once and grouped by employee, with each employee
// reached by the physical record number of SPIS.DBF.
#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "common/money.h"

namespace payroll {

// A half-month numbered through the year: 2 × month − 1 for the first half, 2 × month for the
// second.
inline int HalfMonth(int month, int half) {
  return half == 1 ? 2 * month - 1 : 2 * month;
}

struct Entry {
  common::Money amount;
  uint32_t kind = 0;  // Ledger::KindOf
  uint8_t month = 0;  // 1..12; 0 for a month outside the year, which no period takes
  uint8_t half = 2;   // 1 or 2
  bool deduction = false;

  int HalfMonthOfYear() const { return HalfMonth(month, half); }
};

class Ledger {
 public:
  // Reads SPIS.DBF for the employees' UNIC and NY.DBF for their entries; deleted entries and
  // entries of no listed employee are left out. Raises xbase::Error naming the file at fault.
  static Ledger Load(const std::filesystem::path& spis, const std::filesystem::path& ny);

  // The entries of the employee on that physical record of SPIS.DBF; none outside the table.
  std::span<const Entry> EntriesOf(int64_t spisRecNo) const;
  // The UNIC of the employee on that physical record of SPIS.DBF as this ledger read it (program
  // text, trailing blanks removed); empty for a record without one or outside the table.
  std::string UnicOf(int64_t spisRecNo) const;
  // The number under which entries carry this kind code (trailing blanks do not count); nothing
  // when no entry has it.
  std::optional<uint32_t> KindOf(std::string_view code) const;

 private:
  struct TextHash {
    using is_transparent = void;
    size_t operator()(std::string_view text) const { return std::hash<std::string_view>{}(text); }
  };
  using TextMap = std::unordered_map<std::string, uint32_t, TextHash, std::equal_to<>>;

  static constexpr uint32_t kNobody = UINT32_MAX;

  void ReadEmployees(const std::filesystem::path& spis, TextMap& employees);
  void ReadEntries(const std::filesystem::path& ny, const TextMap& employees);

  std::vector<uint32_t> employeeOfRecord_;   // SPIS record - 1 -> employee, or kNobody
  std::vector<std::string> unicOfEmployee_;  // employee -> UNIC, in the table's code page
  std::vector<size_t> firstEntry_;           // employee -> its first entry; one more at the end
  std::vector<Entry> entries_;               // grouped by employee
  TextMap kinds_;                            // program text -> kind number
};

}  // namespace payroll
