// The input/output error of the operating-system layer: a refused write, an unreadable file,
// a missing folder. The message names the file.
#pragma once

#include <stdexcept>
#include <string>

namespace platform {

class IoError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

}  // namespace platform
