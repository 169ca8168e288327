// A hook of Mo_dll for tests and benchmarks: serve an installation made anywhere instead of the
// one around the running executable.
#pragma once

#include <string>

namespace payroll {

// The program folder (ending with its separator) that the next MorvaDataModCreat uses in place of
// the folder of the running executable; an empty text goes back to that folder.
__attribute__((visibility("default"))) void SetProgramDirForTesting(std::string programDir);

}  // namespace payroll
