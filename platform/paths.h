// Paths of the payroll installation. The program joins folder and file names from the settings the
// Windows way ("FIRM1\" + "work\YEAR2008\"); this unit turns such a text into a path on this
// system.
//
// Program-side paths are texts: the absolute part of `ProgramDir` keeps this system's form and ends
// with "/" ("/opt/demo/"), everything joined to it keeps the settings' backslashes
// ("/opt/demo/FIRM1\work\"). `ToNativePath` makes every backslash a "/", so a real backslash in a
// file name cannot be expressed; the installation's names never hold one.
#pragma once

#include <filesystem>
#include <string>
#include <string_view>

namespace platform {

// The path named by a program-side text. Names that do not exist as spelled are looked up without
// regard to letter case (Latin and Cyrillic), folder by folder, so SPIS.DBF, spis.dbf and Spis.Dbf
// are the same file; a name found nowhere keeps its spelling, so a file about to be created gets
// the name the program gave it, inside folders that were found. Of two names differing only in case
// the one first in byte order wins. A relative text stays relative to the current folder.
std::filesystem::path ToNativePath(std::string_view programPath);

// Makes the program folder (a program-side text) the current folder, as the payroll programs expect
// before they name files relative to it; nothing for an empty text, which stands for the current
// folder. IoError naming the folder when it cannot be entered.
void MakeProgramDirCurrent(const std::string& programDir);

// The program-side text with each backslash made a "/" and nothing looked up: what ToNativePath
// gives for a name that exists as spelled, without asking the file system.
std::filesystem::path AsSpelled(std::string_view programPath);

// The folder part of an executable's path, ending with its separator ("/opt/demo/bank" gives
// "/opt/demo/"); a bare file name gives an empty text, meaning the current folder.
std::string ProgramDirOf(std::string_view executablePath);

// The folder of the running executable, as `ProgramDirOf` gives it. Raises IoError when the system
// does not tell where the executable lies.
std::string ExecutableDir();

}  // namespace platform
