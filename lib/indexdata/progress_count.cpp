/*
 * Overwrites a running count in place and lets a loop notice a key without waiting for one.
 */
#include "indexdata/progress_count.h"

#include "console/formatted_output.h"
#include "console/key_reader.h"
#include "indexdata/colours.h"

namespace veldor {

void show_progress_count(std::int64_t count) { cprintf("%n\r %ld ", colour_information, count); }

int poll_key()
{
    if (!key_waiting())
        return 0;
    get_key(0, 0);
    return 1;
}

}  // namespace veldor
