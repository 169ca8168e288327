// The salary crediting document for the bank: header, one block per credited employee and trailer,
// each returned as UTF-8 lines ended by CR LF (the file procedure converts them to windows-1251).
#pragma once

#include <string>

#include "amounts/employee_amounts.h"
#include "amounts/run_context.h"
#include "platform/profile_file.h"

namespace bankfile {

// The XML declaration, the root start tag with namespaces, company, contract, register and a new
// document identifier, and the start tag of the body "ЗачислениеЗарплаты".
std::string CreditHeader(amounts::RunContext& context);

// The block of the employee on which SPIS.DBF stands, numbered `written` + 1: name, bank office,
// card account, the amount and, when positive, the sum withheld under writs of execution. Asks
// `employeeAmounts` for that sum, so the employee's amount must have been asked just before.
std::string CreditEmployee(amounts::RunContext& context, amounts::EmployeeAmounts& employeeAmounts,
                           int written, common::Money amount);

// The end of the body, the kind of crediting and of income, and the control sums.
std::string CreditTrailer(const settings::SettingsFile& iniFirm, int count, common::Money total);

}  // namespace bankfile
