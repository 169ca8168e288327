// The working environment of the process, set once before the command line is read: the program
// and company folders, the report year, the three settings files and the bank key.
#pragma once

#include <chrono>
#include <string>

#include "settings/settings_file.h"

namespace app {

// Number and date forms fixed for the whole process.
inline constexpr char kDecimalSeparator = '.';
inline constexpr char kDateSeparator = '.';
inline constexpr const char* kShortDateFormat = "dd.mm.yyyy";

// "ZoviZezu VUZ": the text of the box shown without a run mode and the dialog's caption.
std::string ProgramTitle();

struct Globals {
  std::string ProgramDir;   // program-side folder text ending with its separator
  std::string FirmDir;      // relative to ProgramDir, joined unchanged: empty or ending with "\"
  std::string ReportYear;   // 1998 + the global offset of the report year, at most 4 characters
  std::string YearWorkDir;  // set by the table module of a run
  std::string BankKey;      // "Sber": the bank's settings section is "Bank" + BankKey
  std::chrono::system_clock::time_point StartDateTime;
  int ScaleFactor = 100;             // percent
  std::string ListFilter;            // the employee filter the preparation dialog builds
  settings::SettingsFile IniMyOrg;   // ProgramDir + MYORG.INI: which company is current
  settings::SettingsFile IniGlobal;  // ProgramDir + MORVA.INI: the whole installation
  settings::SettingsFile IniFirm;    // ProgramDir + FirmDir + MORVA.INI: the company
};

// The start-up sequence on the installation in `programDir` (a folder text ending with its
// separator). Raises platform::IoError when the folder's name is longer than the 255 characters
// that every folder of the installation is limited to: a cut name would point elsewhere.
Globals StartUp(const std::string& programDir, std::chrono::system_clock::time_point now);

// The report year of the global settings' year offset: the sum with 1998 in decimal, its first four
// characters.
std::string ReportYearOf(int otchGod);

}  // namespace app
