// The notice that the file for the bank was created: a message box that offers to open its
// folder, or one line on standard output where no window could be answered.
#pragma once

#include <string>

namespace payroll {

// path: the full name of the file, as the program writes it.
void AnnounceBankFile(const std::string& path);

}  // namespace payroll
