/*
 * Builds the three printed forms from their JSON templates and gives only the bank payment form
 * the SUM_PROPIS function. It also writes a form's template copy under the program folder when no
 * copy exists there.
 */
#include "reports/report_module.h"

#include <filesystem>

#include "platform/files.h"
#include "platform/paths.h"
#include "reports/amount_in_words.h"

namespace reports {

std::optional<report::Value> frRepPlBankUserFunction(const std::string& upperName,
                                                     const std::vector<report::Value>& args) {
  // Any other name, or SUM_PROPIS with no arguments, gives nothing. Extra arguments are ignored,
  // and a text argument that is not a number throws ReportError from AsMoney.
  if (upperName != "SUM_PROPIS" || args.empty()) return std::nullopt;
  return report::Value::Text(MoneyInWords(args.front().AsMoney()));
}

TDModRep::TDModRep()
    : frRepPlBank(report::Report::FromJson(TemplateJson(Form::PlBank))),
      frRepForOpen(report::Report::FromJson(TemplateJson(Form::ForOpen))),
      frRepForRemake(report::Report::FromJson(TemplateJson(Form::ForRemake))) {
  frRepPlBank.SetUserFunction(frRepPlBankUserFunction);
}

report::Report& TDModRep::ReportOf(Form form) {
  switch (form) {
    case Form::ForOpen:
      return frRepForOpen;
    case Form::ForRemake:
      return frRepForRemake;
    case Form::PlBank:
      break;
  }
  // PlBank and any value outside the enum both get the bank payment form.
  return frRepPlBank;
}

void TDModRep::WriteTemplateCopyIfMissing(Form form, const std::string& programDir) {
  namespace fs = std::filesystem;
  const fs::path copy = platform::ToNativePath(programDir + TemplateCopyName(form));
  std::error_code ignored;
  // An error while checking counts as absent, and an existing copy is never overwritten.
  if (fs::exists(copy, ignored)) return;
  // Something named "bank" that is not a folder makes the write below fail with its error.
  if (!fs::exists(copy.parent_path(), ignored)) platform::CreateFolders(copy.parent_path());
  ReportOf(form).ExportTemplate(copy.string());
}

}  // namespace reports
