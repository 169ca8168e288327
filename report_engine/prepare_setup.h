// What the program hands to a preparation: the data link, other tables' fields, the answer to user
// functions, the variable store and the progress report.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "report_engine/data_link.h"
#include "report_engine/variable_store.h"

namespace report {

// Answers a function the engine does not know (name in upper case, arguments evaluated); nothing
// leaves it unanswered, which is an error naming the function.
using UserFunction = std::function<std::optional<Value>(const std::string& upperName,
                                                        const std::vector<Value>& args)>;

// Called as each shown data row is laid out: the pass (1 or 2) and the row's number.
using ProgressCallback = std::function<void(int pass, int rowNumber)>;

struct PrepareSetup {
  DataLink* dataLink = nullptr;  // null: a report without a list
  std::vector<FieldSource> fieldSources;
  UserFunction userFunction;
  VariableStore* variables = &GlobalVariables();
  ProgressCallback progress;
};

}  // namespace report
