/*
 * Looks up a template's variable declarations by name, ignoring letter case.
 */
#include "report_engine/template_model.h"

#include "report_engine/case_fold.h"

namespace report {

const VariableDecl* Template::FindVariable(const std::string& name) const {
  std::string key = FoldCase(name);
  for (const VariableCategory& category : categories) {
    for (const VariableDecl& variable : category.variables) {
      // Categories and their variables are searched in order, so the first match wins when a name
      // repeats.
      if (FoldCase(variable.name) == key) return &variable;
    }
  }
  return nullptr;
}

}  // namespace report
