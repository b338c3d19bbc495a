#pragma once
// Pagination of one record: every "chapter|page" reference of its page-reference part becomes
// the book page (first page of the chapter + page - 1), ranges with it ("2|5-8" gives "24-27";
// an end of fewer digits replaces the last digits of the start, as "126-9"), markup between
// the bar and the digits kept. In period mode a full stop outside braces stands for the bar,
// unless the part already holds a bar. The page-reference part is the one the merge reads
// (page_part_span_as_read): before a see-also reference written after it too. The heading, and
// a cross-reference before or after the part, are never touched.

#include "pagination/first_pages.h"

#include <cstddef>
#include <string>
#include <string_view>

namespace veldor {

enum class PaginationOutcome {
    unchanged,   // no bar in its page-reference part, or no such part
    rewritten,   // `text` is the new record text
    problem,     // the record stays as it is; `shown` and `message` say why
};

struct PaginatedRecord {
    PaginationOutcome outcome = PaginationOutcome::unchanged;
    std::string text;
    // For a problem: the part of the reference shown above the message (empty for none).
    std::string shown;
    // Why the record keeps chapter|page numbers: for a problem, and for a record unchanged or
    // rewritten that holds some where no page references are read (empty when it keeps none).
    std::string_view message;
};

inline constexpr std::string_view NO_FIRST_PAGE_MESSAGE =
    "No first page given for this chapter, can't paginate";
inline constexpr std::string_view TOO_LONG_MESSAGE = "Paginated entry exceeds record length";
inline constexpr std::string_view PAGE_OVERFLOW_MESSAGE = "Paginated page number too large";
// A bar with no page number after it in its reference (markup and annotations aside).
inline constexpr std::string_view NO_PAGE_MESSAGE = "No page number after the chapter, can't paginate";
// Chapter digits and a bar in the heading, before a see, or in a cross-reference's targets:
// no page references are read there, so they are not paginated.
inline constexpr std::string_view OUTSIDE_PAGES_MESSAGE =
    "Chapter|page numbers outside the page references, not paginated";
// In period mode a page-reference part that holds a bar is left as it is.
inline constexpr std::string_view BAR_IN_PERIOD_MODE_MESSAGE =
    "A bar (|) in period mode, not paginated";

// The record `record` paginated with `pages`; a new text longer than `record_length` is a
// problem. A bar without chapter digits before it, a chapter beyond the count, a bar without
// a page number after it, and a page that would pass the 64-bit range are problems too. Chapter digits and a bar outside the
// page-reference part are named (OUTSIDE_PAGES_MESSAGE) and left as they are.
PaginatedRecord paginate_record(std::string_view record, const FirstPages& pages,
                                bool period_mode, std::size_t record_length);

}  // namespace veldor
