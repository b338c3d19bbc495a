/*
 * Counts the index's entries by length and shows the result as a table of equal bands. The record
 * length is read again first, because it sets the width of the bands; the walk then feeds each
 * entry's length to LengthBands, and the table is shown when the walk was not interrupted.
 */
#include "statistics/entry_lengths.h"

#include "statistics/batch_walk.h"
#include "state/definition_record_length.h"

#include "console/formatted_output.h"
#include "console/key_reader.h"
#include "console/screen.h"
#include "indexdata/batch_file.h"
#include "indexdata/colours.h"
#include "indexdata/index_definition.h"

#include <algorithm>
#include <string>

namespace veldor {

namespace {

// The columns go into the low byte of a cprintf position, the row into the high byte; a column
// alone therefore means row 0.
constexpr int TABLE_ROW = 2;
constexpr int ENTRIES_COLUMN = 16;
constexpr int PERCENT_COLUMN = 36;

void show_bands(const LengthBands& bands)
{
    clear_screen();
    cprintf("%h%nLength range", 0, colour_information);
    cprintf("%hNumber of entries", ENTRIES_COLUMN);
    cprintf("%hPercent of total (approximate)", PERCENT_COLUMN);
    for (int band = 0; band < LENGTH_BANDS; ++band) {
        const int row = TABLE_ROW + band;
        const std::int64_t count = bands.counts[static_cast<std::size_t>(band)];
        // An empty index gives 0 instead of a division by zero. The product is formed in 128 bits
        // because a count may be as large as 64 bits allow. Fractions are dropped, so 2 of 3
        // entries show as 66 and the column may add up to less than 100.
        const std::int64_t percent =
            bands.total == 0 ? 0
                             : static_cast<std::int64_t>(static_cast<__int128>(count) * 100 / bands.total);
        cprintf("%h%d-%d", row << 8, band * bands.width + 1, (band + 1) * bands.width);
        cprintf("%h%w", row << 8 | ENTRIES_COLUMN, count);
        cprintf("%h%w%%", row << 8 | PERCENT_COLUMN, percent);
    }
    cprintf("%h%nLength of longest entry: \x02%w\x01 characters\n"
            "Current maximum length:  \x02%d\x01 characters\n\n",
            (TABLE_ROW + LENGTH_BANDS + 1) << 8, colour_information, bands.longest, RECSIZE);
    cprintf("%nLength checking complete.  Press any key ==> ", colour_question);
    await_key();
}

}  // namespace

// The width is at least 1, since add divides by it.
LengthBands::LengthBands(int record_size) : width(std::max(1, record_size / LENGTH_BANDS)) {}

void LengthBands::add(std::size_t length)
{
    longest = std::max(longest, length);
    // With a width of 50, length 50 falls in band 0 and 51 in band 1. Length 0 is handled apart
    // because subtracting 1 from an unsigned zero would wrap round. Lengths beyond the last band,
    // such as those left over when the record size does not divide evenly, count in the last one.
    const std::size_t band =
        length == 0 ? 0
                    : std::min<std::size_t>((length - 1) / static_cast<std::size_t>(width),
                                            LENGTH_BANDS - 1);
    add_saturating(counts[band], 1);
    add_saturating(total, 1);
}

void check_entry_lengths()
{
    // Must come before the bands are made; show_bands prints the same value as the current
    // maximum.
    RECSIZE = definition_record_length();
    LengthBands bands(RECSIZE);
    clear_screen();
    cprintf("%h%nSearching index \x02%s\x01\nDescription: %s\nChecking length of entries\n", 0,
            colour_information, index_path, INDEX_DESCRIPTION);
    const BatchVisitor visitor{
        .start =
            [](int batch, std::int32_t entries) {
                cprintf("%h%nChecking batch %d: Number of entries %d\x06", 5 << 8,
                        colour_information, batch, entries);
            },
        .record = [&](int, std::int32_t, const std::string& text) { bands.add(text.size()); },
        .end = {},
    };
    if (walk_batches(1, final_batch, visitor))
        show_bands(bands);
}

}  // namespace veldor
