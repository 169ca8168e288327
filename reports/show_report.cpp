/*
 * Chooses between the external viewer and the built-in preview, and carries out the hand-over to
 * the viewer. ViewerChosen requires both DeziZA.exe in the program folder and the company's
 * bFRView flag, which defaults to true. HandOverToViewer saves the prepared pages to ved.frp,
 * makes the program folder current and starts the viewer. Every call that touches the screen goes
 * through ShowReportSeams, so tests can stand in for the person.
 */
#include "reports/show_report.h"

#include <exception>
#include <filesystem>

#include "common/ask_dlg.h"
#include "common/help.h"
#include "common/sub_program.h"
#include "common/warning_box.h"
#include "platform/paths.h"

namespace reports {
namespace {

// The file check comes first, so a missing viewer sends the report to the preview whatever the
// flag says. A filesystem error is stored in `ignored` and counts as no file.
bool ViewerChosen(const std::string& programDir, const settings::SettingsFile& iniFirm) {
  std::error_code ignored;
  if (!std::filesystem::is_regular_file(platform::ToNativePath(programDir + "DeziZA.exe"), ignored))
    return false;
  return iniFirm.Read(settings::kViewerChosen);
}

// Hands the pages to the viewer; false when saving them or entering the folder failed.
bool HandOverToViewer(report::Report& rep, const std::string& programDir,
                      const ShowReportSeams& seams) {
  // Only an exception makes the hand-over count as failed. The boolean that runSubProgram returns
  // is not checked here.
  try {
    rep.SavePrepared(platform::ToNativePath(programDir + "ved.frp").string());
    // The command line names the viewer and ved.frp without a folder.
    platform::MakeProgramDirCurrent(programDir);
    seams.runSubProgram("DeziZA.exe ved.frp", programDir);
  } catch (const std::exception&) {
    return false;
  }
  return true;
}

}  // namespace

report::PreviewOptions PreviewWithHelp() {
  report::PreviewOptions options;
  options.help = [] { common::ShowHelp(common::kPreviewHelpContext, nullptr); };
  return options;
}

ShowReportSeams WindowedShowReportSeams(settings::SettingsFile& iniGlobal, int scaleFactor) {
  ShowReportSeams seams;
  seams.ask = common::AskDlg;
  seams.showPreview = [](report::Report& rep) { rep.ShowReport(nullptr, PreviewWithHelp()); };
  // The lambda captures iniGlobal by reference, so that settings file must outlive the returned
  // seams.
  seams.runSubProgram = [&iniGlobal, scaleFactor](std::string_view commandLine,
                                                  std::string_view workingDir) {
    return common::RunSubProgram(commandLine, workingDir, common::kShowNormal, iniGlobal,
                                 scaleFactor, common::ShowWarningBox);
  };
  return seams;
}

void ShowBankReport(report::Report& rep, const std::string& programDir,
                    const settings::SettingsFile& iniFirm, const ShowReportSeams& seams) {
  if (!ViewerChosen(programDir, iniFirm)) {
    seams.showPreview(rep);
    return;
  }
  if (HandOverToViewer(rep, programDir, seams)) return;
  // Only Yes opens the preview. No, Cancel or any other answer returns without showing the report.
  const int answer = seams.ask(kViewerFailureQuestion, common::MsgKind::kConfirmation,
                               common::kMbYes | common::kMbNo | common::kMbCancel, 0);
  if (answer == common::kIdYes) seams.showPreview(rep);
}

}  // namespace reports
