/*
 * Reads the index batch by batch and works out how densely each volume is referred to. The walk
 * hands the text of each record to DensityTable::add, which parses its references and adds them to
 * the volumes they name; no figures are shown until the walk is done. The table then goes out
 * twenty volumes to a screen, and the row of its last line decides where the totals are placed.
 * Volumes index a vector of fixed size, so add refuses an entry whose volume is too high, and the
 * report then ends with a message instead of a table.
 */
#include "statistics/indexing_density.h"

#include "statistics/batch_walk.h"

#include "console/formatted_output.h"
#include "console/key_reader.h"
#include "console/screen.h"
#include "indexdata/batch_file.h"
#include "indexdata/colours.h"
#include "indexdata/entry_page_merge.h"
#include "indexdata/index_definition.h"
#include "indexdata/page_ref_parser.h"
#include "indexdata/page_ref_record.h"
#include "indexdata/page_refs.h"

#include <algorithm>
#include <charconv>
#include <string>

namespace veldor {

namespace {

// The final batch is left out because it holds no entries of the index.
constexpr int LAST_COUNTED_BATCH = final_batch - 1;
constexpr std::size_t REF_POOL_BYTES = 5000;
// Slot 0 of the list stays unused, as references are read in from index 1.
constexpr int MOST_REFS = 1000;
constexpr int VOLUMES_A_SCREEN = 20;
constexpr int TABLE_ROW = 2;

void press_any_key_on_last_row()
{
    cprintf("%h%nPress any key ==> ", (screen_rows - 1) << 8, colour_question);
    await_key();
}

// Text already longer than the width is kept whole, so a wide ratio shifts the columns after it
// rather than losing digits.
std::string padded(std::string text, std::size_t width)
{
    if (text.size() < width)
        text.resize(width, ' ');
    return text;
}

void show_table_header()
{
    clear_screen();
    cprintf("%h%nVolume  Lowest  Highest  Total-page-refs      Refs/page   Total       Cross-refs\n"
            "number  page    page     +runs     -runs     +runs -runs  cross refs  per page\n",
            0, colour_information);
}

// The row of the last volume shown.
int show_volumes(const DensityTable& table)
{
    int row = TABLE_ROW;
    // Volumes without references are shown too, up to the highest one used. An empty table still
    // has volume 0, so the header and one row are drawn.
    for (int v = 0; v <= table.highest_volume; ++v) {
        // Volume 20 waits for a key, clears the screen and starts again on row 2; volume 27 then
        // stands on row 2 + 7 = 9.
        if (v > 0 && v % VOLUMES_A_SCREEN == 0) {
            press_any_key_on_last_row();
            show_table_header();
        } else if (v == 0) {
            show_table_header();
        }
        const VolumeDensity& volume = table.volumes[static_cast<std::size_t>(v)];
        const std::int64_t pages = volume.pages();
        row = TABLE_ROW + v % VOLUMES_A_SCREEN;
        // A position is packed with the row in the high byte and the column in the low one, so row
        // << 8 is the start of the row.
        cprintf("%h%n%-8w%-8w%-9w%-10w%-10w%s%s%-12w%s", row << 8, colour_information, v,
                volume.lowest,
                volume.highest, volume.with_runs, volume.without_runs,
                padded(ratio_text(volume.with_runs, pages, 2), 6),
                padded(ratio_text(volume.without_runs, pages, 2), 7), volume.cross_references,
                padded(ratio_text(volume.cross_references, pages, 3), 9));
    }
    return row;
}

// The totals below the table, or on a screen of their own when the table reaches past row 8.
void show_totals(const DensityTotals& totals, int row)
{
    // Row 8 holds volume 6 (or 26, 46 on later screens). Up to there the totals start two rows
    // below the table, at row 10 at the latest.
    if (row > 8) {
        press_any_key_on_last_row();
        clear_screen();
    }
    cprintf("%h%nTotal number of pages indexed: \x02%w\x01\n"
            "Total number of references (including runs): \x02%w\x01\n"
            "Total number of references (excluding runs): \x02%w\x01\n"
            "Total number of cross-references: \x02%w\x01\n"
            "Page references per page (including runs): \x02%s\x01\n"
            "Page references per page (excluding runs): \x02%s\x01\n"
            "Cross-references per page: \x02%s\x01\n\n"
            "Including runs (+runs) counts a page number such as 3-11 once for every page in\n"
            "the range; excluding runs (-runs) counts it as one reference.\n",
            (row > 8 ? 0 : row + 2) << 8, colour_information, totals.pages, totals.with_runs,
            totals.without_runs, totals.cross_references,
            ratio_text(totals.with_runs, totals.pages, 3),
            ratio_text(totals.without_runs, totals.pages, 3),
            ratio_text(totals.cross_references, totals.pages, 3));
    press_any_key_on_last_row();
}

}  // namespace

// An unused volume has 0 at both ends and still counts as one page.
std::int64_t VolumeDensity::pages() const { return pages_from_to(lowest, highest); }

bool DensityTable::add(std::string_view entry)
{
    const EntryParts parts = split_entry_parts(entry);
    std::vector<PageRef> list(MOST_REFS);
    std::vector<char> area(REF_POOL_BYTES);
    // A pool of its own, so that the lender of the shared one finds it as it was.
    const PageRefPool lent = page_ref_pool;
    page_ref_pool_set(area);
    const int last = parse_page_refs(parts.page_part, parts.cross_reference, list, 1, PARSE_ONLY);
    // The area dies with this call, so the shared pool must be given back before any return.
    page_ref_pool = lent;
    // The volumes are checked before anything is counted, so a refused entry adds nothing.
    for (int i = 1; i <= last; ++i) {
        const PageRef& ref = list[static_cast<std::size_t>(i)];
        if (ref.ref_kind == REF_PAGE && page_value(ref.volume) >= MOST_VOLUMES)
            return false;
    }
    // References are taken in their order, because a cross-reference counts in the volume of the
    // page reference before it. last_volume outlives the call, so an entry with cross-references
    // alone counts them in the volume an earlier entry left there.
    for (int i = 1; i <= last; ++i) {
        const PageRef& ref = list[static_cast<std::size_t>(i)];
        if (ref.ref_kind != REF_PAGE) {
            add_saturating(volumes[static_cast<std::size_t>(last_volume)].cross_references, 1);
            continue;
        }
        last_volume = static_cast<int>(page_value(ref.volume));
        highest_volume = std::max(highest_volume, last_volume);
        VolumeDensity& volume = volumes[static_cast<std::size_t>(last_volume)];
        const std::int64_t page = page_value(ref.page);
        const std::int64_t end = page_value(ref.to_page);
        // Zero marks a volume that has met no page yet, so its first page is taken whatever its
        // number.
        if (volume.lowest == 0 || page < volume.lowest)
            volume.lowest = page;
        volume.highest = std::max({volume.highest, page, end});
        // For 3-11 the end is above the start and nine pages are added; a single page, or a range
        // that does not rise, adds one.
        add_saturating(volume.with_runs, end > page ? pages_from_to(page, end) : 1);
        add_saturating(volume.without_runs, 1);
    }
    return true;
}

DensityTotals density_totals(const DensityTable& table)
{
    DensityTotals totals;
    for (int v = 0; v <= table.highest_volume; ++v) {
        const VolumeDensity& volume = table.volumes[static_cast<std::size_t>(v)];
        // A span below zero counts as no pages, so that it cannot lower the total.
        add_saturating(totals.pages, std::max<std::int64_t>(0, volume.pages()));
        add_saturating(totals.with_runs, volume.with_runs);
        add_saturating(totals.without_runs, volume.without_runs);
        add_saturating(totals.cross_references, volume.cross_references);
    }
    return totals;
}

// Gives an empty text when there are no pages, which avoids a division by zero; 14 references on
// 24 pages with 3 decimals give 0.583.
std::string ratio_text(std::int64_t count, std::int64_t pages, int decimals)
{
    if (pages <= 0)
        return {};
    char buffer[64];
    const auto result =
        std::to_chars(buffer, buffer + sizeof buffer,
                      static_cast<double>(count) / static_cast<double>(pages),
                      std::chars_format::fixed, decimals);
    // to_chars writes no terminating null, so the end of the text comes from result.ptr.
    return std::string(buffer, result.ptr);
}

void check_indexing_density()
{
    DensityTable table;
    clear_screen();
    cprintf("%h%nSearching index \x02%s\x01\nDescription: %s\nChecking indexing density\n", 0,
            colour_information, index_path, INDEX_DESCRIPTION);
    bool too_many_volumes = false;
    const BatchVisitor visitor{
        .start =
            [](int batch, std::int32_t entries) {
                cprintf("%h%nChecking batch %d: Number of entries %d\x06", 5 << 8,
                        colour_information, batch, entries);
            },
        .record =
            [&](int, std::int32_t, const std::string& text) {
                // After the first refusal nothing more is added, but the walk still runs to its
                // end before the message is shown.
                if (!too_many_volumes && !table.add(text))
                    too_many_volumes = true;
            },
        .end = {},
    };
    // A walk that was cut short leaves the table incomplete, so nothing is reported from it.
    if (!walk_batches(1, LAST_COUNTED_BATCH, visitor))
        return;
    if (too_many_volumes) {
        cprintf("%h%n Sorry, no more than %d volumes possible\n", 8 << 8, colour_error,
                MOST_VOLUMES);
        press_any_key_on_last_row();
        return;
    }
    const int last_row = show_volumes(table);
    show_totals(density_totals(table), last_row);
}

}  // namespace veldor
