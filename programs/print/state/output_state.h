#pragma once
// The output engine's shared state for the whole run: where the output goes, the page and line
// being laid out, and the pool the page-sort entries are copied into. The output driver sets it
// up for each output; the program resets its run state before each menu display.

#include "console/nt_printer.h"
#include "state/page_sort_slot.h"
#include "console/text_window.h"
#include "platform/files.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <string>

namespace veldor {

// The pending line holds at most this many bytes.
inline constexpr std::size_t LINE_BUFFER_SIZE = 20000;

// Slots a page layout leaves in the table while entries are still being read. The last slot laid
// out must see the two after it: the next, and the one after that, which tells whether the next
// sets out group headings of its own, so that a run-on line must end instead of taking the next
// entry behind a separator.
inline constexpr std::int32_t READING_HOLD_BACK = 2;

// The program's character pool: the entry buffer allocated at start, whose front holds the
// loaded replacement codes. `base` is the first byte after them; `next_free` runs from there to
// the end of the block.
struct TextPool {
    std::span<char> block;
    std::size_t base = 0;
    std::size_t next_free = 0;

    std::size_t end() const { return block.size(); }
};

struct OutputState {
    bool to_screen = false;    // DEVICE is "SCRN"
    bool to_wp_file = false;   // set by the word-processor output around its call
    // Only while printing to the printer.
    std::unique_ptr<NTPrinter> printer;
    // Only while a word-processor file is written.
    plat::fs::Stream out_file;
    // The two-column page file, only while a left column is written or read back.
    plat::fs::Stream column_file;
    bool left_column_next = true;

    std::int32_t current_page = 0;
    std::int32_t lines_on_page = 0;
    std::int32_t lines_printed = 0;

    // Type state of the current line.
    std::int16_t column = 0;
    std::int16_t bold_on = 0;
    std::int16_t underline_on = 0;
    std::int16_t restore_attributes = 0;
    std::int16_t line_started = 0;

    // Table slots a page layout leaves: READING_HOLD_BACK while entries are still being read,
    // 0 at the end.
    std::int32_t hold_back = READING_HOLD_BACK;
    // The last layout stopped at the held-back slots; the next one continues its page.
    bool page_open = false;

    std::string line_buffer;
    std::int16_t pending_level = 0;
    std::int16_t pending_wrap = 0;
    std::int16_t current_level = 0;

    TextPool text_pool;
    // Slots of page_sort_table in use; 0 after every output.
    std::int32_t page_sort_count = 0;
    // Stands in for the slot before slot 0 while the page goes on.
    PreviousSlot previous_slot;
    // Applied to a copy of each entry before the group pattern is matched.
    void (*case_fold)(std::string&) = nullptr;
    std::optional<TextWindow> progress_window;
};

inline OutputState output_state;

// Before each menu display: the pending line and the page-sort table emptied, no
// word-processor output, the line and page flags at their start values and the pool's free
// space back from its base.
void reset_output_run_state();

// Upper-casing when CASE_SENSITIVE is 0, otherwise none.
void choose_case_fold();

// The whole record back to its start (tests).
void reset_output_state();

}  // namespace veldor
