// A demo payroll installation: the settings files and the tables of one company, FIRM1\, with a
// year of employees, ready for a run of the bank module in any of its modes.
#pragma once

#include <filesystem>
#include <iosfwd>
#include <string>
#include <vector>

#include "tools/demo_installation/demo_people.h"

namespace tools {

// The company's folder as MYORG.INI names it.
inline constexpr const char* kDemoFirmDir = "FIRM1\\";

// Folders of the installation in the payroll system's spelling.
struct DemoFolders {
  explicit DemoFolders(const std::filesystem::path& programDir, int year);

  std::filesystem::path program, company, work, year, ank, kladr;
};

// Writes the installation into the program folder `programDir`, creating the folders that are
// missing and replacing the files it writes (and the index files that the module would otherwise
// keep for older tables). Raises std::invalid_argument for options out of range
// (CheckDemoOptions), xbase::Error or std::filesystem::filesystem_error when a file cannot be
// written.
void WriteDemoInstallation(const std::string& programDir, const DemoOptions& options);

// The program's command line without the program name:
//   DIR [--employees N] [--year YYYY] [--month M] [--seed S] [--edge-cases]
// Returns the exit code: 0 written, 2 a wrong command line (the usage on `err`), 3 a failure to
// write.
int RunMakeDemoInstallation(const std::vector<std::string>& args, std::ostream& out,
                            std::ostream& err);

}  // namespace tools
