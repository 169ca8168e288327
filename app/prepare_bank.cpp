// The run driver: one pass from the conditions dialog to the exchange file.
#include <stdexcept>

#include "amounts/run_settings_hold.h"
#include "app/bank_module.h"
#include "bankfile/address.h"
#include "bankfile/bank_file.h"
#include "common/run_mode.h"
#include "conditions/ask_run_conditions.h"
#include "data/lookups.h"
#include "reports/employee_variables.h"
#include "reports/header_variables.h"
#include "reports/report_module.h"
#include "reports/report_templates.h"

namespace app {
namespace {

inline constexpr const char* kMakeFileQuestion = "Подготовить файл с данными?";
inline constexpr const char* kNotMadeCaption = "Подтверждение";

// The accountant of the company record on which FIRMA.DBF stands.
reports::Accountant AccountantOf(const xbase::Table& firma) {
  if (!firma.IsOpen() || firma.Eof()) return {};
  return {firma.Text("SURNAME"), firma.Text("NAME2"), firma.Text("PATRON")};
}

}  // namespace

bool TDModBank::AskConditions(common::RunMode runMode) {
  return conditions::AskRunConditions(
      runMode, ProgramTitle(), context_,
      [this](conditions::ConditionsModel& model, const std::string& caption) {
        return ui_.ShowConditions(model, caption);
      });
}

// The file procedure goes through the same employees as the printed form: the restriction stays.
// Two of them with one UNIC could not be told apart in the tables keyed on it: each would get the
// other's account and amounts.
void TDModBank::RestrictEmployees() {
  xbase::Table& spis = dModSpis_.ApTSpis().Table();
  spis.SetFilter(globals_.IniFirm.Read(settings::kListFilter));
  data::ConfirmEmployeeKeysUnique(spis);
}

void TDModBank::PrepareForm(report::Report& rep, common::RunMode runMode) {
  xbase::Table& spis = dModSpis_.ApTSpis().Table();
  report::VariableStore& store = report::GlobalVariables();
  reports::SetHeaderVariables(store, {globals_.IniFirm, globals_.ReportYear, spis.CountAdmitted(),
                                      AccountantOf(dModSpis_.ApTFirma().Table())});

  if (!employeeVariables_) {
    employeeVariables_ = std::make_unique<reports::EmployeeVariables>(
        context_, std::string(common::RunModeKeyword(runMode)), store,
        [this] { return bankfile::PassportAddressLine(context_); });
    employeeVariables_->Attach(frDBDataSetSpis_);
  }
  rep.SetVariables(store);
  rep.SetDataLink(&frDBDataSetSpis_);
  rep.AddFieldSource([this](const std::string& name) {
    return TableFieldValue(dModSpis_.ApTFirma().Table(), "DModSpis.ApTFirma", name);
  });
  rep.SetProgress([this](int pass, int row) { ui_.ShowProgress(pass, row); });
  // Only a second pass meets the employees again.
  employeeVariables_->RememberEmployees(rep.GetTemplate().twoPass);
  try {
    rep.Prepare();
  } catch (...) {
    employeeVariables_->RememberEmployees(false);
    ui_.EndProgress();
    throw;
  }
  employeeVariables_->RememberEmployees(false);
  ui_.EndProgress();
  rep.SetProgress({});  // the preview's own preparation shows no second progress window
}

void TDModBank::PrepareBank(common::RunMode runMode) {
  if (!AskConditions(runMode)) return;
  // From here the run keeps the conditions just written, whatever else writes the settings files.
  const amounts::RunSettingsHold settingsHeld(library_);

  if (!dModRep_) throw std::logic_error("PrepareBank: the report module is not created");
  const reports::Form form = reports::FormOfRunMode(runMode);
  report::Report& rep = dModRep_->ReportOf(form);
  dModRep_->WriteTemplateCopyIfMissing(form, globals_.ProgramDir);

  RestrictEmployees();
  PrepareForm(rep, runMode);
  ui_.ShowPrepared(rep, globals_);

  if (!ui_.Confirm(kMakeFileQuestion)) return;
  bankfile::MakeBankFile(context_, runMode,
                         [this](const std::string& text) { ui_.Inform(text, kNotMadeCaption); });
}

}  // namespace app
