// The kinds, buttons and answers of the module's questions to the person, without widgets, so
// that every layer can ask through an AskFunction and tests can answer in its place.
#pragma once

#include <functional>
#include <string>
#include <string_view>

namespace common {

enum class MsgKind { kWarning, kError, kInformation, kConfirmation };

// The buttons of a question, combined with "|".
enum MsgButton : unsigned {
  kMbYes = 1u << 0,
  kMbNo = 1u << 1,
  kMbOk = 1u << 2,
  kMbCancel = 1u << 3,
  kMbAbort = 1u << 4,
  kMbRetry = 1u << 5,
  kMbIgnore = 1u << 6,
};
using MsgButtons = unsigned;

// The answer codes, the operating system's numbers of the buttons.
inline constexpr int kIdOk = 1;
inline constexpr int kIdCancel = 2;
inline constexpr int kIdAbort = 3;
inline constexpr int kIdRetry = 4;
inline constexpr int kIdIgnore = 5;
inline constexpr int kIdYes = 6;
inline constexpr int kIdNo = 7;

// The caption that names the kind: "Warning", "Error", "Information", "Confirm".
constexpr std::string_view MsgKindCaption(MsgKind kind) {
  switch (kind) {
    case MsgKind::kWarning:
      return "Warning";
    case MsgKind::kError:
      return "Error";
    case MsgKind::kInformation:
      return "Information";
    case MsgKind::kConfirmation:
      return "Confirm";
  }
  return "Confirm";
}

// Asks the person (text, kind, buttons, help context; 0: none) and returns the pressed button's
// code. The windowed program asks with AskDlg (ask_dlg.h).
using AskFunction =
    std::function<int(const std::string& text, MsgKind kind, MsgButtons buttons, int helpContext)>;

}  // namespace common
