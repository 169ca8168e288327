// The run's windows: Qt message boxes, the preparation dialog, the progress window, the printed
// form through the viewer or the preview, the final question. Needs a QApplication.
#pragma once

#include <memory>

#include "app/user_interface.h"

namespace report {
class ProgressWindow;
}

namespace app {

class WidgetUserInterface : public UserInterface {
 public:
  WidgetUserInterface();
  ~WidgetUserInterface() override;

  void Inform(const std::string& text, const std::string& caption) override;
  void ShowUnhandledError(const std::string& errorName, const std::string& message) override;
  void SetupSkin(settings::SettingsFile& iniGlobal, const std::string& programDir) override;
  bool WaitForTurn(const std::string& message, const std::function<bool()>& tryAgain) override;
  bool ShowConditions(conditions::ConditionsModel& model, const std::string& caption) override;
  void ShowProgress(int pass, int rowNumber) override;
  void EndProgress() override;
  void ShowPrepared(report::Report& rep, Globals& globals) override;
  bool Confirm(const std::string& question) override;

 private:
  std::unique_ptr<report::ProgressWindow> progress_;
};

}  // namespace app
