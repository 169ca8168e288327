/*
 * Works out where an installation's folders and tables lie from two settings files.
 * FindInstallation reads the company folder from MYORG.INI and the report-year offset from the
 * global settings, turns the offset into a year and derives the year work folder from both. The
 * Installation's methods then join programDir with these parts and pass the result through
 * platform::ToNativePath.
 */
#include "payroll/installation.h"

#include <utility>

#include "platform/paths.h"
#include "platform/utf8.h"
#include "settings/settings_file.h"

namespace payroll {
namespace {

constexpr int kFirstReportYear = 1998;
constexpr size_t kFolderTextLength = 255;  // the module keeps its folder texts this short

// The sum is taken in long long so a large offset cannot overflow int. Offset 10 gives 1998 + 10 =
// 2008, so the text is "2008"; a five-digit sum keeps only its first four characters.
std::string ReportYearOf(int otchGod) {
  return std::to_string(static_cast<long long>(otchGod) + kFirstReportYear).substr(0, 4);
}

// The employee tables of report year 1998 (offset 0) lie in the program's own work folder.
std::string YearWorkDirOf(const std::string& firmDir, const std::string& reportYear) {
  // Offset 0 gives year "1998", whose tables sit directly in programDir's work folder with no
  // company part. Any other year gives, for firmDir "ORG1\\" and year "2008",
  // "ORG1\\work\\YEAR2008\\".
  if (reportYear == "1998") return "work\\";
  return firmDir + "work\\YEAR" + reportYear + "\\";
}

}  // namespace

std::string Installation::CompanyIni() const {
  // The settings file is named from all three parts, so it can differ by company and by report
  // year.
  return settings::CompanySettings(programDir, firmDir, reportYear).FileName();
}

std::filesystem::path Installation::YearTable(std::string_view name) const {
  // With yearWorkDir "ORG1\\work\\YEAR2008\\", the name SPIS.DBF becomes programDir +
  // "ORG1\\work\\YEAR2008\\SPIS.DBF".
  return platform::ToNativePath(programDir + yearWorkDir + std::string(name));
}

std::filesystem::path Installation::CompanyTable(std::string_view name) const {
  // Unlike YearTable, this path does not depend on the report year.
  return platform::ToNativePath(programDir + firmDir + "work\\" + std::string(name));
}

Installation FindInstallation(std::string programDir) {
  Installation where;
  where.programDir = std::move(programDir);
  const settings::SettingsFile myOrg = settings::MyOrgSettings(where.programDir);
  const settings::SettingsFile global = settings::GlobalSettings(where.programDir);
  where.firmDir =
      std::string(platform::Utf8Prefix(myOrg.Read(settings::kCompanyFolder), kFolderTextLength));
  where.reportYear = ReportYearOf(global.Read(settings::kReportYearOffset));
  where.yearWorkDir = YearWorkDirOf(where.firmDir, where.reportYear);
  return where;
}

}  // namespace payroll
