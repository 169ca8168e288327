// The table tool for support staff and scripted checks: structure, records, seeks and index
// creation on the payroll system's DBF and NTX files.
#pragma once

#include <ostream>
#include <string>
#include <vector>

namespace tools {

enum DbfToolExit { kDone = 0, kNotFound = 1, kBadCommandLine = 2, kFailed = 3 };

// Runs one command (the arguments after the program name); texts go out as UTF-8.
int RunDbfTool(const std::vector<std::string>& args, std::ostream& out, std::ostream& err);

}  // namespace tools
