// Whole-file reading and safe replacement of a file's contents: the new contents go to a temporary
// file beside the old one and take its name only when complete, so a full disk or a crash never
// leaves a half-written file behind.
#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace platform {

// The file's bytes; nothing when it cannot be opened or read (missing, a folder, no permission).
std::optional<std::string> ReadWholeFile(const std::filesystem::path& path);

// Gives the file exactly these bytes, creating it when missing. An existing file keeps its
// permissions and owner, and a symbolic link keeps pointing at the file it names. False when the
// file or its folder refuses the write (a read-only file, a missing folder, a full disk); the old
// contents are then untouched.
bool ReplaceFileContents(const std::filesystem::path& path, std::string_view bytes);

}  // namespace platform
