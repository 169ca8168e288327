// The batch program's stand-ins for the windows: the stored conditions confirmed unchanged, the
// printed form written as a PDF, yes to the final question, boxes as lines on standard error.
// Nobody looks at the form before answering, so its PDF is painted on a thread of its own while the
// exchange file is made; FinishPrintedForm waits for it.
#pragma once

#include <chrono>
#include <future>
#include <ostream>
#include <string>

#include "app/user_interface.h"

namespace app {

inline constexpr const char* kPrintedFormLine = "Печатная форма: ";

class BatchUserInterface : public UserInterface {
 public:
  // `pdfPath`: where the printed form goes; empty for the program folder's "ved.pdf".
  // `waitLimit`: how long a run waits for another run in the same folder before it gives up.
  BatchUserInterface(std::ostream& out, std::ostream& err, std::string pdfPath,
                     std::chrono::seconds waitLimit)
      : out_(out), err_(err), pdfPath_(std::move(pdfPath)), waitLimit_(waitLimit) {}

  void Inform(const std::string& text, const std::string& caption) override;
  void ShowUnhandledError(const std::string& errorName, const std::string& message) override;
  // The message on standard error, then the wait; past the limit a line saying so and false.
  bool WaitForTurn(const std::string& message, const std::function<bool()>& tryAgain) override;
  bool ShowConditions(conditions::ConditionsModel& model, const std::string& caption) override;
  // Starts the PDF of the prepared form (the report hands its pages over); ReportError at once
  // when the file cannot be written.
  void ShowPrepared(report::Report& rep, Globals& globals) override;
  bool Confirm(const std::string& question) override;

  // Waits for the PDF and then names it on standard output; the painting's error, if any, is
  // raised here. Nothing to do when no form was shown.
  void FinishPrintedForm();
  // Waits for the PDF without asking how it went: a run that failed leaves the folder only once
  // its painter has stopped writing there.
  void WaitForPrintedForm() noexcept;

  // "Время, мс: ..." with the parts of the run that the person would wait for: the printed form's
  // preparation, its PDF and the exchange file (from the final question to the end of the run, or
  // to `end`); the last two overlap.
  std::string TimingsLine(std::chrono::steady_clock::time_point end) const;

 private:
  using Clock = std::chrono::steady_clock;
  Clock::time_point confirmed_{}, prepared_{}, pdfWritten_{}, asked_{}, runDone_{};

  std::ostream& out_;
  std::ostream& err_;
  std::string pdfPath_;
  std::chrono::seconds waitLimit_;
  std::string shownPdf_;
  std::future<Clock::time_point> pdf_;  // when the PDF was done; waited for however the run ends
};

}  // namespace app
