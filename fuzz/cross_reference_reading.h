#pragma once
// What a reading of an entry the checks let through finds beside its cross-reference: no page
// references before it that the reading takes as heading text (one number the heading ends in
// aside, "Route 66 ^see^ Zulu"), and no page reference read after its targets but where the
// placement "To beginning" writes them, after a comma; a number ending the last target is
// never read as a page.

#include "fuzz_support.h"
#include "indexdata/batch_file.h"
#include "indexdata/entry_batches.h"
#include "indexdata/entry_structure.h"
#include "indexdata/see_references.h"
#include "sortmerge/merge_settings.h"

#include <string_view>

namespace veldor::fuzz {

inline void expect_cross_reference_read_as_typed(std::string_view entry)
{
    if (entry_batch(entry) == final_batch)
        return;
    std::ptrdiff_t see_start = NO_POSITION;
    std::ptrdiff_t last_comma = NO_POSITION;
    int error = 0;
    find_see_reference(entry, see_start, last_comma, error);
    if (see_start == NO_POSITION)
        return;
    const std::ptrdiff_t read = page_part_as_read(entry);
    if (read != NO_POSITION && read < see_start)
        return;
    if (read != NO_POSITION)
        expect(SEE_TYPE == 1 && last_comma > see_start);
    const std::string_view heading =
        before_see_also(entry.substr(0, static_cast<std::size_t>(see_start)));
    std::ptrdiff_t heading_comma = NO_POSITION;
    const std::ptrdiff_t pages = find_page_refs(heading, heading_comma, error);
    if (pages != NO_POSITION)
        expect(heading_comma == NO_POSITION &&
               find_outside_braces(heading.substr(static_cast<std::size_t>(pages)), ',') ==
                   NO_POSITION);
}

}  // namespace veldor::fuzz
