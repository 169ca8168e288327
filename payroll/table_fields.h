// Fields of the payroll tables read straight from a loaded DBF file, found by name once per
// table; errors name the file (and the record), as the xBase engine's own do.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "xbase/dbf_file.h"

namespace payroll {

// The field's index; xbase::Error naming the file when the table lacks it.
int FieldOf(const xbase::DbfFile& table, std::string_view name);
// C: program text without trailing blanks.
std::string TextIn(const xbase::RecordRef& record, int field);
// N: an exact count of 10^-scale units; xbase::Error naming file, record and field when the
// stored text is no number.
int64_t NumberIn(const xbase::DbfFile& table, const xbase::RecordRef& record, int field, int scale);

}  // namespace payroll
