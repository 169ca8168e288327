// Addresses of the payroll tables in the shapes the bank wants: the structured address elements of
// the account opening document and the one-line registration address of the printed register.
#pragma once

#include <string>
#include <string_view>

#include "amounts/payroll_library.h"
#include "amounts/run_context.h"
#include "xbase/table.h"

namespace bankfile {

// The five place texts of an address after the rules that drop places repeating one another.
struct PlaceTexts {
  std::string region;  // the region's text from the payroll library, not the code
  std::string district;
  std::string town;
  std::string settlement;
  std::string street;
};

// A place text cut at its last blank: "Ленина ул" gives "Ленина" and "ул".
struct NameAbbr {
  std::string name;
  std::string abbr;
};

// Trims the text; the abbreviation is what follows the last blank, the name what precedes it. A
// text without a blank is all abbreviation; an empty one gives two empty parts.
NameAbbr SplitNameAbbr(std::string_view text);

// The place texts of the record on which `record` stands (SPIS.DBF or FIRMA.DBF), the region named
// by the payroll library, with duplicates and the federal city's own name dropped. Plain text.
PlaceTexts AddressPlaces(const xbase::Table& record, amounts::PayrollLibrary& library);

// The "Регион" group (always) and the district, town, settlement and street groups (when not
// empty), each with its name and abbreviation; values XML-escaped, CR LF lines.
std::string AddressPlaceBlock(const PlaceTexts& places);

// One address element named `elementName` ("АдресПрописки" …): index, country, the given place
// block, then house, building and flat of `record`; values XML-escaped, CR LF lines.
std::string AddressElement(std::string_view elementName, const xbase::Table& record,
                           std::string_view placeBlock);

// "АдресМестаРаботы" from the company record on which FIRMA.DBF stands (opened for the call when
// closed).
std::string WorkAddress(amounts::RunContext& context);

// "АдресПрописки" followed by "АдресПроживания", both from the employee on which SPIS.DBF stands,
// sharing one place block.
std::string EmployeeAddresses(amounts::RunContext& context);

// The registration address of the employee on which SPIS.DBF stands as one line of plain text,
// "region, district, town, settlement, street, д. house, корп. building, кв. flat" with the
// empty parts left out; empty for a non-resident without a region code.
std::string PassportAddressLine(amounts::RunContext& context);
// The same for the employee record on which `spis` stands.
std::string PassportAddressLine(const xbase::Table& spis, amounts::PayrollLibrary& library);

}  // namespace bankfile
