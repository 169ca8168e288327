// Display formats of the printed values: numbers with digit groups and a fixed count of decimals,
// and dates (short or the long Russian form "11 декабря 2026 г.").
#pragma once

#include <string>

#include "report_engine/value.h"

namespace report {

enum class FormatKind { None, Number, Date };

// Number patterns: "#,##0.00" groups the whole part by three with a no-break space and writes two
// decimals after a comma ("1 234,50"); "0" digits are always written, "#" only when needed; text
// before and after the digits is copied. Up to three sections separated by ";": positive, negative
// (written for the magnitude), zero (used when the value shows as zero; an empty section leaves
// the cell empty). With one section a negative value gets "-" in front.
// Date patterns: d, dd (day), m, mm (month number), mmmm (month name in the genitive: "декабря"),
// yy, yyyy (year); any other character is copied. The value is a day number (day 0 is
// 30 December 1899) or a "dd.mm.yyyy" text.
struct DisplayFormat {
  FormatKind kind = FormatKind::None;
  std::string pattern;

  bool operator==(const DisplayFormat&) const = default;
};

// The value as printed. Without a format the plain text form; a value that the format cannot take
// (a text that is not a number or a date) is printed as its plain text.
std::string FormatValue(const Value& value, const DisplayFormat& format);

std::string FormatNumber(common::Money amount, const std::string& pattern);
// False when the day number is outside the calendar the dates can express.
bool FormatDate(int64_t dayNumber, const std::string& pattern, std::string& text);

}  // namespace report
