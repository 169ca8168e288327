// Employees written in the test, laid out on the built-in forms: a data link over the rows whose
// moves set the per-employee variables as the program's per-employee step does, and look-ups on
// the prepared pages.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "report_engine/data_link.h"
#include "reports/header_variables.h"
#include "reports/report_module.h"
#include "support/money.h"

namespace formstest {

struct Employee {
  std::string surname, name, patron;
  common::Money inHand;  // not above zero: the register hides the row
  common::Money deduction;
  std::string account = "40817810000000000001";
  std::string passport;
};

using testsupport::Roubles;

inline std::string Field(const char* name) {
  return std::string("DModSpis.ApTSpis.\"") + name + "\"";
}

class EmployeeLink : public report::DataLink {
 public:
  EmployeeLink(std::vector<Employee> employees, report::VariableStore& store)
      : employees_(std::move(employees)) {
    AddMoveHook([this, &store] {
      const Employee& e = employees_[current_];
      store.SetBoolean("bViewMan", e.inHand > common::Money());
      store.SetMoney("InHand", std::max(e.inHand, common::Money()));
      store.SetMoney("YdIspList", e.deduction);
      store.SetText("KodVidDoxIspList", "1");
      store.SetText("SCH_MAN", e.account);
    });
  }
  void First() override { current_ = 0; }
  void Next() override { ++current_; }
  bool Eof() const override { return current_ >= employees_.size(); }
  std::optional<report::Value> FieldValue(const std::string& name) const override {
    const Employee& e = employees_[current_];
    if (name == Field("SURNAME")) return report::Value::Text(e.surname);
    if (name == Field("NAME")) return report::Value::Text(e.name);
    if (name == Field("PATRON")) return report::Value::Text(e.patron);
    if (name == Field("PASP")) return report::Value::Text(e.passport);
    return std::nullopt;
  }

 private:
  std::vector<Employee> employees_;
  size_t current_ = 0;
};

inline std::optional<report::Value> Firm(const std::string& name) {
  if (name == "DModSpis.ApTFirma.\"NAME\"") return report::Value::Text("ООО \"Ромашка\"");
  if (name == "DModSpis.ApTFirma.\"INN\"") return report::Value::Text("7701234567");
  return std::nullopt;
}

// A numbered list of employees with the same amount.
inline std::vector<Employee> Staff(int count, double roubles) {
  std::vector<Employee> staff;
  for (int i = 1; i <= count; ++i) {
    Employee employee;
    employee.surname = "Сотрудник" + std::to_string(i);
    employee.name = "Иван";
    employee.patron = "Петрович";
    employee.inHand = Roubles(roubles);
    staff.push_back(employee);
  }
  return staff;
}

// The texts use a no-break space between digit groups; the tests write an ordinary one.
inline std::string Plain(std::string text) {
  for (size_t at; (at = text.find("\xC2\xA0")) != std::string::npos;) text.replace(at, 2, " ");
  return text;
}

inline const report::PreparedText* Find(const report::PreparedPage& page, const std::string& text) {
  for (const auto& placed : page.texts) {
    if (Plain(placed.text) == text) return &placed;
  }
  return nullptr;
}

inline const report::PreparedText* FindAt(const report::PreparedPage& page, double left,
                                          const std::string& text) {
  for (const auto& placed : page.texts) {
    if (std::abs(placed.rect.left - left) < 0.05 && Plain(placed.text) == text) return &placed;
  }
  return nullptr;
}

// The texts of a page whose box begins at the left edge, top to bottom.
inline std::vector<std::string> Column(const report::PreparedPage& page, double left) {
  std::vector<std::string> texts;
  for (const auto& placed : page.texts) {
    if (std::abs(placed.rect.left - left) < 0.05) texts.push_back(Plain(placed.text));
  }
  return texts;
}

inline bool HasLine(const report::PreparedPage& page, double x1, double y1, double x2, double y2) {
  for (const auto& line : page.lines) {
    if (std::abs(line.x1 - x1) < 0.05 && std::abs(line.y1 - y1) < 0.05 &&
        std::abs(line.x2 - x2) < 0.05 && std::abs(line.y2 - y2) < 0.05)
      return true;
  }
  return false;
}

// All four sides of the box are drawn.
inline bool HasBox(const report::PreparedPage& page, const report::RectMm& r) {
  const double right = r.left + r.width, bottom = r.top + r.height;
  return HasLine(page, r.left, r.top, right, r.top) &&
         HasLine(page, r.left, bottom, right, bottom) &&
         HasLine(page, r.left, r.top, r.left, bottom) && HasLine(page, right, r.top, right, bottom);
}

// The forms laid out with the header variables of a company without settings, as the program sets
// them before every preparation; tests set the ones they look at.
class FormsTest : public ::testing::Test {
 protected:
  FormsTest() {
    const settings::SettingsFile noSettings(settings::File::kCompany, "/nonexistent/MORVA.INI",
                                            {"/nonexistent/", "2008", "1"});
    reports::SetHeaderVariables(store_, {noSettings, "2008", 0, {"Сидорова", "Анна", "Б"}});
  }

  report::PreparedReport Prepare(reports::Form form, std::vector<Employee> employees) {
    report::Report& rep = module_.ReportOf(form);
    EmployeeLink link(std::move(employees), store_);
    rep.SetVariables(store_);
    rep.SetDataLink(&link);
    rep.AddFieldSource([this](const std::string& name) -> std::optional<report::Value> {
      if (!firmName_.empty() && name == "DModSpis.ApTFirma.\"NAME\"")
        return report::Value::Text(firmName_);
      return Firm(name);
    });
    report::PreparedReport prepared = rep.Prepare();
    rep.SetDataLink(nullptr);
    return prepared;
  }

  reports::TDModRep module_;
  report::VariableStore store_;
  std::string firmName_;  // FIRMA.DBF NAME; empty: the short name of Firm
};

}  // namespace formstest
