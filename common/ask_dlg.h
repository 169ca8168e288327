// AskDlg: the module's skinned question box, captioned by its kind ("Confirm" for a question),
// with the system's buttons. Needs a QApplication.
#pragma once

#include <QMessageBox>
#include <memory>
#include <string>

#include "common/ask_types.h"

class QWidget;

namespace common {

// The box as AskDlg shows it: the caption of the kind, its icon (warning, error, information,
// question), the text and the buttons; the first of Yes, OK, Retry is the default. A help context
// other than 0 makes F1 in the box show that help page.
std::unique_ptr<QMessageBox> MakeAskBox(const std::string& text, MsgKind kind, MsgButtons buttons,
                                        int helpContext, QWidget* parent = nullptr);

// The answer code of a box's button (kIdYes for Yes, ...); kIdCancel for a box closed without one.
int AnswerCode(QMessageBox::StandardButton button);

// Shows the box modally and returns the pressed button's code (kIdYes, 6, for Yes).
int AskDlg(const std::string& text, MsgKind kind, MsgButtons buttons, int helpContext);

}  // namespace common
