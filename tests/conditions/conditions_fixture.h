// A small installation with the tables the preparation dialog reads, open as a run leaves them,
// and a dialog model made on it the way the run makes it.
#pragma once

#include <gtest/gtest.h>

#include <ctime>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "conditions/ask_run_conditions.h"
#include "conditions/conditions_model.h"
#include "data/table_module.h"
#include "platform/codepage.h"
#include "platform/profile_file.h"
#include "settings/settings_file.h"
#include "support/fake_payroll_library.h"
#include "support/installation.h"

namespace conditionstest {

namespace fs = std::filesystem;

// Noon of 15 January 2020, local time: day number 43845.
inline std::chrono::system_clock::time_point StartOfRun() {
  std::tm noon{};
  noon.tm_year = 2020 - 1900;
  noon.tm_mon = 0;
  noon.tm_mday = 15;
  noon.tm_hour = 12;
  noon.tm_isdst = -1;
  return std::chrono::system_clock::from_time_t(std::mktime(&noon));
}
inline constexpr int kStartDay = 43845;

class ConditionsFixture : public ::testing::Test {
 protected:
  void SetUp() override {
    fs::remove(inst_.Company() / "MORVA.INI");  // no settings stored
    testsupport::WriteTable(
        inst_.Work() / "SPR_YDER.DBF", {{"KOD_YDER", 'C', 8}, {"NAME", 'C', 30}, {"VEDOM", 'C', 4}},
        {{{"KOD_YDER", std::string("НДФЛ")}, {"NAME", std::string("Налог")}},
         {{"KOD_YDER", std::string("АЛИМ")}, {"NAME", std::string("Алименты")}}});
  }
  void TearDown() override { fs::current_path(startFolder_); }

  // The run's tables open, SPIS.DBF on the employee of the run.
  void OpenTables(uint32_t employee = 1) {
    tables_.ApTSpis().Open();
    tables_.ApTShop().Open();
    tables_.ApTSprYder().Open();
    tables_.ApTBik().Open();
    tables_.ApTSpis()->GoTo(employee);
  }

  amounts::RunContext Sources() { return Sources(library_); }
  amounts::RunContext Sources(amounts::PayrollLibrary& library) {
    return {tables_, library, iniFirm_, inst_.ProgramDir(), "2008", StartOfRun(), {}};
  }

  // The model as the dialog has it when it is first shown: created, sections applied, activated.
  std::unique_ptr<conditions::ConditionsModel> Shown(
      common::RunMode runMode = common::RunMode::kReestrBank, uint32_t employee = 1) {
    OpenTables(employee);
    auto model = std::make_unique<conditions::ConditionsModel>(Sources());
    model->ApplySections(conditions::SectionsOfRunMode(runMode));
    model->Activate();
    return model;
  }

  void Store(const std::string& settings) { testsupport::WriteIni(CompanyIni(), settings); }
  fs::path CompanyIni() const { return inst_.Company() / "MORVA.INI"; }
  std::string CompanyIniText() const {
    return fs::exists(CompanyIni()) ? platform::Cp1251ToUtf8(testsupport::ReadFile(CompanyIni()))
                                    : std::string("<no file>");
  }
  std::string Stored(const char* section, const char* key) const {
    return platform::ProfileFile(iniFirm_.FileName()).ReadString(section, key, "<absent>");
  }

  // Confirms, keeping the notices.
  bool Confirm(conditions::ConditionsModel& model) {
    return model.Confirm([this](const std::string& text) { notices_.push_back(text); }) ==
           conditions::Confirmation::kConfirmed;
  }

  fs::path startFolder_ = fs::current_path();
  testsupport::Installation inst_;
  data::TDModSpis tables_{inst_.ProgramDir(), settings::MyOrgSettings(inst_.ProgramDir()), "2008"};
  testsupport::FakePayrollLibrary library_;
  settings::SettingsFile iniFirm_ =
      settings::CompanySettings(inst_.ProgramDir(), "FIRM1\\", "2008");
  std::vector<std::string> notices_;
};

}  // namespace conditionstest
