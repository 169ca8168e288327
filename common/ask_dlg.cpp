/*
 * Builds the Qt message box behind AskDlg. The module's kind and button bits are mapped to Qt's
 * icon and standard buttons, a default button and an F1 help key are added, and the button the
 * person clicks is mapped back to the operating system's answer codes. AskDlg runs MakeAskBox,
 * exec and AnswerCode in that order.
 */
#include "common/ask_dlg.h"

#include <QAbstractButton>
#include <QString>
#include <array>
#include <utility>

#include "common/help.h"

namespace common {
namespace {

// Each MsgButton bit paired with its Qt button; a bit not listed here is dropped by
// StandardButtonsOf.
constexpr std::array<std::pair<MsgButton, QMessageBox::StandardButton>, 7> kButtons = {{
    {kMbYes, QMessageBox::Yes},
    {kMbNo, QMessageBox::No},
    {kMbOk, QMessageBox::Ok},
    {kMbCancel, QMessageBox::Cancel},
    {kMbAbort, QMessageBox::Abort},
    {kMbRetry, QMessageBox::Retry},
    {kMbIgnore, QMessageBox::Ignore},
}};

QMessageBox::Icon IconOf(MsgKind kind) {
  switch (kind) {
    case MsgKind::kWarning:
      return QMessageBox::Warning;
    case MsgKind::kError:
      return QMessageBox::Critical;
    case MsgKind::kInformation:
      return QMessageBox::Information;
    case MsgKind::kConfirmation:
      return QMessageBox::Question;
  }
  // Reached only by a value outside the enumerators, such as a cast integer, which gets the
  // question icon.
  return QMessageBox::Question;
}

QMessageBox::StandardButtons StandardButtonsOf(MsgButtons buttons) {
  QMessageBox::StandardButtons result;
  // For example, kMbYes | kMbNo (3) sets Yes and No and nothing else.
  for (const auto& [ours, theirs] : kButtons) {
    if (buttons & ours) result |= theirs;
  }
  return result;
}

// The first of Yes, OK and Retry that the box has is pressed by Enter.
void ChooseDefaultButton(QMessageBox& box, MsgButtons buttons) {
  constexpr std::array<std::pair<MsgButton, QMessageBox::StandardButton>, 3> kDefaultOrder = {{
      {kMbYes, QMessageBox::Yes},
      {kMbOk, QMessageBox::Ok},
      {kMbRetry, QMessageBox::Retry},
  }};
  for (const auto& [ours, theirs] : kDefaultOrder) {
    // The loop stops at the first match, so with Yes and OK both present Yes is the default; a box
    // with none of the three keeps Qt's own default.
    if (!(buttons & ours)) continue;
    box.setDefaultButton(theirs);
    return;
  }
}

}  // namespace

std::unique_ptr<QMessageBox> MakeAskBox(const std::string& text, MsgKind kind, MsgButtons buttons,
                                        int helpContext, QWidget* parent) {
  const std::string_view caption = MsgKindCaption(kind);
  auto box = std::make_unique<QMessageBox>(
      IconOf(kind), QString::fromUtf8(caption.data(), static_cast<qsizetype>(caption.size())),
      QString::fromStdString(text), StandardButtonsOf(buttons), parent);
  ChooseDefaultButton(*box, buttons);
  if (helpContext != 0) InstallHelpKey(*box, helpContext);
  return box;
}

int AnswerCode(QMessageBox::StandardButton button) {
  switch (button) {
    case QMessageBox::Ok:
      return kIdOk;
    case QMessageBox::Abort:
      return kIdAbort;
    case QMessageBox::Retry:
      return kIdRetry;
    case QMessageBox::Ignore:
      return kIdIgnore;
    case QMessageBox::Yes:
      return kIdYes;
    case QMessageBox::No:
      return kIdNo;
    // NoButton, from a box closed without a clicked button, lands here along with Cancel itself.
    default:
      return kIdCancel;
  }
}

int AskDlg(const std::string& text, MsgKind kind, MsgButtons buttons, int helpContext) {
  std::unique_ptr<QMessageBox> box = MakeAskBox(text, kind, buttons, helpContext);
  box->exec();
  // The answer is read before the box is destroyed at the end of the function.
  return AnswerCode(box->standardButton(box->clickedButton()));
}

}  // namespace common
