/*
 * Loading here reads nothing: the stream is closed and 0 returned.
 */
#include "startup_not_yet_built.h"

namespace veldor {

void generate_authority_table() {}

int load_authority_table(plat::fs::Stream& stream)
{
    stream.close();
    return 0;
}

}  // namespace veldor
