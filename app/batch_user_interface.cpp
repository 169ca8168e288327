/*
 * Stands in for the windows when nobody is present: boxes and errors become lines on the error
 * stream, stored conditions are confirmed unchanged, and the final question is answered yes. The
 * prepared form is painted to a PDF on its own thread. Each step stamps a steady-clock time for
 * TimingsLine.
 */
#include "app/batch_user_interface.h"

#include <thread>

#include "app/start_up.h"
#include "conditions/ask_run_conditions.h"
#include "platform/paths.h"
#include "report_engine/painting.h"
#include "report_engine/report.h"

namespace app {

void BatchUserInterface::Inform(const std::string& text, const std::string& caption) {
  err_ << caption << ": " << text << '\n';
}

void BatchUserInterface::ShowUnhandledError(const std::string& errorName,
                                            const std::string& message) {
  err_ << message << " (" << errorName << ")\n";
}

bool BatchUserInterface::WaitForTurn(const std::string& message,
                                     const std::function<bool()>& tryAgain) {
  err_ << message << std::endl;
  const auto deadline = Clock::now() + waitLimit_;
  // The caller has already tried once, so the first new try comes after 100 ms. A zero limit skips
  // the loop and gives up at once.
  while (Clock::now() < deadline) {
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    if (tryAgain()) return true;
  }
  err_ << "Другой расчёт в этой папке не закончился за " << waitLimit_.count()
       << " с; этот расчёт прекращён, ничего не записано (--wait задаёт, сколько ждать)"
       << std::endl;
  return false;
}

// A notice that would keep the dialog open ends the run: nobody is there to complete the choice.
bool BatchUserInterface::ShowConditions(conditions::ConditionsModel& model,
                                        const std::string& caption) {
  const bool confirmed = conditions::ConfirmStoredConditions(
      model, [this, &caption](const std::string& text) { Inform(text, caption); });
  confirmed_ = Clock::now();
  return confirmed;
}

void BatchUserInterface::ShowPrepared(report::Report& rep, Globals& globals) {
  prepared_ = Clock::now();
  shownPdf_ =
      pdfPath_.empty() ? platform::ToNativePath(globals.ProgramDir + "ved.pdf").string() : pdfPath_;
  // Checked before the thread starts, so an unwritable file raises here rather than later from the
  // future.
  report::EnsurePdfWritable(shownPdf_);
  // The pages leave the report and move into the task with a copy of the path, so the painter owns
  // everything it reads.
  pdf_ = std::async(std::launch::async, [pages = rep.ReleasePrepared(), path = shownPdf_] {
    report::WritePdf(pages, path);
    return Clock::now();
  });
}

void BatchUserInterface::FinishPrintedForm() {
  // Stamped before waiting, so the exchange-file time ends with the run and not with the painting.
  runDone_ = Clock::now();
  if (!pdf_.valid()) return;
  // get rethrows the painter's error and leaves the future invalid, so a second call returns at
  // once.
  pdfWritten_ = pdf_.get();
  out_ << kPrintedFormLine << shownPdf_ << std::endl;
}

void BatchUserInterface::WaitForPrintedForm() noexcept {
  if (pdf_.valid()) pdf_.wait();
}

bool BatchUserInterface::Confirm(const std::string& question) {
  asked_ = Clock::now();
  out_ << question << " Да" << std::endl;
  return true;
}

}  // namespace app

namespace app {

std::string BatchUserInterface::TimingsLine(Clock::time_point end) const {
  const auto ms = [](Clock::time_point from, Clock::time_point to) {
    // An unset start gives "-". So does an end before the start, such as a PDF stamp still zero.
    return from == Clock::time_point{} || to < from
               ? std::string("-")
               : std::to_string(
                     std::chrono::duration_cast<std::chrono::milliseconds>(to - from).count());
  };
  return "Время, мс: форма " + ms(confirmed_, prepared_) + ", PDF " + ms(prepared_, pdfWritten_) +
         ", файл для банка " + ms(asked_, runDone_ == Clock::time_point{} ? end : runDone_);
}

}  // namespace app
