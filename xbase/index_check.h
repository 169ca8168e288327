// An index file checked against its table before it is trusted: an index whose keys no longer
// match its records (the records reordered or replaced while the index stayed) would send a seek to
// another person's record and a walk past the wrong people.
#pragma once

#include <filesystem>
#include <memory>

#include "xbase/dbf_file.h"
#include "xbase/ntx_file.h"

namespace xbase {

// Raises Error naming the index file and its table, and saying that the index must be rebuilt,
// unless every key of the index is its key expression evaluated on the record it points to, the
// keys stand in the index's order, and an index of every record (no condition, not unique) points
// at each record once. A key expression that cannot be evaluated on the table is such an error too.
// A pair of file versions found to match is remembered for the process: the lookups of a run open
// the same unchanged files for every employee, and each pair is walked once.
// `tablePath`: the table's name as the caller spelled it, for the message.
void ConfirmIndexMatchesTable(const std::shared_ptr<const NtxIndex>& index,
                              const std::filesystem::path& indexPath, const DbfFile& table,
                              const std::filesystem::path& tablePath);

}  // namespace xbase
