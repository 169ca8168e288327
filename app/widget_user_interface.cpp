/*
 * Serves the run's user-interface calls with Qt widgets: message boxes, an error box built from
 * DescribeError's words, a wait dialog, the conditions dialog, a progress window and the report
 * viewer. Most calls hand straight to helpers in common, conditions and reports. The only state is
 * progress_, which the first ShowProgress creates and EndProgress destroys, so each progress run
 * should finish with EndProgress.
 */
#include "app/widget_user_interface.h"

#include <QMessageBox>
#include <QProgressDialog>
#include <QString>
#include <QTimer>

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

void WidgetUserInterface::SetupSkin(settings::SettingsFile& iniGlobal,
                                    const std::string& programDir) {
  common::SetupSkin(iniGlobal, programDir);
}

// A window with the message, a moving bar and a button to give up, until the turn comes.
bool WidgetUserInterface::WaitForTurn(const std::string& message,
                                      const std::function<bool()>& tryAgain) {
  // With a range of 0 to 0 the bar moves without a percentage, and a minimum duration of 0 shows
  // the dialog at once.
  QProgressDialog waiting(QString::fromStdString(message), QStringLiteral("Прекратить"), 0, 0);
  waiting.setWindowTitle(QString::fromUtf8(kBoxCaption));
  waiting.setWindowModality(Qt::ApplicationModal);
  waiting.setMinimumDuration(0);
  QTimer poll;
  bool turnCame = false;
  // The timer runs every 200 ms inside the dialog's event loop. When tryAgain returns true, the
  // dialog is accepted and exec returns with turnCame true. The cancel button closes it with
  // turnCame still false.
  QObject::connect(&poll, &QTimer::timeout, &waiting, [&] {
    if (!tryAgain()) return;
    turnCame = true;
    waiting.accept();
  });
  poll.start(200);
  waiting.exec();
  return turnCame;
}

bool WidgetUserInterface::ShowConditions(conditions::ConditionsModel& model,
                                         const std::string& caption) {
  return conditions::ExecConditionsDialog(model, caption);
}

void WidgetUserInterface::ShowProgress(int pass, int rowNumber) {
  // Without a display, progress calls do nothing and no window is made.
  if (!report::ProgressWindow::DisplayAvailable()) return;
  // The window is created once and reused by later calls. After EndProgress, the next call creates
  // a new one.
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
  // Only the Yes answer gives true; any other answer gives false.
  return common::AskDlg(question, common::MsgKind::kConfirmation, common::kMbYes | common::kMbNo,
                        0) == common::kIdYes;
}

}  // namespace app
