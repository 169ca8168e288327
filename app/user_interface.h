// What a run shows the person and asks: the entry's boxes, the preparation dialog, the printed
// form, the final question. The bank program gives real windows, the batch program its stand-ins
// (stored conditions confirmed, a PDF, yes), tests a script.
#pragma once

#include <functional>
#include <string>

namespace conditions {
class ConditionsModel;
}
namespace settings {
class SettingsFile;
}
namespace report {
class Report;
}

namespace app {

struct Globals;

class UserInterface {
 public:
  virtual ~UserInterface() = default;
  // A modal box with the text, the caption, one OK button and no icon.
  virtual void Inform(const std::string& text, const std::string& caption) = 0;
  // The modal error box of an error that left the run: its kind and its message.
  virtual void ShowUnhandledError(const std::string& errorName, const std::string& message) = 0;

  // The windows' look, set up once when the bank module is created. A refused settings write
  // raises platform::IoError.
  virtual void SetupSkin(settings::SettingsFile& /*iniGlobal*/, const std::string& /*programDir*/) {
  }
  // Shows `message` while another run works in the program folder, asking `tryAgain` now and then
  // whether this run's turn has come: true once it has, false when the wait was given up.
  virtual bool WaitForTurn(const std::string& message, const std::function<bool()>& tryAgain) = 0;
  // The preparation dialog on `model`, modal; true when it closed confirmed.
  virtual bool ShowConditions(conditions::ConditionsModel& model, const std::string& caption) = 0;
  // The row being laid out while a printed form is prepared, and the end of the preparation.
  virtual void ShowProgress(int /*pass*/, int /*rowNumber*/) {}
  virtual void EndProgress() {}
  // The prepared printed form; returns when the person has closed it.
  virtual void ShowPrepared(report::Report& rep, Globals& globals) = 0;
  // A question in the "Confirm" box with Yes and No; true for Yes.
  virtual bool Confirm(const std::string& question) = 0;
};

}  // namespace app
