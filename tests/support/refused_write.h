// The platform's fault seam from a test: while a RefusedWrite lives, every new version of a file
// of that name is refused as by a full disk, in this process and in the programs it starts.
#pragma once

#include <cstdlib>
#include <string>

#include "platform/fault_seam.h"

namespace testsupport {

class RefusedWrite {
 public:
  explicit RefusedWrite(const std::string& fileName) {
    ::setenv(platform::kRefuseWriteVariable, fileName.c_str(), 1);
  }
  ~RefusedWrite() { ::unsetenv(platform::kRefuseWriteVariable); }
  RefusedWrite(const RefusedWrite&) = delete;
  RefusedWrite& operator=(const RefusedWrite&) = delete;
};

}  // namespace testsupport
