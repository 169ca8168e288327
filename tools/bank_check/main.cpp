/*
 * Passes the arguments after the program name to RunBankCheck and returns its exit code.
 */
#include <iostream>

#include "tools/bank_check/bank_check.h"

int main(int argc, char** argv) {
  return tools::RunBankCheck({argv + 1, argv + argc}, std::cout, std::cerr);
}
