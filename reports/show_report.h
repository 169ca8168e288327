// Showing a prepared printed form: through the viewer program DeziZA.exe beside the program when
// the company settings allow it, otherwise (or after a failed hand-over, if the person agrees) in
// the built-in preview window.
#pragma once

#include <functional>
#include <string>
#include <string_view>

#include "common/ask_types.h"
#include "report_engine/preview_window.h"
#include "report_engine/report.h"
#include "settings/settings_file.h"

namespace reports {

inline constexpr const char* kViewerFailureQuestion =
    "Сбой при вызове модуля DeziZA.exe. Вызвать процедуру просмотра отчета?";

// What showing needs of the person's screen, so that tests answer in its place.
struct ShowReportSeams {
  common::AskFunction ask;
  // Prepares the report once more and shows it in the modal preview window.
  std::function<void(report::Report& rep)> showPreview;
  // Starts the command line with the working folder and waits for its end; false when it could
  // not start (the launcher has told the person why).
  std::function<bool(std::string_view commandLine, std::string_view workingDir)> runSubProgram;
};

// The preview of the printed form as the module and the viewer open it: fitted to the page width,
// with the help of the preview behind its help button and F1.
report::PreviewOptions PreviewWithHelp();

// The seams of the windowed program: the module's question box, the report's own preview and the
// sibling-program launcher, which records the scale factor in `iniGlobal`.
ShowReportSeams WindowedShowReportSeams(settings::SettingsFile& iniGlobal, int scaleFactor);

// ShowBankReport: returns when the viewer or the preview is closed. `programDir` ends with its
// separator; the prepared pages go to "ved.frp" there for the viewer.
void ShowBankReport(report::Report& rep, const std::string& programDir,
                    const settings::SettingsFile& iniFirm, const ShowReportSeams& seams);

}  // namespace reports
