// What the module finds from the employee on which SPIS.DBF stands: the key of the employee's
// records in the other tables, personal-file fields, the month of hire within the report year,
// and the names of the months.
#pragma once

#include <string>
#include <string_view>

#include "data/catalog_table.h"
#include "xbase/date.h"
#include "xbase/table.h"

namespace data {

// The current employee's UNIC, padded with blanks (or cut) to the width of the UNIC field: the
// form in which EXT_SPIS.DBF and ANK.DBF store the key in their index files.
std::string UnicKey(const xbase::Table& spis);

// Raises Error naming SPIS.DBF and both record numbers when two employees the table admits (under
// its filter) carry the same UNIC: the tables keyed on it could not tell them apart, and each would
// get the other's account and amounts. Leaves the table on its first admitted record.
void ConfirmEmployeeKeysUnique(xbase::Table& spis);

// Opens ANK.DBF when it is closed (an open one keeps its state), seeks the current employee and
// reads the field as text; empty when the employee has no personal file. The table stays open.
std::string AnkFieldText(CatalogTable& ank, const xbase::Table& spis, std::string_view field);
// The same lookup giving a date (empty when not found); closes ANK.DBF afterwards in every case.
xbase::Date AnkFieldDate(CatalogTable& ank, const xbase::Table& spis, std::string_view field);

// The month (1 to 12) from which the current employee counts within the report year, from the
// hire date DATA_IN: 1 for someone hired before that year or without a hire date, 13 for someone
// hired after it.
int HireMonthInYear(const xbase::Table& spis, std::string_view reportYear);

// "Январь" for 1 to "Декабрь" for 12; empty for any other number.
std::string MonthName(int month);

}  // namespace data
