// The command line of the program: the run mode keyword and the current employee's record number,
// the box for a missing mode, and the end of the program through the unhandled-error box.
#pragma once

#include <exception>
#include <functional>
#include <string>
#include <vector>

#include "app/user_interface.h"
#include "common/run_mode.h"

namespace app {

// Caption of the program's own boxes.
inline constexpr const char* kBoxCaption = "Банк";

using BankMainRunFn = std::function<void(int recNo, common::RunMode runMode)>;

// The record number of the second argument: decimal digits with an optional sign; absent, not a
// whole number or out of range gives 1.
int RecordNumberArgument(const std::vector<std::string>& args);

// The entry (args without the program's own name): a known keyword, compared whole and with its
// letter case, runs `bankMainRun` once; no argument shows the program title; anything else does
// nothing. Errors of the run reach the caller.
void RunEntry(const std::vector<std::string>& args, UserInterface& ui,
              const BankMainRunFn& bankMainRun);

// Runs `work`; an error that leaves it is shown in the unhandled-error box. The exit code: 0, or
// 1 after an error.
int ExitCodeOf(UserInterface& ui, const std::function<void()>& work);

// The kind of an error as the box names it (its type, "xbase::Error").
std::string ErrorName(const std::exception& error);

}  // namespace app
