// The one kind of failure the report engine raises: a faulty template or expression, an unknown
// name, a damaged prepared-report file, a file that cannot be written.
#pragma once

#include <stdexcept>
#include <string>

namespace report {

class ReportError : public std::runtime_error {
 public:
  explicit ReportError(const std::string& message) : std::runtime_error(message) {}
};

}  // namespace report
