#pragma once
// The output of a whole index: the target chosen and opened (the printer, the screen or a
// word-processor file), the heading asked for, the entries read letter by letter from the batch
// files within the print range, gathered in the page-sort table and laid out a table at a time,
// and the target closed with the count of lines printed.

#include <cstdint>
#include <string>
#include <string_view>

namespace veldor {

// The table is laid out once it holds this many slots at most.
inline constexpr std::int32_t BATCH_LIMIT_CAP = 597;
// More slots than this, left over when the limit is reached, end the program.
inline constexpr std::int32_t PAGE_SORT_COUNT_LIMIT = 598;

// The slots gathered before the table is laid out: a page's lines and 20, twice that for
// run-on subheadings, at least 50, at most BATCH_LIMIT_CAP.
std::int32_t batch_limit();

// The text of the letter-header slot for `letter` ('[' is shown as '?'): the blank lines before
// it and, with HEAD_LETTER, the letter; at most 3,004 bytes.
std::string letter_header_text(char letter);

// Outputs the index `index_path` (without extension) to DEVICE: "SCRN" for the screen, a file
// name when the caller has set to_wp_file, else the printer. With `quiet` no heading is asked
// for (the default one is used) and the driver opens no progress window: a window the caller
// has made output_state.progress_window gets the count of lines and stays open. True when the
// target was written and closed; false when the output stopped before it began, or the
// word-processor file could not be created or written whole (the file that had the name before
// is then left as it was).
bool output_index(std::string_view index_path, bool quiet);

}  // namespace veldor
