// The per-employee step of the printed forms: as the employee link moves to each employee it sets
// the report variables that describe the row about to be laid out (amount, account, card, writ
// deduction, name, addresses).
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <unordered_map>

#include "amounts/employee_amounts.h"
#include "amounts/run_context.h"
#include "report_engine/data_link.h"
#include "report_engine/variable_store.h"

namespace reports {

// The registration address in one line, as the exchange file composes it.
using PassportAddressLine = std::function<std::string()>;

class EmployeeVariables {
 public:
  // `firstArgument`: the program's first command-line argument; "OPEN_BANK" adds the addresses.
  EmployeeVariables(amounts::RunContext& context, std::string firstArgument,
                    report::VariableStore& store, PassportAddressLine passportAddressLine);

  // Sets the variables for the employee on which SPIS.DBF stands.
  void FillEmployeeVariables();
  // Runs FillEmployeeVariables after every move of the link to an employee.
  void Attach(report::DataLink& link);
  // While on, an employee met again in the same preparation (the second pass of a two-pass form)
  // gets the values of the first visit instead of asking the payroll library and the card tables
  // once more; turning it off forgets them. The tables do not change while a form is prepared.
  void RememberEmployees(bool on);

 private:
  void OnMove();
  common::Money PeriodAmount(int month, report::VariableStore& row);
  void SetCardVariables(report::VariableStore& row);
  void SetWritVariables(common::Money deduction, report::VariableStore& row);
  void SetAddressVariables(report::VariableStore& row);

  amounts::RunContext& context_;
  std::string firstArgument_;
  report::VariableStore& store_;
  PassportAddressLine passportAddressLine_;
  amounts::EmployeeAmounts amounts_;
  bool remembering_ = false;
  // The values of each employee met, packed (VariableStore::Packed), by SPIS record number.
  std::unordered_map<uint32_t, std::string> remembered_;
};

}  // namespace reports
