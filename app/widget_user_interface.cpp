#include "app/widget_user_interface.h"

#include <QMessageBox>
#include <QString>

#include "app/entry.h"
#include "app/error_words.h"
#include "app/start_up.h"
#include "common/appearance.h"
#include "common/ask_dlg.h"
#include "common/error_box.h"
#include "conditions/conditions_dialog.h"
#include "report_engine/progress_window.h"
#include "report_engine/report.h"
#include "reports/show_report.h"

namespace app {

WidgetUserInterface::WidgetUserInterface() = default;
WidgetUserInterface::~WidgetUserInterface() = default;

void WidgetUserInterface::Inform(const std::string& text, const std::string& caption) {
  QMessageBox box(QMessageBox::NoIcon, QString::fromStdString(caption),
                  QString::fromStdString(text), QMessageBox::Ok);
  box.exec();
}

void WidgetUserInterface::ShowUnhandledError(const std::string& errorName,
                                             const std::string& message) {
  const ErrorWords words = DescribeError(errorName, message);
  common::MakeErrorBox(kBoxCaption, words.summary, words.details)->exec();
}

void WidgetUserInterface::SetupSkin(platform::ProfileFile& iniGlobal,
                                    const std::string& programDir) {
  common::SetupSkin(iniGlobal, programDir);
}

bool WidgetUserInterface::ShowConditions(conditions::ConditionsModel& model,
                                         const std::string& caption) {
  return conditions::ExecConditionsDialog(model, caption);
}

void WidgetUserInterface::ShowProgress(int pass, int rowNumber) {
  if (!report::ProgressWindow::DisplayAvailable()) return;
  if (!progress_) {
    progress_ = std::make_unique<report::ProgressWindow>();
    progress_->show();
  }
  progress_->ShowRow(pass, rowNumber);
}

void WidgetUserInterface::EndProgress() {
  progress_.reset();
}

void WidgetUserInterface::ShowPrepared(report::Report& rep, Globals& globals) {
  reports::ShowBankReport(rep, globals.ProgramDir, globals.IniFirm,
                          reports::WindowedShowReportSeams(globals.IniGlobal, globals.ScaleFactor));
}

bool WidgetUserInterface::Confirm(const std::string& question) {
  return common::AskDlg(question, common::MsgKind::kConfirmation, common::kMbYes | common::kMbNo,
                        0) == common::kIdYes;
}

}  // namespace app
