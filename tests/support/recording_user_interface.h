// The person of a run, for tests: every box shown is recorded as one line, and the dialog, the
// printed form and the final question are answered from a script.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "app/user_interface.h"

namespace testsupport {

class RecordingUserInterface : public app::UserInterface {
 public:
  std::vector<std::string> boxes;  // "caption|text" or "error|name|message"
  std::vector<std::string> steps;  // "conditions|caption", "prepared|report", "confirm|question"

  // The dialog's answer; unless set, the person cancels it.
  std::function<bool(conditions::ConditionsModel& model)> onConditions;
  std::function<void(report::Report& rep)> onPrepared;
  bool answerYes = true;

  void Inform(const std::string& text, const std::string& caption) override {
    boxes.push_back(caption + "|" + text);
  }
  void ShowUnhandledError(const std::string& errorName, const std::string& message) override {
    boxes.push_back("error|" + errorName + "|" + message);
  }
  // Another run is never in the folder of a test run: its turn comes at once.
  bool WaitForTurn(const std::string& message, const std::function<bool()>& tryAgain) override {
    steps.push_back("wait|" + message);
    return tryAgain();
  }
  bool ShowConditions(conditions::ConditionsModel& model, const std::string& caption) override {
    steps.push_back("conditions|" + caption);
    return onConditions ? onConditions(model) : false;
  }
  void ShowPrepared(report::Report& rep, app::Globals&) override {
    steps.push_back("prepared");
    if (onPrepared) onPrepared(rep);
  }
  bool Confirm(const std::string& question) override {
    steps.push_back("confirm|" + question);
    return answerYes;
  }
};

}  // namespace testsupport
