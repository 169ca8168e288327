// The built-in templates of the three printed forms, as the JSON documents compiled into the
// program, and the names of their copies on disk.
#pragma once

#include <QByteArray>
#include <string>

#include "common/run_mode.h"

namespace reports {

enum class Form { PlBank, ForOpen, ForRemake };

// The form printed in a run mode: the register of amounts, the opening list, the re-issue list.
Form FormOfRunMode(common::RunMode runMode);
// The template's JSON document as built into the program.
QByteArray TemplateJson(Form form);
// The copy's name below the program folder: "bank\Reestr.frf", "bank\ForOpen.frf", ...
std::string TemplateCopyName(Form form);

}  // namespace reports
