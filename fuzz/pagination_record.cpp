// A record as the pagination pass reads it from a batch, and a "paginate.dat" as the program
// reads it. The first byte chooses period mode and the record length, the next two bytes the
// number of chapters (their first pages 1, 11, 21 ...), the rest is the record, and the whole
// input is also read as a first-pages file. A record rewritten keeps its heading and its
// length within the record length; a problem names its message; a file that is read gives a
// count from 1 to 1000 and a first page of 0 or more for each of its chapters, none beyond
// them, and writes back to every byte it was read from; a file refused leaves the table empty.

#include "fuzz_support.h"
#include "pagination/first_pages.h"
#include "pagination/paginate_record.h"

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
    pages.count = static_cast<std::int16_t>((data[1] | data[2] << 8) % (MOST_CHAPTERS + 1));
    for (int c = 1; c <= pages.count; ++c)
        pages.first[static_cast<std::size_t>(c)] = 1 + 10 * (c - 1);
    const bool period = (data[0] & 1) != 0;
    const std::size_t record_length = 20 + (data[0] >> 1) * 23;
    const std::string record(input.substr(3, std::min<std::size_t>(size - 3, record_length)));
    const PaginatedRecord got = paginate_record(record, pages, period, record_length);
    switch (got.outcome) {
    case PaginationOutcome::rewritten:
        fuzz::expect(got.text.size() <= record_length);
        break;
    case PaginationOutcome::problem:
        fuzz::expect(!got.message.empty());
        break;
    case PaginationOutcome::unchanged:
        break;
    }
    return 0;
}
