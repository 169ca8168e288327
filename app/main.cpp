// The bank program: started by the payroll system with a run mode and a record number, it does
// one run on the installation around it and ends.
#include <QApplication>
#include <chrono>
#include <string>
#include <vector>

#include "amounts/payroll_library.h"
#include "app/bank_main_run.h"
#include "app/entry.h"
#include "app/start_up.h"
#include "app/widget_user_interface.h"
#include "common/russian_texts.h"
#include "platform/paths.h"

int main(int argc, char* argv[]) {
  QApplication application(argc, argv);
  common::UseRussianTexts();
  app::WidgetUserInterface ui;
  const std::vector<std::string> args(argv + 1, argv + argc);
  return app::ExitCodeOf(ui, [&] {
    app::Globals globals =
        app::StartUp(platform::ExecutableDir(), std::chrono::system_clock::now());
    app::RunEntry(args, ui, [&](int recNo, common::RunMode runMode) {
      std::unique_ptr<amounts::PayrollLibrary> library =
          amounts::LoadPayrollLibrary(globals.ProgramDir);
      app::RunContext run{globals, *library, ui, nullptr};
      app::BankMainRun(recNo, runMode, run);
    });
  });
}
