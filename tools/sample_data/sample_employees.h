// Generated employees in the SPIS.DBF layout: the sample table of the table tool's demonstration
// and the benchmark's large tables.
#pragma once

#include <cstdint>
#include <filesystem>

namespace tools {

// Writes SPIS.DBF with `count` employees: departments "1".."20" (every fifth in "12"), surnames
// drawn from a fixed list, UNIC the record number. Every 50th record is marked deleted.
void WriteSampleSpis(const std::filesystem::path& path, uint32_t count);

}  // namespace tools
