// The built-in templates of the three printed forms, as the JSON documents compiled into the
// program, and the names of their copies on disk.
#pragma once

#include <QByteArray>
#include <string>

namespace reports {

enum class Form { PlBank, ForOpen, ForRemake };

// The form printed in a run mode (0 register of amounts, 1 opening, 2 re-issue).
Form FormOfRunMode(int runMode);
// The template's JSON document as built into the program.
QByteArray TemplateJson(Form form);
// The copy's name below the program folder: "bank\Reestr.frf", "bank\ForOpen.frf", ...
std::string TemplateCopyName(Form form);

}  // namespace reports
