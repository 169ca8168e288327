/*
 * Hands the arguments after the program name to RunDbfTool with the standard streams and returns
 * its exit code.
 */
#include <iostream>

#include "tools/dbf_tool/dbf_tool.h"

int main(int argc, char** argv) {
  std::vector<std::string> args(argv + 1, argv + argc);
  return tools::RunDbfTool(args, std::cout, std::cerr);
}
