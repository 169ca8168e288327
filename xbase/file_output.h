// Writing a whole file so that it is either fully there or not changed at all.
#pragma once

#include <filesystem>
#include <string_view>

namespace xbase {

// Writes `bytes` under a temporary name in the file's folder and renames it over `path`, so that a
// full disk or a refused write never leaves a truncated file. Raises Error naming the file.
void ReplaceFileContents(const std::filesystem::path& path, std::string_view bytes);

}  // namespace xbase
