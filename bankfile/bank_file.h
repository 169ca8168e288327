// The exchange file for the bank: the run mode's document assembled from its header, one block per
// employee of the run and its trailer, placed in the bank folder and handed to the payroll library.
#pragma once

#include <functional>
#include <optional>
#include <string>

#include "amounts/employee_amounts.h"
#include "amounts/run_context.h"
#include "common/run_mode.h"

namespace bankfile {

// Tells the user that the file was not made; the program shows the text in its confirmation box
// captioned "Подтверждение" with one OK button.
using Notify = std::function<void(const std::string& text)>;

// The full program-side name of the exchange file: the bank folder of the settings (the program
// folder when absent or blank), "\", the bank office (its first 4 characters), the register number
// (3 characters filled with "0" on the left), the mode letter and ".XML".
std::string ExchangeFileName(const amounts::RunContext& context, common::RunMode mode);

// Writes the exchange file of the run mode, checks it as the bank will and hands its name with the
// check's findings to the payroll library, or tells the user "НЕ создан файл " and the name. The
// file is complete or absent: it takes its name only when fully written. The working files man.txt,
// tmp.txt and pdv.txt stay in the program folder until the next call. The employee table loses the
// run's filter.
void MakeBankFile(amounts::RunContext& context, common::RunMode mode, const Notify& notify);

// The two halves of MakeBankFile. WriteExchangeFile writes the file and gives its name, or tells
// the user and gives nothing when it could not take its place; HandOverExchangeFile checks the
// file as the bank will and hands it with the findings to the payroll library.
std::optional<std::string> WriteExchangeFile(amounts::RunContext& context, common::RunMode mode,
                                             const Notify& notify);
void HandOverExchangeFile(amounts::RunContext& context, const std::string& exchangeName);

// Appends one block per employee under the run's filter to the list file, in the table's order, and
// adds each written block's amount to `total` and 1 to `count`. Removes the filter afterwards.
void WriteEmployeeBlocks(amounts::RunContext& context, amounts::EmployeeAmounts& employeeAmounts,
                         const std::string& listFileName, common::RunMode mode,
                         common::Money& total, int& count);

}  // namespace bankfile
