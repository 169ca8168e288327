// What the entry of the program shows the person: the program title when no run mode is given and
// the box of an error that ended the run. The program shows real message boxes; tests record.
#pragma once

#include <string>

namespace app {

class UserInterface {
 public:
  virtual ~UserInterface() = default;
  // A modal box with the text, the caption, one OK button and no icon.
  virtual void Inform(const std::string& text, const std::string& caption) = 0;
  // The modal error box of an error that left the run: its kind and its message.
  virtual void ShowUnhandledError(const std::string& errorName, const std::string& message) = 0;
};

}  // namespace app
