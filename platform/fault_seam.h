// The one seam of the fault tests, which run the programs as processes on copies of an
// installation: when the environment variable BANK_REFUSE_WRITE holds a file name (without its
// folder, compared whole), every new version of a file of that name is refused when it would take
// the name, as a full disk refuses it (errno ENOSPC). Without the variable nothing changes.
#pragma once

#include <filesystem>

namespace platform {

inline constexpr const char* kRefuseWriteVariable = "BANK_REFUSE_WRITE";

// Whether the new version of `target` is to be refused.
bool WriteRefused(const std::filesystem::path& target);

}  // namespace platform
