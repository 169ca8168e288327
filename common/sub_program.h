// Starting the payroll system's sibling programs that lie in the program folder (the report viewer
// DeziZA.exe) and waiting until they end. A failed start is told to the person through the
// caller's warning box, so the windowed and the headless programs tell it each their own way.
#pragma once

#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/process.h"
#include "settings/settings_file.h"

namespace common {

// The show code of a normal first window. Programs here open their windows themselves, so the code
// is accepted for the callers' sake and not passed on.
inline constexpr int kShowNormal = 1;

// The caption of the warning box of a failed start.
inline constexpr const char* kSubProgramWarningCaption = "Внимание";

// The words of a command line: blanks and tabs separate them, and a part in double quotes keeps
// its blanks (the quotes themselves are dropped). Backslashes are plain characters, since paths
// of the installation are written with them.
std::vector<std::string> SplitCommandLine(std::string_view commandLine);

// The program that a command line's first word names. A word holding a folder ("\" or "/") is a
// program-side path (see platform/paths.h), relative ones from the current folder; a bare name is
// looked for in the folder of the running program, then in the current folder, then along PATH.
// Nothing when no file of that name is found.
std::optional<std::filesystem::path> FindProgram(std::string_view name);

// Starts the command line's program with its arguments in the working folder (a program-side path;
// empty: the current one), inheriting this process's open files and environment, and waits for it
// without a time limit. The calling thread, the program's only one, does nothing else meanwhile.
platform::ProcessEnd StartAndWait(std::string_view commandLine, std::string_view workingDir);

// "Ошибка:", the error number in decimal and " вызова подпрограммы. Возможно она заблокирована
// вашим антивирусом.", with no blanks added.
std::string SubProgramFailureText(int errorNumber);

using WarningBox = std::function<void(const std::string& text)>;

// RunSubProgram: writes the interface scale factor to the installation settings
// on every call, started or not, then starts the program and waits for its end. True when it
// started (and has ended, whatever its exit code); false when the start failed, after the warning
// of SubProgramFailureText was shown. A refused settings write raises platform::IoError before
// anything is started.
bool RunSubProgram(std::string_view commandLine, std::string_view workingDir, int showMode,
                   settings::SettingsFile& iniGlobal, int scaleFactor, const WarningBox& warn);

}  // namespace common
