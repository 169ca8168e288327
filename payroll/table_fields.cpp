/*
 * Looks up fields by name and reads C and N values from a record. A missing field or an unreadable
 * number becomes an xbase::Error naming the table's path. Text is converted from CP866 after
 * trailing blanks are cut, and numbers go through xbase::ScaledOf at the caller's scale.
 */
#include "payroll/table_fields.h"

#include <optional>

#include "platform/codepage.h"
#include "xbase/error.h"
#include "xbase/field_value.h"

namespace payroll {

int FieldOf(const xbase::DbfFile& table, std::string_view name) {
  // A negative index means the table has no such field.
  int index = table.Fields().Find(name);
  if (index < 0)
    throw xbase::Error("В таблице " + table.Path().string() + " нет поля " + std::string(name));
  return index;
}

std::string TextIn(const xbase::RecordRef& record, int field) {
  return platform::Cp866ToUtf8(xbase::TrimRight(record.Raw(field)));
}

int64_t NumberIn(const xbase::DbfFile& table, const xbase::RecordRef& record, int field,
                 int scale) {
  std::string_view raw = record.Raw(field);
  std::optional<int64_t> value = xbase::ScaledOf(raw, scale);
  if (value) return *value;
  // The message shows the value trimmed on both sides, e.g. record 7, field SUMMA, "abc".
  throw xbase::Error("В таблице " + table.Path().string() + ", запись " +
                     std::to_string(record.recNo) + ", поле " +
                     table.Fields().Fields()[field].name + " не число: \"" +
                     platform::Cp866ToUtf8(xbase::Trim(raw)) + "\"");
}

}  // namespace payroll
