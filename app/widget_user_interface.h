// The entry's boxes as Qt message boxes; needs a QApplication.
#pragma once

#include "app/user_interface.h"

namespace app {

class WidgetUserInterface : public UserInterface {
 public:
  void Inform(const std::string& text, const std::string& caption) override;
  void ShowUnhandledError(const std::string& errorName, const std::string& message) override;
};

}  // namespace app
