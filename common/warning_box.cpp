/*
 * Builds and shows the warning box for a failed start, using sub_program.h's caption decoded as
 * UTF-8.
 */
#include "common/warning_box.h"

#include <QString>

#include "common/sub_program.h"

namespace common {

std::unique_ptr<QMessageBox> MakeWarningBox(const std::string& text) {
  return std::make_unique<QMessageBox>(QMessageBox::Warning,
                                       QString::fromUtf8(kSubProgramWarningCaption),
                                       QString::fromStdString(text), QMessageBox::Ok);
}

void ShowWarningBox(const std::string& text) {
  MakeWarningBox(text)->exec();
}

}  // namespace common
