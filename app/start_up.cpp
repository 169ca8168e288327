/*
 * Fixes number formats, checks the program folder's length and opens the settings files. From them
 * it derives the company folder, the report year and the bank key into the Globals a run uses.
 */
#include "app/start_up.h"

#include <clocale>
#include <cstdint>

#include "common/text.h"
#include "platform/io_error.h"
#include "platform/utf8.h"

namespace app {
namespace {

// Conversions of numbers to and from text use "." whatever the user's locale says (the
// windowing library adopts the user's locale when it starts).
void FixNumberFormats() {
  // Only the numeric category changes. StartUp calls this first, so numbers read from the settings
  // parse with a dot.
  std::setlocale(LC_NUMERIC, "C");
}

std::string CheckedProgramDir(const std::string& programDir) {
  // Counted in UTF-8 characters, not bytes, so a Cyrillic path is measured as the person sees it.
  if (platform::Utf8Length(programDir) > common::kShortTextLength)
    throw platform::IoError("Путь к папке программы длиннее " +
                            std::to_string(common::kShortTextLength) + " символов: " + programDir);
  return programDir;
}

}  // namespace

std::string ProgramTitle() {
  return "ZoviZezu VUZ";
}

std::string ReportYearOf(int otchGod) {
  // Widened first, so a huge offset cannot overflow int. A sum of 10000 keeps only "1000", and a
  // negative sum keeps its sign.
  return std::to_string(static_cast<int64_t>(otchGod) + 1998).substr(0, 4);
}

Globals StartUp(const std::string& programDir, std::chrono::system_clock::time_point now) {
  FixNumberFormats();
  const std::string dir = CheckedProgramDir(programDir);
  settings::SettingsFile iniMyOrg = settings::MyOrgSettings(dir);
  settings::SettingsFile iniGlobal = settings::GlobalSettings(dir);
  const std::string firmDir = common::ShortText(iniMyOrg.Read(settings::kCompanyFolder));
  const std::string reportYear = ReportYearOf(iniGlobal.Read(settings::kReportYearOffset));
  const std::string bankKey(settings::kBankKey);
  // The company file lies inside the company folder, so it can be opened only after MYORG.INI has
  // given that folder.
  settings::SettingsFile iniFirm(
      settings::File::kCompany,
      dir + firmDir + std::string(settings::FileNameOf(settings::File::kCompany)),
      {dir, reportYear, bankKey});
  return Globals{
      .ProgramDir = dir,
      .FirmDir = firmDir,
      .ReportYear = reportYear,
      .YearWorkDir = {},
      .BankKey = bankKey,
      .StartDateTime = now,
      .ScaleFactor = 100,
      .ListFilter = {},
      .IniMyOrg = std::move(iniMyOrg),
      .IniGlobal = std::move(iniGlobal),
      .IniFirm = std::move(iniFirm),
  };
}

}  // namespace app
