/*
 * The variable is read at every call; when it is unset or empty, nothing is refused.
 */
#include "platform/fault_seam.h"

#include <cstdlib>
#include <string_view>

namespace platform {

bool WriteRefused(const std::filesystem::path& target) {
  const char* refused = std::getenv(kRefuseWriteVariable);
  return refused != nullptr && *refused != '\0' && target.filename() == refused;
}

}  // namespace platform
