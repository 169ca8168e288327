// Names of variables and functions are compared without regard to letter case, Cyrillic included.
#pragma once

#include <string>
#include <string_view>

namespace report {

// The name in upper case (full Unicode case mapping), the key under which names are compared.
std::string FoldCase(std::string_view name);

}  // namespace report
