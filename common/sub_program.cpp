/*
 * Splits a command line into words, finds the program named by the first word, and runs it to its
 * end through platform::StartAndWait. SearchFolders fixes the order in which a bare name is looked
 * up. RunSubProgram first writes the scale factor to the settings and then starts the program. On
 * a failed start it passes SubProgramFailureText to the caller's warning callback.
 */
#include "common/sub_program.h"

#include <cerrno>
#include <cstdlib>
#include <system_error>
#include <utility>

#include "platform/io_error.h"
#include "platform/paths.h"

namespace common {
namespace {

namespace fs = std::filesystem;

// A file that may be started; whether it may really be is the start's own answer (a file without
// the permission to run gives "access refused", not "no such file").
bool IsProgramFile(const fs::path& path) {
  // The error_code overload turns a missing or unreachable path into false instead of an
  // exception.
  std::error_code error;
  return fs::is_regular_file(path, error);
}

// The folders a bare program name is looked for in, in their order.
std::vector<fs::path> SearchFolders() {
  std::vector<fs::path> folders;
  try {
    // The program's own folder comes first, so a sibling lying beside it wins over a file of the
    // same name elsewhere.
    folders.push_back(platform::ToNativePath(platform::ExecutableDir()));
  } catch (const platform::IoError&) {
    // A program that cannot tell where it lies still searches the other folders.
  }
  std::error_code noCurrentFolder;
  // When the current folder cannot be had, it is left out without an error.
  fs::path current = fs::current_path(noCurrentFolder);
  if (!noCurrentFolder) folders.push_back(std::move(current));
  const char* searchPath = std::getenv("PATH");
  std::string_view rest = searchPath ? searchPath : "";
  // PATH is split on ':'. Empty entries, as in "a::b" or after a trailing ':', are skipped.
  while (!rest.empty()) {
    const size_t colon = rest.find(':');
    const std::string_view folder = rest.substr(0, colon);
    if (!folder.empty()) folders.emplace_back(folder);
    if (colon == std::string_view::npos) break;
    rest.remove_prefix(colon + 1);
  }
  return folders;
}

}  // namespace

std::vector<std::string> SplitCommandLine(std::string_view commandLine) {
  std::vector<std::string> words;
  std::string word;
  bool inWord = false;
  bool quoted = false;
  for (const char c : commandLine) {
    // A quote flips quoting and marks a word as begun, so "" on its own gives an empty word. a"b
    // c" gives the single word `ab c`.
    if (c == '"') {
      quoted = !quoted;
      inWord = true;
      continue;
    }
    if (!quoted && (c == ' ' || c == '\t')) {
      if (inWord) words.push_back(std::move(word));
      word.clear();
      inWord = false;
      continue;
    }
    word += c;
    inWord = true;
  }
  // The last word has no blank after it. An unclosed quote still yields what was collected.
  if (inWord) words.push_back(std::move(word));
  return words;
}

std::optional<fs::path> FindProgram(std::string_view name) {
  if (name.empty()) return std::nullopt;
  // Any slash or backslash makes the word a path, which is checked as given with no search.
  if (name.find_first_of("\\/") != std::string_view::npos) {
    fs::path path = platform::ToNativePath(name);
    if (IsProgramFile(path)) return path;
    return std::nullopt;
  }
  for (const fs::path& folder : SearchFolders()) {
    fs::path path = folder / name;
    if (IsProgramFile(path)) return path;
  }
  return std::nullopt;
}

platform::ProcessEnd StartAndWait(std::string_view commandLine, std::string_view workingDir) {
  const std::vector<std::string> words = SplitCommandLine(commandLine);
  const std::optional<fs::path> program = words.empty() ? std::nullopt : FindProgram(words[0]);
  // An empty command line and a program that was not found both report "not started" with ENOENT.
  if (!program) return {.started = false, .errorNumber = ENOENT};
  // An empty fs::path is passed on to stand for the current folder.
  const fs::path folder = workingDir.empty() ? fs::path() : platform::ToNativePath(workingDir);
  return platform::StartAndWait(*program, words, folder);
}

std::string SubProgramFailureText(int errorNumber) {
  return "Ошибка:" + std::to_string(errorNumber) +
         " вызова подпрограммы. Возможно она заблокирована вашим антивирусом.";
}

bool RunSubProgram(std::string_view commandLine, std::string_view workingDir, int /*showMode*/,
                   settings::SettingsFile& iniGlobal, int scaleFactor, const WarningBox& warn) {
  // Written before the start on every call, so the started program can read it. A failed write
  // throws before anything runs.
  iniGlobal.Write(settings::kScaleFactor, scaleFactor);
  const platform::ProcessEnd end = StartAndWait(commandLine, workingDir);
  if (end.started) return true;
  // An empty WarningBox skips the warning, and false still comes back.
  if (warn) warn(SubProgramFailureText(end.errorNumber));
  return false;
}

}  // namespace common
