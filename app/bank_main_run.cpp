#include "app/bank_main_run.h"

#include <array>

#include "reports/report_module.h"

namespace app {
namespace {

using TableOf = data::CatalogTable& (data::TDModSpis::*)();

// The tables a run keeps open, in the order they are opened and closed.
constexpr std::array<TableOf, 6> kRunTables{
    &data::TDModSpis::ApTSpis, &data::TDModSpis::ApTExtSpis, &data::TDModSpis::ApTFirma,
    &data::TDModSpis::ApTShop, &data::TDModSpis::ApTSprYder, &data::TDModSpis::ApTAnk,
};

void PositionEmployee(xbase::Table& spis, int recNo) {
  if (recNo == 0) return;
  spis.GoTo(recNo > 0 ? static_cast<uint32_t>(recNo) : 0);  // outside the table: end of file
}

// The modules around the driver: the bank module first, as the report module names it; both
// released in that order however the driver is left.
void RunDriverWithModules(RunContext& run, common::RunMode runMode) {
  struct Modules {
    std::unique_ptr<TDModBank> bank;
    std::unique_ptr<reports::TDModRep> rep;
    ~Modules() {
      bank.reset();
      rep.reset();
    }
  } modules;
  modules.bank =
      std::make_unique<TDModBank>(run.globals, *run.dModSpis, run.library, run.ui, run.runLock);
  modules.rep = std::make_unique<reports::TDModRep>();
  modules.bank->SetReportModule(modules.rep.get());
  modules.bank->PrepareBank(runMode);
}

void RunWithLibrary(int recNo, common::RunMode runMode, RunContext& run) {
  run.dModSpis = std::make_unique<data::TDModSpis>(run.globals.ProgramDir, run.globals.IniMyOrg,
                                                   run.globals.ReportYear);
  data::TDModSpis& tables = *run.dModSpis;
  run.globals.FirmDir = tables.Folders().firmDir;
  run.globals.YearWorkDir = tables.Folders().yearWorkDir;

  for (TableOf table : kRunTables) (tables.*table)().Open();
  xbase::Table& spis = tables.ApTSpis().Table();
  PositionEmployee(spis, recNo);
  run.library.SpisGoTo(static_cast<int>(spis.RecNo()));

  RunDriverWithModules(run, runMode);
  for (TableOf table : kRunTables) (tables.*table)().Close();
}

}  // namespace

void BankMainRun(int recNo, common::RunMode runMode, RunContext& run) {
  run.library.MorvaDataModCreat();
  try {
    RunWithLibrary(recNo, runMode, run);
  } catch (...) {
    try {
      run.library.MorvaDataModDestroy();
    } catch (...) {
      // The error that ended the run is the one to report.
    }
    throw;
  }
  run.library.MorvaDataModDestroy();
}

}  // namespace app
