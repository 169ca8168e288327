/*
 * Chooses the sections the dialog shows for a run mode and brackets the dialog with BIK.DBF open.
 * Only kReestrBank keeps monthAndCard and amounts; every other mode hides both, and other sections
 * keep Sections' defaults.
 */
#include "conditions/ask_run_conditions.h"

#include "data/catalog_table.h"

namespace conditions {

Sections SectionsOfRunMode(common::RunMode runMode) {
  Sections sections;  // the register's sections
  if (runMode != common::RunMode::kReestrBank) {
    sections.monthAndCard = false;
    sections.amounts = false;
  }
  return sections;
}

bool AskRunConditions(common::RunMode runMode, const std::string& caption,
                      const amounts::RunContext& context, const ShowDialogFn& show) {
  return ShowConditionsDialog(SectionsOfRunMode(runMode), caption, context, show);
}

bool ShowConditionsDialog(const Sections& sections, const std::string& caption,
                          const amounts::RunContext& context, const ShowDialogFn& show) {
  data::CatalogTable& banks = context.tables.ApTBik();
  banks.Open();
  // The guard closes BIK.DBF when the function leaves, on return or on an exception from show.
  data::CloseAfterwards closeBanks(banks);
  ConditionsModel model(context);
  model.ApplySections(sections);
  return show(model, caption);
}

bool ConfirmStoredConditions(ConditionsModel& model, const InformFn& inform) {
  // Activate comes first, as the dialog's first showEvent would, so Confirm sees the same values.
  model.Activate();
  return model.Confirm(inform) == Confirmation::kConfirmed;
}

}  // namespace conditions
