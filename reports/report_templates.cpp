/*
 * Maps each of the three printed forms to its compiled-in JSON resource and to the name of its
 * copy on disk. Both public lookups go through the private FilesOf table, so a form's two names
 * are kept together in one place.
 */
#include "reports/report_templates.h"

#include <QFile>
#include <stdexcept>

namespace reports {
namespace {

struct FormFiles {
  const char* resource;
  const char* copyName;
};

// A Form value outside the three cases falls out of the switch into the logic_error, so each new
// enumerator needs its own case here.
FormFiles FilesOf(Form form) {
  switch (form) {
    case Form::PlBank:
      return {":/reports/reestr.json", "bank\\Reestr.frf"};
    case Form::ForOpen:
      return {":/reports/for_open.json", "bank\\ForOpen.frf"};
    case Form::ForRemake:
      return {":/reports/for_remake.json", "bank\\ForRemake.frf"};
  }
  throw std::logic_error("unknown printed form");
}

}  // namespace

// Any run mode other than opening or re-issue prints the register of amounts.
Form FormOfRunMode(common::RunMode runMode) {
  if (runMode == common::RunMode::kOpenBank) return Form::ForOpen;
  if (runMode == common::RunMode::kRemakeBank) return Form::ForRemake;
  return Form::PlBank;
}

QByteArray TemplateJson(Form form) {
  QFile file(FilesOf(form).resource);
  // A ":/" path is a Qt resource. A failed open raises an error naming the resource, rather than
  // returning an empty document.
  if (!file.open(QIODevice::ReadOnly)) {
    throw std::runtime_error(std::string("built-in template missing: ") + FilesOf(form).resource);
  }
  return file.readAll();
}

std::string TemplateCopyName(Form form) {
  return FilesOf(form).copyName;
}

}  // namespace reports
