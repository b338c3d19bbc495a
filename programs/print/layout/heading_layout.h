#pragma once
// Turning the slots of the page-sort table into the text of a page: letter headers, main
// headings and subheadings with their indentation and punctuation, run-on subheadings, page
// references and cross-references, the index heading on the first page, the page number at the
// foot and the pause between pages. The text goes to the pending-text operations of the line
// output; the slots not laid out move to the front of the table for the next page.

#include "state/page_sort_slot.h"
#include "platform/files.h"

#include <cstdint>
#include <string>
#include <string_view>

namespace veldor {

// Kept between slots and between pages.
// The last entry's line was left open for a run-on subheading.
inline bool run_on_pending = false;
// The last entry's heading ran on into the next entry.
inline bool head_run_on_active = false;
// The last entry's line goes on with the next slot's locators.
inline bool joined_pending = false;
// The last entry's line ends in a cross-reference, which a see also joined to it goes on with.
inline bool cross_reference_ends_line = false;
// The notes printed in place of a heading that begins with "NOT": the index path with ".NOT".
inline std::string note_file_path;

void reset_heading_layout();
void set_note_file(std::string_view index_path);

// Lays out slots from the front of the table (n in use) until the page is full or only the
// held-back slots are left; `heading` is printed first and emptied. The count of slots left,
// or -1 when the user abandoned the output. The text goes to the output's stream: the page
// file on a left column, the word-processor file, or the printer or the screen.
std::int32_t layout_heading_block(std::int32_t n, std::string& heading);

// One page, or one column of a two-column page through the page file.
std::int32_t lay_out_page(std::int32_t n, std::string& heading);

// Emits heading part `part` of `slot` at `level`; with page_refs_before_last_subheading the
// locator stands in place of the slot's last part (a leading brace group of part 0 goes in
// front of it).
void output_heading_part(std::string_view text, plat::fs::Stream* out, int level, int wrap,
                         const PageSortSlot& slot, int part);
// The same text appended to the pending text.
void append_part_inline(std::string_view text, plat::fs::Stream* out, const PageSortSlot& slot,
                        int part);

}  // namespace veldor
