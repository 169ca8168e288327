/*
 * Turns program-side path texts, which use Windows backslashes, into paths on this system, and
 * finds the program's own folder. ToNativePath first tries the text with its slashes fixed; only
 * when that name does not exist does ResolveIgnoringCase walk it part by part. For each name
 * missing as written it asks FindIgnoringCase, and it stops searching after the first name found
 * nowhere.
 */
#include "platform/paths.h"

#include <algorithm>
#include <optional>
#include <system_error>
#include <vector>

#include "platform/io_error.h"
#include "platform/utf8.h"

namespace fs = std::filesystem;

namespace platform {
namespace {

// A symbolic link counts as existing even when it names nothing, so a dangling link keeps its
// spelling; a failed look gives false.
bool ExistsAsSpelled(const fs::path& path) {
  std::error_code error;
  return fs::exists(fs::symlink_status(path, error));
}

// The entry of `folder` whose name equals `name` without regard to letter case.
std::optional<std::string> FindIgnoringCase(const fs::path& folder, const std::string& name) {
  const std::string wanted = Utf8Upper(name);
  std::optional<std::string> best;
  std::error_code error;
  // An empty folder stands for the current one. A folder that cannot be listed, or an error
  // part-way through, ends the search with what was found so far.
  for (fs::directory_iterator it(folder.empty() ? fs::path(".") : folder, error), end;
       !error && it != end; it.increment(error)) {
    std::string candidate = it->path().filename().string();
    if (Utf8Upper(candidate) != wanted) continue;
    // Of several spellings the lowest in byte order wins: with "SPIS.DBF" and "spis.dbf" both
    // present, "SPIS.DBF" is kept.
    if (!best || candidate < *best) best = std::move(candidate);
  }
  return best;
}

std::vector<std::string> SplitComponents(std::string_view path) {
  std::vector<std::string> parts;
  size_t start = 0;
  // The test is <= so the text after the last slash is taken too; empty parts are dropped, so
  // "a//b/" gives "a" and "b".
  while (start <= path.size()) {
    size_t slash = std::min(path.find('/', start), path.size());
    if (slash > start) parts.emplace_back(path.substr(start, slash - start));
    start = slash + 1;
  }
  return parts;
}

bool IsNavigation(const std::string& part) {
  return part == "." || part == "..";
}

fs::path ResolveIgnoringCase(const std::string& spelled) {
  // The text must not be empty, as front() and back() need, which ToNativePath ensures; a leading
  // "/" starts from the root.
  fs::path result = spelled.front() == '/' ? fs::path("/") : fs::path();
  bool looking = true;  // once a folder is missing, nothing below it can exist
  for (std::string& part : SplitComponents(spelled)) {
    if (looking && !IsNavigation(part) && !ExistsAsSpelled(result / part)) {
      std::optional<std::string> found = FindIgnoringCase(result, part);
      if (found)
        part = std::move(*found);
      else
        looking = false;
    }
    result /= part;
  }
  // Appending an empty name keeps a trailing slash, so "x/y/" stays a folder path.
  if (spelled.back() == '/') result /= "";
  return result;
}

}  // namespace

fs::path AsSpelled(std::string_view programPath) {
  std::string spelled(programPath);
  std::replace(spelled.begin(), spelled.end(), '\\', '/');
  return spelled;
}

fs::path ToNativePath(std::string_view programPath) {
  fs::path spelled = AsSpelled(programPath);
  if (spelled.empty() || ExistsAsSpelled(spelled)) return spelled;
  return ResolveIgnoringCase(spelled.string());
}

void MakeProgramDirCurrent(const std::string& programDir) {
  if (programDir.empty()) return;
  const fs::path native = ToNativePath(programDir);
  std::error_code error;
  fs::current_path(native, error);
  if (error)
    throw IoError("Не удалось сделать текущей папку программы " + native.string() + ": " +
                  error.message());
}

std::string ProgramDirOf(std::string_view executablePath) {
  size_t separator = executablePath.find_last_of("/\\");
  if (separator == std::string_view::npos) return {};
  return std::string(executablePath.substr(0, separator + 1));
}

std::string ExecutableDir() {
  std::error_code error;
  fs::path executable = fs::read_symlink("/proc/self/exe", error);
  if (error) throw IoError("Unable to find the program's folder: " + error.message());
  return ProgramDirOf(executable.string());
}

}  // namespace platform
