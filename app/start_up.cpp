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
  std::setlocale(LC_NUMERIC, "C");
}

std::string CheckedProgramDir(const std::string& programDir) {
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
  return std::to_string(static_cast<int64_t>(otchGod) + 1998).substr(0, 4);
}

Globals StartUp(const std::string& programDir, std::chrono::system_clock::time_point now) {
  FixNumberFormats();
  const std::string dir = CheckedProgramDir(programDir);
  platform::ProfileFile iniMyOrg(dir + "MYORG.INI");
  platform::ProfileFile iniGlobal(dir + "MORVA.INI");
  const std::string firmDir = common::ShortText(iniMyOrg.ReadString("Firma", "sDirFirm", ""));
  platform::ProfileFile iniFirm(dir + firmDir + "MORVA.INI");
  std::string reportYear = ReportYearOf(iniGlobal.ReadInteger("Main", "OtchGod", 10));
  return Globals{
      .ProgramDir = dir,
      .FirmDir = firmDir,
      .ReportYear = std::move(reportYear),
      .YearWorkDir = {},
      .BankKey = "Sber",
      .StartDateTime = now,
      .ScaleFactor = 100,
      .ListFilter = {},
      .IniMyOrg = std::move(iniMyOrg),
      .IniGlobal = std::move(iniGlobal),
      .IniFirm = std::move(iniFirm),
  };
}

}  // namespace app
