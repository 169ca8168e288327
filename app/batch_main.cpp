// bank-batch: the run of a mode without windows, for scripts and machines without a display.
#include <QApplication>
#include <chrono>
#include <iostream>
#include <string>
#include <vector>

#include "amounts/payroll_library.h"
#include "app/batch_run.h"
#include "platform/paths.h"

int main(int argc, char* argv[]) {
  // Fonts and page layout need the GUI library; nothing is shown.
  qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication application(argc, argv);
  const std::vector<std::string> args(argv + 1, argv + argc);
  const std::string programDir = platform::ExecutableDir();
  return app::RunBatch(
      args, std::cout, std::cerr, programDir,
      [&programDir] { return amounts::LoadPayrollLibrary(programDir); },
      std::chrono::system_clock::now());
}
