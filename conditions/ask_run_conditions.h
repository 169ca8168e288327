// The entries of the preparation dialog: the run mode's sections, the dialog's bracket (BIK.DBF
// open exactly as long as the dialog exists), and the confirmation of the stored conditions that a
// program without a person does in place of the dialog.
#pragma once

#include <functional>
#include <optional>
#include <string>

#include "common/run_mode.h"
#include "conditions/conditions_model.h"

namespace conditions {

// Shows the dialog modally; true when it closed confirmed (OK and a confirmation that held).
using ShowDialogFn = std::function<bool(ConditionsModel& model, const std::string& caption)>;

// The sections of a run mode.
Sections SectionsOfRunMode(common::RunMode runMode);

// The dialog with the run mode's sections.
bool AskRunConditions(common::RunMode runMode, const std::string& caption,
                      const amounts::RunContext& context, const ShowDialogFn& show);

// Opens BIK.DBF, creates the dialog's model, shows and hides the sections, shows the dialog and
// closes BIK.DBF afterwards, whatever happens. An error opening BIK.DBF reaches the caller.
bool ShowConditionsDialog(const Sections& sections, const std::string& caption,
                          const amounts::RunContext& context, const ShowDialogFn& show);

// What the batch program does in place of a person: activation, then the confirmation on the
// values the dialog would show; a notice that would keep the dialog open goes to `inform` and
// gives false. A refused settings write (platform::IoError) reaches the caller.
bool ConfirmStoredConditions(ConditionsModel& model, const InformFn& inform);

}  // namespace conditions
