// A record as the pagination pass reads it from a batch, and a "paginate.dat" as the program
// reads it. The first byte chooses period mode and the record length, the next two bytes the
// number of chapters (their first pages 1, 11, 21 ...; the low ten bits) and how the merge
// reads entries (the placement of a see also, re-merging, roman numerals as pages: the high
// six), the rest is the record, and the whole input is also read as a first-pages file. A
// record is read as the merge reads it: rewritten, it keeps its heading, its cross-reference
// and everything around its page references, reads (where it could be stored as it stands)
// with the same heading and cross-reference, and keeps within the record length; a record that
// keeps chapter|page numbers says why, and one that does not keeps none. A problem names its message. A file that is read gives a
// count from 1 to 1000 and a first page of 0 or more for each of its chapters, none beyond
// them, and writes back to every byte it was read from; a file refused leaves the table empty.

#include "fuzz_support.h"
#include "indexdata/entry_page_merge.h"
#include "indexdata/index_definition.h"
#include "indexdata/see_references.h"
#include "pagination/first_pages.h"
#include "pagination/paginate_record.h"
#include "sortmerge/merge_settings.h"

#include <algorithm>
#include <cstdint>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    using namespace veldor;
    const std::string_view input(reinterpret_cast<const char*>(data), size);
    FirstPages read;
    if (parse_first_pages(input, read)) {
        fuzz::expect(read.count >= 1 && read.count <= MOST_CHAPTERS);
        for (int c = 1; c <= MOST_CHAPTERS; ++c) {
            const std::int64_t first = read.first[static_cast<std::size_t>(c)];
            fuzz::expect(c <= read.count ? first >= 0 : first == 0);
        }
        fuzz::expect(read.first[0] == 0);
        fuzz::expect(first_pages_bytes(read) == input);
    } else {
        fuzz::expect(read.count == 0 && read.first == FirstPages{}.first);
    }
    if (size < 3)
        return 0;
    FirstPages pages;
    pages.count = static_cast<std::int16_t>((data[1] | (data[2] & 3) << 8) % (MOST_CHAPTERS + 1));
    SEE_TYPE = static_cast<std::int16_t>((data[2] >> 2) % 3);
    RE_MERGE = static_cast<std::int16_t>((data[2] >> 4) & 1);
    NO_ROMAN = static_cast<std::int16_t>((data[2] >> 5) & 1 ? 0 : 1);
    for (int c = 1; c <= pages.count; ++c)
        pages.first[static_cast<std::size_t>(c)] = 1 + 10 * (c - 1);
    const bool period = (data[0] & 1) != 0;
    const std::size_t record_length = 20 + (data[0] >> 1) * 23;
    // The pass reads a record's text up to its first NUL.
    std::string record(input.substr(3, std::min<std::size_t>(size - 3, record_length)));
    record.resize(std::min(record.find('\0'), record.size()));
    const PaginatedRecord got = paginate_record(record, pages, period, record_length);
    const std::string& result = got.outcome == PaginationOutcome::rewritten ? got.text : record;
    switch (got.outcome) {
    case PaginationOutcome::rewritten: {
        fuzz::expect(got.text.size() <= record_length);
        // Only the page references as the merge reads them change.
        const PagePartAsRead part = page_part_span_as_read(record);
        fuzz::expect(part.start != NO_POSITION);
        const auto start = static_cast<std::size_t>(part.start);
        const std::size_t after = record.size() - part.end;
        fuzz::expect(got.text.size() >= start + after &&
                     got.text.compare(0, start, record, 0, start) == 0 &&
                     got.text.compare(got.text.size() - after, after, record, part.end) == 0);
        // A record that could be stored as it stands reads with the same heading and
        // cross-reference once paginated (unless the reading takes one text for both, a
        // see-also text that reads as page references).
        if (!fuzz::stored_as_it_stands(record))
            break;
        const EntryParts before = split_entry_parts(record);
        const EntryParts paginated = split_entry_parts(got.text);
        fuzz::expect(paginated.heading == before.heading);
        const std::size_t see_at = before.cross_reference_at;
        if (see_at == std::string::npos || see_at + before.cross_reference.size() <= start ||
            see_at >= part.end)
            fuzz::expect(paginated.cross_reference == before.cross_reference);
        break;
    }
    case PaginationOutcome::problem:
        fuzz::expect(!got.message.empty());
        break;
    case PaginationOutcome::unchanged:
        break;
    }
    // Chapter numbers are all paginated, or the record says why it keeps some.
    if (got.outcome != PaginationOutcome::problem && got.message.empty())
        for (std::size_t bar = result.find('|'); bar != std::string::npos;
             bar = result.find('|', bar + 1))
            fuzz::expect(bar == 0 || result[bar - 1] < '0' || result[bar - 1] > '9');
    return 0;
}
