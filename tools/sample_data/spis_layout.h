// The payroll system's table layouts, as its own programs create them, for sample and benchmark
// installations.
#pragma once

#include <vector>

#include "xbase/dbf_writer.h"

namespace tools {

// SPIS.DBF: the employees of the report year (79 fields).
const std::vector<xbase::FieldSpec>& SpisLayout();
int SpisRecordLength();  // the deletion byte included

}  // namespace tools
