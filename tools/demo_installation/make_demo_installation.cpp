// Writes a demo payroll installation for the bank module:
// make-demo-installation DIR [--employees N] [--year YYYY] [--month M] [--seed S] [--edge-cases]
#include <iostream>

#include "tools/demo_installation/demo_installation.h"

int main(int argc, char** argv) {
  return tools::RunMakeDemoInstallation({argv + 1, argv + argc}, std::cout, std::cerr);
}
