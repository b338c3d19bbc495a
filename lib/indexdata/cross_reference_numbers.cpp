#include "indexdata/cross_reference_numbers.h"

#include "indexdata/batch_file.h"
#include "indexdata/entry_batches.h"
#include "indexdata/entry_structure.h"
#include "indexdata/index_definition.h"
#include "indexdata/message_codes.h"
#include "indexdata/see_references.h"
#include "sortmerge/merge_settings.h"

namespace veldor {

namespace {

// SEE_TYPE's placement that writes page references after the targets, after a comma.
constexpr std::int16_t PAGES_AFTER_TARGETS = 1;

// Whether the page-reference part that find_page_refs found at `pages` of `heading` (with
// `last_comma`) is one number the heading ends in: no comma before it and none in it.
bool is_number_of_the_heading(std::string_view heading, std::ptrdiff_t pages,
                              std::ptrdiff_t last_comma)
{
    return last_comma == NO_POSITION &&
           find_outside_braces(heading.substr(static_cast<std::size_t>(pages)), ',') ==
               NO_POSITION;
}

}  // namespace

int check_cross_reference_numbers(std::string_view entry)
{
    // Queries and keyword records are notes the merge never reads.
    if (HTML_INDEX != 0 || entry_batch(entry) == final_batch)
        return 0;
    const SeeFound found = find_keeping_kind(entry);
    const std::ptrdiff_t see_start = found.see_start;
    if (see_start == NO_POSITION)
        return 0;

    const std::ptrdiff_t read = page_part_as_read(entry);
    if (read == NO_POSITION || read > see_start) {
        const std::string_view heading =
            before_see_also(entry.substr(0, static_cast<std::size_t>(see_start)));
        std::ptrdiff_t heading_comma = NO_POSITION;
        int error = 0;
        const std::ptrdiff_t pages = find_page_refs(heading, heading_comma, error);
        if (pages != NO_POSITION && !is_number_of_the_heading(heading, pages, heading_comma))
            return MSG_PAGES_BEFORE_XREF;
    }
    if (found.refs == NO_POSITION || found.refs < see_start)
        return 0;
    if (found.last_comma < see_start)
        return MSG_XREF_ENDS_IN_NUMBER;
    return SEE_TYPE == PAGES_AFTER_TARGETS ? 0 : MSG_PAGES_AFTER_XREF;
}

}  // namespace veldor
