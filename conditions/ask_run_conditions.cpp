#include "conditions/ask_run_conditions.h"

#include "common/run_mode.h"
#include "data/catalog_table.h"

namespace conditions {

std::optional<Sections> SectionsOfRunMode(int runMode) {
  Sections sections;  // the register's sections
  switch (runMode) {
    case common::kReestrBank:
      return sections;
    case common::kOpenBank:
    case common::kRemakeBank:
      sections.monthAndCard = false;
      sections.amounts = false;
      return sections;
    default:
      return std::nullopt;
  }
}

bool AskRunConditions(int runMode, const std::string& caption, const amounts::RunContext& context,
                      const ShowDialogFn& show) {
  const std::optional<Sections> sections = SectionsOfRunMode(runMode);
  if (!sections) return false;
  return ShowConditionsDialog(*sections, caption, context, show);
}

bool ShowConditionsDialog(const Sections& sections, const std::string& caption,
                          const amounts::RunContext& context, const ShowDialogFn& show) {
  data::CatalogTable& banks = context.tables.ApTBik();
  banks.Open();
  data::CloseAfterwards closeBanks(banks);
  ConditionsModel model(context);
  model.ApplySections(sections);
  return show(model, caption);
}

bool ConfirmStoredConditions(ConditionsModel& model, const InformFn& inform) {
  model.Activate();
  return model.Confirm(inform) == Confirmation::kConfirmed;
}

}  // namespace conditions
