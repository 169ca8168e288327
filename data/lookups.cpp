/*
 * Answers questions about the employee on which the SPIS table stands: its padded UNIC key, fields
 * of its personal file in ANK, its hire month within a report year, and the names of months. The
 * ANK lookups open that table through CatalogTable and then seek with UnicKey, so the key must
 * have exactly the form stored in the index. ConfirmEmployeeKeysUnique walks the whole table,
 * which moves its record pointer, and rewinds it when no key repeats.
 */
#include "data/lookups.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <stdexcept>
#include <unordered_map>

#include "common/text.h"
#include "xbase/error.h"

namespace data {
namespace {

// Seeks the current employee in a table keyed on UNIC; the table must be open.
bool SeekEmployee(CatalogTable& table, const xbase::Table& spis) {
  return table->Seek(UnicKey(spis));
}

int WholeNumber(std::string_view text) {
  int value = 0;
  // from_chars accepts no blanks and no plus sign, and the end check rejects any trailing text:
  // "2021" gives 2021, while "2021 " throws.
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (error != std::errc() || end != text.data() + text.size())
    throw std::invalid_argument("Отчётный год \"" + std::string(text) + "\" не число");
  return value;
}

}  // namespace

std::string UnicKey(const xbase::Table& spis) {
  // The width comes from the table's own field description, so the key follows whatever UNIC width
  // the table declares.
  const int width = spis.Fields().Fields()[spis.FieldIndex("UNIC")].length;
  return common::PadRight(spis.Text("UNIC"), width);
}

void ConfirmEmployeeKeysUnique(xbase::Table& spis) {
  std::unordered_map<std::string, uint32_t> recordOf;
  for (spis.First(); !spis.Eof(); spis.Next()) {
    // try_emplace keeps the first record seen for each UNIC; a repeat is not inserted and points
    // at that first entry.
    const auto [first, added] = recordOf.try_emplace(spis.Text("UNIC"), spis.RecNo());
    if (added) continue;
    // Ordered so that the message names the lower record first: a walk that meets record 7 before
    // record 3 reports 3 and 7.
    const uint32_t lower = std::min(first->second, spis.RecNo());
    const uint32_t higher = std::max(first->second, spis.RecNo());
    throw xbase::Error("В таблице " + spis.Path().string() + " у сотрудников в записях " +
                       std::to_string(lower) + " и " + std::to_string(higher) +
                       " один и тот же UNIC \"" + first->first +
                       "\": их счета и суммы не различить; исправьте таблицу сотрудников");
  }
  spis.First();
}

std::string AnkFieldText(CatalogTable& ank, const xbase::Table& spis, std::string_view field) {
  ank.OpenForLookup();
  if (!SeekEmployee(ank, spis)) return {};
  return ank->Text(field);
}

xbase::Date AnkFieldDate(CatalogTable& ank, const xbase::Table& spis, std::string_view field) {
  // Built before the open so that EndLookup runs on every way out, including a failing open or
  // seek.
  CloseAfterwards closing(ank, &CatalogTable::EndLookup);
  ank.OpenForLookup();
  if (!SeekEmployee(ank, spis)) return {};
  return ank->DateOf(field);
}

int HireMonthInYear(const xbase::Table& spis, std::string_view reportYear) {
  const int year = WholeNumber(reportYear);
  const xbase::Date hired = spis.DateOf("DATA_IN");
  if (hired.IsEmpty()) return 1;  // counted from 1 January of the report year
  const xbase::YearMonthDay ymd = hired.Ymd();
  if (ymd.year < year) return 1;
  // 13 lies past December, so no month of the report year counts. For report year 2021 and DATA_IN
  // 2021-05-10, this returns 5.
  if (ymd.year > year) return 13;
  return ymd.month;
}

std::string MonthName(int month) {
  static constexpr std::array<const char*, 12> kNames{"Январь",   "Февраль", "Март",   "Апрель",
                                                      "Май",      "Июнь",    "Июль",   "Август",
                                                      "Сентябрь", "Октябрь", "Ноябрь", "Декабрь"};
  if (month < 1 || month > 12) return {};
  return kNames[static_cast<size_t>(month - 1)];
}

}  // namespace data
