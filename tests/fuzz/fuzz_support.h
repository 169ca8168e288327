// What the fuzz targets of the file readers share: the libFuzzer entry point that each defines, a
// scratch folder for readers that open files by name, and the small table the index and
// expression targets read.
#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size);

namespace fuzz {

// A file of that name in this process's folder under /tmp (made on first use, reused by every
// input, removed when the process ends).
std::filesystem::path ScratchPath(std::string_view name);
// Gives that scratch file exactly these bytes and returns its path.
std::filesystem::path WriteScratchFile(std::string_view name, std::string_view bytes);

inline std::string_view AsBytes(const uint8_t* data, size_t size) {
  return {reinterpret_cast<const char*>(data), size};
}

// Writes the sample table: every field type, blank, deleted and Cyrillic values, and enough records
// for a character index of more than one page.
void WriteSampleTable(const std::filesystem::path& path);
// The sample table in the scratch folder, written on first use.
const std::filesystem::path& SampleTablePath();

// Stops the process with a message when a reader breaks its own promise (a finding, like a crash).
void Require(bool holds, std::string_view what);

}  // namespace fuzz
