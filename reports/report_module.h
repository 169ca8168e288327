// The report module of a run: the three printed forms with their built-in templates, the answer
// to SUM_PROPIS of the register of amounts, and the template copies written beside the program.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "report_engine/report.h"
#include "reports/report_templates.h"

namespace reports {

// SUM_PROPIS(amount) of the register: the amount in words with roubles and kopecks. Other
// functions are left unanswered.
std::optional<report::Value> frRepPlBankUserFunction(const std::string& upperName,
                                                     const std::vector<report::Value>& args);

class TDModRep {
 public:
  TDModRep();
  TDModRep(const TDModRep&) = delete;
  TDModRep& operator=(const TDModRep&) = delete;

  report::Report frRepPlBank;
  report::Report frRepForOpen;
  report::Report frRepForRemake;

  report::Report& ReportOf(Form form);

  // Writes the form's template as "bank\<name>.frf" below the program folder when no file of that
  // name exists (creating the folder); an existing copy is left as it is. Errors are raised.
  void WriteTemplateCopyIfMissing(Form form, const std::string& programDir);
};

}  // namespace reports
