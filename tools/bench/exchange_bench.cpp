// Speed of the exchange-file step alone, without the printed form and its PDF: on a demo
// installation, the run's tables are opened as a run opens them, the run's settings are held as a
// confirmed run holds them, and the exchange file of each mode is written through the payroll
// library, then checked as the bank will check it on intake. Prints, for each mode, the best of
// the repeated runs: the file written without the check, the check alone and both together.
//   exchange-bench [--employees 100000] [--repeat 3] [--modes REESTR_BANK,OPEN_BANK] [--dir FOLDER]
// With --dir, an installation already in the folder is used as it is; otherwise one is written
// there (a temporary folder, removed afterwards, when none is given).
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <iostream>
#include <memory>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "amounts/payroll_library.h"
#include "amounts/run_context.h"
#include "amounts/run_settings_hold.h"
#include "bankfile/bank_file.h"
#include "bankfile/intake_check.h"
#include "common/run_mode.h"
#include "data/table_module.h"
#include "payroll/testing.h"
#include "platform/paths.h"
#include "settings/settings_file.h"
#include "tools/demo_installation/demo_installation.h"

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

double MsSince(Clock::time_point start) {
  return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

struct Options {
  uint32_t employees = 100000;
  int repeat = 3;
  std::vector<common::RunMode> modes{common::RunMode::kReestrBank, common::RunMode::kOpenBank};
  std::optional<fs::path> dir;
};

std::optional<Options> ParseOptions(int argc, char* argv[]) {
  Options options;
  for (int i = 1; i < argc; ++i) {
    const std::string arg = argv[i];
    if (i + 1 >= argc) return std::nullopt;
    const std::string value = argv[++i];
    if (arg == "--employees") {
      options.employees = static_cast<uint32_t>(std::stoul(value));
    } else if (arg == "--repeat") {
      options.repeat = std::max(1, std::stoi(value));
    } else if (arg == "--dir") {
      options.dir = fs::absolute(value);
    } else if (arg == "--modes") {
      options.modes.clear();
      std::stringstream in(value);
      for (std::string part; std::getline(in, part, ',');) {
        const std::optional<common::RunMode> mode = common::RunModeOfKeyword(part);
        if (!mode) return std::nullopt;
        options.modes.push_back(*mode);
      }
    } else {
      return std::nullopt;
    }
  }
  return options;
}

struct StepFigures {
  double writeMs = 1e300;  // the file written, without the intake check
  double checkMs = 1e300;  // the intake check alone
  double bothMs = 1e300;
  size_t findings = 0;
  uintmax_t bytes = 0;
};

// One exchange-file step of a run on the installation, as the run driver makes it once the form
// is done: the run's tables open, the employees of the stored list, the settings held.
void MeasureStep(const std::string& programDir, common::RunMode mode,
                 amounts::PayrollLibrary& library, StepFigures& best) {
  settings::SettingsFile iniMyOrg = settings::MyOrgSettings(programDir);
  settings::SettingsFile iniGlobal = settings::GlobalSettings(programDir);
  const std::string reportYear =
      std::to_string(iniGlobal.Read(settings::kReportYearOffset) + 1998).substr(0, 4);
  data::TDModSpis tables(programDir, iniMyOrg, reportYear);
  settings::SettingsFile iniFirm(settings::File::kCompany,
                                 programDir + tables.Folders().firmDir +
                                     std::string(settings::FileNameOf(settings::File::kCompany)),
                                 {programDir, reportYear});
  amounts::RunContext context{tables, library, iniFirm, programDir, reportYear};

  library.MorvaDataModCreat();
  for (data::CatalogTable* table : {&tables.ApTSpis(), &tables.ApTExtSpis(), &tables.ApTFirma(),
                                    &tables.ApTShop(), &tables.ApTSprYder(), &tables.ApTAnk()})
    table->Open();
  xbase::Table& spis = tables.ApTSpis().Table();
  library.SpisGoTo(static_cast<int>(spis.RecNo()));
  {
    const amounts::RunSettingsHold held(library);
    spis.SetFilter(iniFirm.Read(settings::kListFilter));
    const Clock::time_point start = Clock::now();
    const std::optional<std::string> name = bankfile::WriteExchangeFile(
        context, mode, [](const std::string& text) { std::cerr << text << "\n"; });
    const double writeMs = MsSince(start);
    if (!name) throw std::runtime_error("no exchange file");
    const fs::path file = platform::ToNativePath(*name);
    const Clock::time_point checkStart = Clock::now();
    const bankfile::CheckResult check = bankfile::CheckExchangeFile(file, {});
    const double checkMs = MsSince(checkStart);
    best.writeMs = std::min(best.writeMs, writeMs);
    best.checkMs = std::min(best.checkMs, checkMs);
    best.bothMs = std::min(best.bothMs, writeMs + checkMs);
    best.findings = check.findings.size();
    best.bytes = fs::file_size(file);
    fs::remove(file);
  }
  library.MorvaDataModDestroy();
}

}  // namespace

int main(int argc, char* argv[]) {
  const std::optional<Options> options = ParseOptions(argc, argv);
  if (!options) {
    std::cerr << "exchange-bench [--employees 100000] [--repeat 3] "
                 "[--modes REESTR_BANK,OPEN_BANK] [--dir FOLDER]\n";
    return 2;
  }
  try {
    const bool temporary = !options->dir;
    const fs::path root = options->dir.value_or(fs::temp_directory_path() / "exchange-bench") / "";
    if (temporary || !fs::exists(root / "MYORG.INI")) {
      tools::DemoOptions demo;
      demo.employees = options->employees;
      const Clock::time_point generated = Clock::now();
      tools::WriteDemoInstallation(root.string(), demo);
      std::printf("installation of %u employees written in %.0f ms\n", demo.employees,
                  MsSince(generated));
    }
    const std::string programDir = root.string();
    // The library is the one linked with this program, serving the installation's folder.
    payroll::SetProgramDirForTesting(programDir);
    const std::unique_ptr<amounts::PayrollLibrary> library = amounts::LoadPayrollLibrary("");
    std::printf("%-12s %12s %12s %12s %10s %9s\n", "mode", "file ms", "check ms", "both ms",
                "file MB", "findings");
    for (common::RunMode mode : options->modes) {
      StepFigures best;
      for (int i = 0; i < options->repeat; ++i) MeasureStep(programDir, mode, *library, best);
      std::printf("%-12s %12.0f %12.0f %12.0f %10.1f %9zu\n",
                  std::string(common::RunModeKeyword(mode)).c_str(), best.writeMs, best.checkMs,
                  best.bothMs, static_cast<double>(best.bytes) / (1 << 20), best.findings);
      std::fflush(stdout);
    }
    if (temporary) fs::remove_all(root);
  } catch (const std::exception& error) {
    std::cerr << error.what() << "\n";
    return 1;
  }
  return 0;
}
