// The one error type of the xBase engine: its message names the file (and the expression, where
// one is involved) so that support staff can tell which of the payroll system's files is at fault.
#pragma once

#include <stdexcept>
#include <string>

namespace xbase {

class Error : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

}  // namespace xbase
