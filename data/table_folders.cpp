/*
 * Works out where a run's tables lie from the program folder, the company folder in the settings
 * and the report year. The base year uses the program's own work folder and creates nothing. Any
 * other year creates YEAR<year> under the company's work folder when it is absent, then makes the
 * program folder current so that the relative folder texts resolve against it.
 */
#include "data/table_folders.h"

#include <filesystem>
#include <system_error>

#include "common/text.h"
#include "platform/files.h"
#include "platform/io_error.h"
#include "platform/paths.h"

namespace fs = std::filesystem;

namespace data {
namespace {

// The report year of offset 0: the payroll system then keeps the year's tables outside any
// company folder.
constexpr const char* kBaseYear = "1998";

void CreateYearFolder(const std::string& folder) {
  const fs::path native = platform::ToNativePath(folder);
  std::error_code error;
  // A link, even a dangling one, counts as present and is not created over.
  if (fs::exists(fs::symlink_status(native, error))) return;
  if (platform::CreateFolder(native, error) && !error) return;
  throw platform::IoError("Не удалось создать папку года " + native.string() +
                          (error ? ": " + error.message() : std::string()));
}

}  // namespace

TableFolders ResolveTableFolders(const std::string& programDir,
                                 const settings::SettingsFile& iniMyOrg,
                                 const std::string& reportYear) {
  TableFolders folders{programDir, common::ShortText(iniMyOrg.Read(settings::kCompanyFolder)), {}};
  if (reportYear == kBaseYear) {
    folders.yearWorkDir = "work\\";
    return folders;
  }
  const std::string yearFolder = "work\\YEAR" + reportYear;
  CreateYearFolder(programDir + folders.firmDir + yearFolder);
  platform::MakeProgramDirCurrent(programDir);
  folders.yearWorkDir = common::ShortText(folders.firmDir + yearFolder + "\\");
  return folders;
}

}  // namespace data
