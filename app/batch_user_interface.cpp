#include "app/batch_user_interface.h"

#include "app/start_up.h"
#include "conditions/ask_run_conditions.h"
#include "platform/paths.h"
#include "report_engine/report.h"

namespace app {

void BatchUserInterface::Inform(const std::string& text, const std::string& caption) {
  err_ << caption << ": " << text << '\n';
}

void BatchUserInterface::ShowUnhandledError(const std::string& errorName,
                                            const std::string& message) {
  err_ << message << " (" << errorName << ")\n";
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
  const std::string path =
      pdfPath_.empty() ? platform::ToNativePath(globals.ProgramDir + "ved.pdf").string() : pdfPath_;
  rep.SavePdf(path);
  pdfWritten_ = Clock::now();
  out_ << kPrintedFormLine << path << std::endl;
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
    return from == Clock::time_point{} || to < from
               ? std::string("-")
               : std::to_string(
                     std::chrono::duration_cast<std::chrono::milliseconds>(to - from).count());
  };
  return "Время, мс: форма " + ms(confirmed_, prepared_) + ", PDF " + ms(prepared_, pdfWritten_) +
         ", файл для банка " + ms(asked_, end);
}

}  // namespace app
