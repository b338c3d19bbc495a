/*
 * Finds the batch of an entry from its filing letter, and recognises the records that stand for
 * deleted or moved entries. entry_batch gets the letter from entry_filing_letter and hands it to
 * letter_batch.
 */
#include "indexdata/entry_batches.h"

#include "indexdata/batch_file.h"
#include "indexdata/sort_letter.h"
#include "sortmerge/collation_tables.h"

#include <array>

namespace veldor {

namespace {

constexpr unsigned char query_letter = '[';

// The first-letter groups of batches 1 to 10.
constexpr std::array<std::string_view, 10> batch_letter_groups = {
    "A", "B", "C", "DEF", "GHI", "JKL", "MNO", "PQR", "S", "TUVWXYZ"};

}  // namespace

bool is_sorting_marker(std::string_view text) { return text.starts_with(MARKER_PREFIX); }

bool is_marker_record(std::string_view text)
{
    // The prefix covers both markers of batches 1 to 10; the query markers are compared whole.
    return is_sorting_marker(text) || text.starts_with(QUERY_DELETED_MARKER) ||
           text.starts_with(QUERY_MOVED_MARKER);
}

int letter_batch(unsigned char c)
{
    if (FIRST_LETTER_TABLE[c] == query_letter)
        return final_batch;
    // The group's place gives the batch: E is in the group at index 3, hence batch 4.
    for (std::size_t i = 0; i < batch_letter_groups.size(); ++i)
        if (batch_letter_groups[i].find(static_cast<char>(c)) != std::string_view::npos)
            return static_cast<int>(i) + 1;
    return -1;
}

int entry_batch(std::string_view text)
{
    // 0 means that the text has no letter to file it by.
    const std::uint8_t letter = entry_filing_letter(text);
    return letter == 0 ? -1 : letter_batch(letter);
}

}  // namespace veldor
