/*
 * Walks the entries of a range of batches and passes them to a visitor's callbacks, and adds
 * counts without overflow. A stop by the user ends the whole walk at once, without the end
 * callback for the current batch.
 */
#include "statistics/batch_walk.h"

#include "state/util_batches.h"

#include "console/screen.h"
#include "indexdata/entry_batches.h"
#include "indexdata/utility_routines.h"

#include <limits>

namespace veldor {

namespace {

// False when the user stopped.
bool walk_batch(int batch, const BatchVisitor& visitor)
{
    UtilBatch opened = open_util_batch(batch);
    const std::int32_t count = opened.record_count;
    // Record 0 is the header, so a count of 10 means records 1 to 9. The 9 reported here include
    // marker records, which the loop skips.
    if (visitor.start)
        visitor.start(batch, count - 1);
    std::string text;
    for (std::int32_t record = 1; record < count; ++record) {
        if (interrupt_confirmed(screen_rows - 2, "Interrupt (Y or N)? "))
            return false;
        read_record_at(opened.file, opened.name, record, text);
        if (!is_marker_record(text))
            visitor.record(batch, record, text);
    }
    opened.file.close();
    if (visitor.end)
        visitor.end(batch);
    return true;
}

}  // namespace

bool walk_batches(int first, int last, const BatchVisitor& visitor)
{
    for (int batch = first; batch <= last; ++batch)
        if (!walk_batch(batch, visitor))
            return false;
    return true;
}

void add_saturating(std::int64_t& counter, std::int64_t n)
{
    // Compares with the maximum less n, because adding first could already overflow.
    counter = counter > std::numeric_limits<std::int64_t>::max() - n
                  ? std::numeric_limits<std::int64_t>::max()
                  : counter + n;
}

std::int64_t pages_from_to(std::int64_t first, std::int64_t last)
{
    // From 3 to 7 the difference is 4 and the result 5; from 0 to the largest value the result
    // stays at the largest value.
    std::int64_t pages = last - first;
    add_saturating(pages, 1);
    return pages;
}

}  // namespace veldor
