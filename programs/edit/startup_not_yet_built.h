#pragma once
// Stand-ins for the parts of start-up that come with the table of authorities. They do
// nothing yet: start-up is no screen the user chose, so they stay silent rather than report
// an option that is not ready.

#include "platform/files.h"

namespace veldor {

// Generates the table of authorities from the index.
void generate_authority_table();
// Reads the table from the index's ".toa" file (open for binary reading; closed here): 0, or
// a message code.
int load_authority_table(plat::fs::Stream& stream);

}  // namespace veldor
