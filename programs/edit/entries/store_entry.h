#pragma once
// Editing a listed entry in place and storing the result: deleted when emptied, logged, added to
// the recent entries and the table of authorities, merged automatically, and identical headings
// changed with it.

#include "headings/identical_headings.h"
#include "listing/entry_list.h"

#include <cstdint>
#include <string>

namespace veldor {

// The edited entry's text when its editing began.
inline std::string edit_old_text;

inline void reset_store_entry_state()
{
    edit_old_text.clear();
    reset_identical_headings();
}

// What replace_entry reports under automatic sort when the entry moved.
inline constexpr int STORE_MOVED_TOWARDS_END = 1;
inline constexpr int STORE_MOVED_TOWARDS_START = 3;

// Edits entry `entry` (listed from `first_listed`; `listing_end` is lowered to `count` when
// above it); `click_mode` below 0 when it was clicked. The key that ended the edit (17 for F1);
// 0 when the number is outside the listing; `fallback` when the entry is not on the screen.
int store_entry(int fallback, std::int32_t entry, std::int32_t& count,
                std::int32_t& first_listed, std::int32_t& listing_end, int click_mode);

// The editor's start code for a click on the entry shown on `row` after its number, from the
// part `shown` on: the cursor on the clicked character (on the first one shown for a click on
// the indent of the headings left out), or at the start or end when the click lies before or
// past the text.
int click_start_code(int row, std::int32_t entry, std::size_t length, Elision shown);

// replace_entry, with the error it does not show itself shown in a box.
int replace_entry_shown(std::int32_t entry, std::int32_t& count, std::string& text);

// last_stored_position as an entry number less one: a pointer insertion reports it within the
// batch `batch`.
void make_stored_position_global(int batch);

}  // namespace veldor
