// The help of the preparation dialog: the help window of a help context (F1 and the "Помощь"
// button) and the instruction link, which asks first and then opens the instructions on the web
// in the desktop's browser. Needs a QApplication.
#pragma once

#include <QDialog>
#include <functional>
#include <memory>
#include <string>

#include "common/ask_dlg.h"
#include "common/ask_types.h"
#include "common/help_texts.h"

class QWidget;

namespace common {

// The help window of a context (a browser of the page with a close button, owned by parent);
// nothing for a context without a page.
std::unique_ptr<QDialog> MakeHelpWindow(int context, QWidget* parent);

// Shows the help window of a context modally; false, showing nothing, for a context without a
// page.
bool ShowHelp(int context, QWidget* parent);

// What F1 asks for: by default the help window of the context over the window.
using HelpRequest = std::function<void(int context)>;

// Makes F1 pressed anywhere in the window ask for the context.
void InstallHelpKey(QWidget& window, int context, HelpRequest request = {});

// Hands an address to the desktop to open with its default program; true when it was handed over.
using AddressOpener = std::function<bool(const std::string& address)>;
bool OpenWithDesktop(const std::string& address);

// The question of the instruction link.
inline constexpr const char* kOpenInstructionQuestion = "Открыть инструкцию в интернете?";

// The click on the instruction link: asks kOpenInstructionQuestion (a confirmation, Yes and No, no
// help context) and on Yes only hands InstructionAddress to the opener, whose success is not
// looked at. True when the person answered Yes.
bool OpenInstruction(const AskFunction& ask = AskDlg, const AddressOpener& open = OpenWithDesktop);

}  // namespace common
