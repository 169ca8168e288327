// bank-check: the bank's intake check as a command for support staff, on exchange files made by
// this module or any other program of the salary card project.
#pragma once

#include <ostream>
#include <string>
#include <vector>

namespace tools {

enum BankCheckExit {
  kNoFindings = 0,
  kFindings = 1,
  kBankCheckBadCommandLine = 2,
  kUnreadable = 3
};

// FILE.XML... [--bik BIK], or --help. For each file, its name and the count of findings, then one
// finding a line; exit 3 when some file cannot be read as a document, otherwise 1 when some file
// has findings.
int RunBankCheck(const std::vector<std::string>& args, std::ostream& out, std::ostream& err);

}  // namespace tools
