/*
 * Answers report field names of the form table."FIELD" from the record on which the table stands.
 */
#include "app/table_data_link.h"

namespace app {

std::optional<report::Value> TableFieldValue(const xbase::Table& table,
                                             const std::string& tableName,
                                             const std::string& fullName) {
  const std::string prefix = tableName + ".\"";
  // At least one character must lie between the quotes; DModSpis.ApTSpis."SURNAME" yields SURNAME.
  if (fullName.size() <= prefix.size() + 1 || fullName.compare(0, prefix.size(), prefix) != 0 ||
      fullName.back() != '"')
    return std::nullopt;
  const std::string field = fullName.substr(prefix.size(), fullName.size() - prefix.size() - 1);
  // A closed table or an unknown field also gives nothing.
  if (!table.IsOpen() || table.Fields().Find(field) < 0) return std::nullopt;
  return report::Value::Text(table.Text(field));
}

}  // namespace app
