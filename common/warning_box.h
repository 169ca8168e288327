// The plain warning box that tells of a sibling program that could not be started: caption
// "Внимание", a warning icon and one OK button. Needs a QApplication.
#pragma once

#include <QMessageBox>
#include <memory>
#include <string>

namespace common {

std::unique_ptr<QMessageBox> MakeWarningBox(const std::string& text);

// Shows the box modally; a WarningBox for RunSubProgram (sub_program.h).
void ShowWarningBox(const std::string& text);

}  // namespace common
