// The batch program's stand-ins for the windows: the stored conditions confirmed unchanged, the
// printed form written as a PDF, yes to the final question, boxes as lines on standard error.
#pragma once

#include <chrono>
#include <ostream>
#include <string>

#include "app/user_interface.h"

namespace app {

inline constexpr const char* kPrintedFormLine = "Печатная форма: ";

class BatchUserInterface : public UserInterface {
 public:
  // `pdfPath`: where the printed form goes; empty for the program folder's "ved.pdf".
  BatchUserInterface(std::ostream& out, std::ostream& err, std::string pdfPath)
      : out_(out), err_(err), pdfPath_(std::move(pdfPath)) {}

  void Inform(const std::string& text, const std::string& caption) override;
  void ShowUnhandledError(const std::string& errorName, const std::string& message) override;
  bool ShowConditions(conditions::ConditionsModel& model, const std::string& caption) override;
  void ShowPrepared(report::Report& rep, Globals& globals) override;
  bool Confirm(const std::string& question) override;

  // "Время, мс: ..." with the parts of the run that the person would wait for: the printed form's
  // preparation, its PDF and the exchange file (from the final question to `end`).
  std::string TimingsLine(std::chrono::steady_clock::time_point end) const;

 private:
  using Clock = std::chrono::steady_clock;
  Clock::time_point confirmed_{}, prepared_{}, pdfWritten_{}, asked_{};

  std::ostream& out_;
  std::ostream& err_;
  std::string pdfPath_;
};

}  // namespace app
