#pragma once
// Writing the index's entries into an export file, batch by batch in record order.

#include "export/export_line.h"

#include "platform/files.h"

#include <cstdint>

namespace veldor {

// Writes the entries of batches 1 to 10 (the queries and keyword records of batch 11 stay out,
// and so do the markers of deleted or moved entries) into `file` and commits it, so that the
// export file takes its name only when it is whole. The number of lines written, or -1 when
// the user interrupted or a write failed (error -16 is then shown). A batch that cannot be
// opened or read ends the program with 1.
std::int32_t export_index(const ExportSettings& settings, plat::fs::Replacement& file);

}  // namespace veldor
