/*
 * Parses the command line of the windowless batch program and runs one mode through BankMainRun
 * with a BatchUserInterface that writes to the given streams. The payroll library is wrapped in
 * ExchangeFileWatch, which forwards every service and records whether an exchange file reached the
 * library and what the intake check found in it. Under --strict a file with findings is kept from
 * the library. After the run, the findings and, on request, the timings go to standard error, and
 * the exit code is success only when ExitCodeOf gives zero and a file was handed over.
 */
#include "app/batch_run.h"

#include <charconv>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "app/bank_main_run.h"
#include "app/batch_user_interface.h"
#include "app/entry.h"
#include "app/start_up.h"
#include "bankfile/intake_check.h"
#include "common/run_mode.h"

namespace app {
namespace {

// The library as the run uses it, noting whether it was handed an exchange file (only then has
// the run done its work) and what the bank's intake check found in the file. Under --strict a
// file with findings is not handed over.
class ExchangeFileWatch : public amounts::PayrollLibrary {
 public:
  // The wrapper holds a reference only, so the wrapped library must outlive it.
  ExchangeFileWatch(amounts::PayrollLibrary& library, bool strict)
      : library_(library), strict_(strict) {}
  bool FileHandedOver() const { return handedOver_; }
  bool FileChecked() const { return checked_; }
  bool FileRefused() const { return refused_; }
  const std::vector<std::string>& Findings() const { return findings_; }

  // Every service except the two file hand-overs passes straight through. HoldSettings has to be
  // forwarded, as the interface gives it no default, and ConfirmEmployee is forwarded so the base
  // default does not accept every employee without asking the library.
  void MorvaDataModCreat() override { library_.MorvaDataModCreat(); }
  void MorvaDataModDestroy() override { library_.MorvaDataModDestroy(); }
  void SpisGoTo(int recNo) override { library_.SpisGoTo(recNo); }
  int MakeListSumNY_OnHalf(int firstMonth, int lastMonth, bool firstHalfOnly,
                           int reserved) override {
    return library_.MakeListSumNY_OnHalf(firstMonth, lastMonth, firstHalfOnly, reserved);
  }
  int GetListSumNY(int list) override { return library_.GetListSumNY(list); }
  common::Money SumInHand(const std::string& kind) override { return library_.SumInHand(kind); }
  common::Money SumYderHalfForKod(const std::string& kind, int firstHalf, int lastHalf,
                                  int listSumNY) override {
    return library_.SumYderHalfForKod(kind, firstHalf, lastHalf, listSumNY);
  }
  void SelectKodYder() override { library_.SelectKodYder(); }
  std::string zRegionName(const std::string& code) override { return library_.zRegionName(code); }
  void ConfirmEmployee(const std::string& unic) override { library_.ConfirmEmployee(unic); }
  void HoldSettings(bool held) override { library_.HoldSettings(held); }
  // handedOver_ is set only after the library returns. If the library throws, the file does not
  // count as handed over.
  void CallAskFile(const std::string& path) override {
    library_.CallAskFile(path);
    handedOver_ = true;
  }
  // The findings are kept even when the file is refused, so PrintFindings can list them. For
  // example, under --strict with 2 findings, refused_ becomes true, the library is not called and
  // handedOver_ keeps its earlier value.
  void CallAskFileFindings(const std::string& path,
                           const std::vector<std::string>& findings) override {
    checked_ = true;
    findings_ = findings;
    refused_ = strict_ && !findings.empty();
    if (refused_) return;
    library_.CallAskFileFindings(path, findings);
    handedOver_ = true;
  }

 private:
  amounts::PayrollLibrary& library_;
  bool strict_;
  bool handedOver_ = false;
  bool checked_ = false;
  bool refused_ = false;
  std::vector<std::string> findings_;
};

// "Проверка файла: N замечаний" and the findings, one a line, on standard error.
void PrintFindings(const ExchangeFileWatch& watch, std::ostream& err) {
  // Nothing is printed when the run never reached the intake check.
  if (!watch.FileChecked()) return;
  err << bankfile::FindingsCountLine(watch.Findings().size()) << '\n';
  for (const std::string& finding : watch.Findings()) err << finding << '\n';
  if (watch.FileRefused())
    err << "Файл для банка не передан библиотеке зарплаты: в нём есть замечания (--strict)\n";
}

bool ParseWholeNumber(const std::string& text, int& value) {
  // from_chars for int accepts a leading minus, so the value >= 0 test rejects "-5". The end check
  // rejects trailing text such as "12s", and a leading "+" fails the parse.
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  return !text.empty() && error == std::errc() && end == text.data() + text.size() && value >= 0;
}

// Only the message is set; every other field keeps BatchCommand's defaults.
BatchCommand Bad(std::string error) {
  BatchCommand command;
  command.error = std::move(error);
  return command;
}

}  // namespace

// Options and positionals may be mixed, and each word is checked in order. An error met earlier
// wins over a later --help: "REESTR_BANK --wait x --help" is Bad, while "--help --wait x" is Help.
// With ["OPEN_BANK", "3", "--pdf", "out.pdf"] the result is Run with recNo 3 and pdfPath set to
// out.pdf under currentDir.
BatchCommand ParseBatchCommandLine(const std::vector<std::string>& args,
                                   const std::filesystem::path& currentDir) {
  BatchCommand command;
  std::vector<std::string> positional;
  for (size_t i = 0; i < args.size(); ++i) {
    if (args[i] == "--help" || args[i] == "-h") {
      command.kind = BatchCommand::Kind::Help;
      return command;
    }
    if (args[i] == "--pdf") {
      if (i + 1 >= args.size() || args[i + 1].empty()) return Bad("после --pdf нужно имя файла");
      // A relative name is joined to currentDir, while an absolute one replaces it.
      // lexically_normal removes "." and ".." without touching the file system, so "/home/u" with
      // "../x.pdf" becomes "/home/x.pdf".
      command.pdfPath = (currentDir / args[++i]).lexically_normal().string();
      continue;
    }
    if (args[i] == "--wait") {
      // A missing value and an invalid one get the same message. On success, ++i below skips the
      // value.
      if (i + 1 >= args.size() || !ParseWholeNumber(args[i + 1], command.waitSeconds))
        return Bad("после --wait нужно число секунд не меньше 0");
      ++i;
      continue;
    }
    if (args[i] == "--timings") {
      command.timings = true;
      continue;
    }
    if (args[i] == "--strict") {
      command.strict = true;
      continue;
    }
    // Only "--" words are treated as unknown options, so a single-dash word other than "-h"
    // becomes a positional.
    if (args[i].starts_with("--")) return Bad("неизвестный ключ " + args[i]);
    positional.push_back(args[i]);
  }
  if (positional.empty()) return Bad("не указан режим");
  // The count is checked before the mode, so a third word is reported even when the first is not a
  // known mode.
  if (positional.size() > 2) return Bad("лишний аргумент " + positional[2]);
  const std::optional<common::RunMode> runMode = common::RunModeOfKeyword(positional[0]);
  if (!runMode) return Bad("неизвестный режим " + positional[0]);
  command.runMode = *runMode;
  // The record number is optional; without it, recNo keeps BatchCommand's default.
  if (positional.size() == 2 && !ParseWholeNumber(positional[1], command.recNo))
    return Bad("номер записи должен быть целым числом не меньше 0: " + positional[1]);
  command.kind = BatchCommand::Kind::Run;
  return command;
}

std::string BatchUsage() {
  return "Использование: bank-batch РЕЖИМ [ЗАПИСЬ] [--pdf ФАЙЛ] [--wait СЕКУНДЫ] [--timings]\n"
         "                  [--strict]\n"
         "\n"
         "Выполняет работу режима на установке в папке программы без окон: условия\n"
         "подготовки берутся из настроек фирмы такими, какими их показал бы диалог,\n"
         "создаётся файл для банка, а печатная форма тем временем записывается\n"
         "в PDF. Файл для банка проверяется так, как его проверит банк при приёме:\n"
         "\"Проверка файла: N замечаний\" и замечания выводятся в поток ошибок.\n"
         "\n"
         "  РЕЖИМ       REESTR_BANK, OPEN_BANK или REMAKE_BANK\n"
         "  ЗАПИСЬ      номер записи текущего сотрудника в SPIS.DBF (по умолчанию 1)\n"
         "  --pdf ФАЙЛ  куда записать печатную форму (по умолчанию ved.pdf в папке программы);\n"
         "              файл другого рода (не PDF) на этом месте не заменяется\n"
         "  --wait СЕКУНДЫ  сколько ждать, пока закончится другой расчёт в этой же папке\n"
         "              (по умолчанию 120)\n"
         "  --timings   вывести в поток ошибок время подготовки формы, PDF и файла для банка\n"
         "  --strict    файл с замечаниями не передавать библиотеке зарплаты (код 1)\n"
         "\n"
         "Код завершения: 0 - файл для банка создан и печатная форма записана;\n"
         "1 - ошибка, файл не создан или (с --strict) в нём есть замечания;\n"
         "2 - неверная командная строка.\n";
}

int RunBatch(const std::vector<std::string>& args, std::ostream& out, std::ostream& err,
             const std::string& programDir, const LoadLibraryFn& loadLibrary,
             std::chrono::system_clock::time_point now) {
  const BatchCommand command = ParseBatchCommandLine(args, std::filesystem::current_path());
  if (command.kind == BatchCommand::Kind::Help) {
    out << BatchUsage();
    return kBatchDone;
  }
  if (command.kind == BatchCommand::Kind::Bad) {
    err << "bank-batch: " << command.error << "\n\n" << BatchUsage();
    return kBatchBadCommandLine;
  }
  // The interface is told where to write the PDF and how long to wait for another run in the same
  // folder.
  BatchUserInterface ui(out, err, command.pdfPath, std::chrono::seconds(command.waitSeconds));
  // The library and the watch are declared outside the lambda, so the watch's flags can still be
  // read after ExitCodeOf returns. Because the library is declared first, it is destroyed after
  // the watch that refers to it.
  std::unique_ptr<amounts::PayrollLibrary> library;
  std::optional<ExchangeFileWatch> watch;
  // Any nonzero code from ExitCodeOf becomes kBatchFailed below.
  const int code = ExitCodeOf(ui, [&] {
    Globals globals = StartUp(programDir, now);
    library = loadLibrary();
    // The watch exists only once StartUp and loading have succeeded. If either fails, the watch
    // stays empty and no findings are printed.
    watch.emplace(*library, command.strict);
    // The run is given the watch rather than the library, so every service call passes through it.
    RunContext run{globals, *watch, ui, nullptr};
    // Declared after the run: the painter stops before the run's lock on the folder goes.
    const struct FormPainted {
      BatchUserInterface& ui;
      // This destructor runs both when BankMainRun returns and when it throws.
      ~FormPainted() { ui.WaitForPrintedForm(); }
    } formPainted{ui};
    BankMainRun(command.recNo, command.runMode, run);
    // This is reached only on a normal return. After an exception, only the wait in FormPainted's
    // destructor happens.
    ui.FinishPrintedForm();
  });
  // Findings are printed even when the run failed, as long as the check took place.
  if (watch) PrintFindings(*watch, err);
  if (command.timings) err << ui.TimingsLine(std::chrono::steady_clock::now()) << '\n';
  if (code != 0) return kBatchFailed;
  // A zero code is not enough on its own. Under --strict with findings, for example, nothing was
  // handed over and the result is kBatchFailed.
  return watch && watch->FileHandedOver() ? kBatchDone : kBatchFailed;
}

}  // namespace app
