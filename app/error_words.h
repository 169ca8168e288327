// The unhandled-error box in an accountant's words: what went wrong, in Russian, with the file,
// table, record or setting that the error's message names; the error's kind and its message as
// the program raised them are kept for the box's details.
#pragma once

#include <string>

namespace app {

struct ErrorWords {
  std::string summary;  // shown
  std::string details;  // behind "Подробнее"
};

// errorName: the kind of the error as ErrorName gives it ("platform::IoError"); message: its text.
ErrorWords DescribeError(const std::string& errorName, const std::string& message);

}  // namespace app
