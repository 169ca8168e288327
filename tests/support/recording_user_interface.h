// The entry's boxes for tests: every box shown is recorded as one line.
#pragma once

#include <string>
#include <vector>

#include "app/user_interface.h"

namespace testsupport {

class RecordingUserInterface : public app::UserInterface {
 public:
  std::vector<std::string> boxes;  // "caption|text" or "error|name|message"

  void Inform(const std::string& text, const std::string& caption) override {
    boxes.push_back(caption + "|" + text);
  }
  void ShowUnhandledError(const std::string& errorName, const std::string& message) override {
    boxes.push_back("error|" + errorName + "|" + message);
  }
};

}  // namespace testsupport
