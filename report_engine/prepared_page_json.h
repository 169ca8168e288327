// One prepared page as the prepared-report file holds it, written and read without a JSON tree: a
// large report has hundreds of thousands of texts, and a tree of them costs seconds and gigabytes.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "report_engine/prepared_report.h"

namespace report {

// The page as a JSON object, its keys in sorted order, numbers as short as they read back exactly.
void AppendPageJson(const PreparedPage& page, std::string& out);

// The page, when the bytes are one JSON object of the page's keys with values of their types and
// ranges, as AppendPageJson writes them (keys in any order, blanks anywhere JSON allows them).
// Nothing for anything else, including what a JSON reader would take but the page cannot hold: the
// caller then reads the object with the strict reader, which names the fault.
std::optional<PreparedPage> ReadPageJson(std::string_view json);

}  // namespace report
