#pragma once
// The autocomplete box: while an entry is typed, the headings of the table of authorities that
// complete the heading field being typed, listed in a box under or above the entry line. One
// heading is highlighted; the editor takes it with one key, and may show the rest of the first
// completing heading after the typed text.
//
// A box shows only while a table is in use (heading_tree_present) and USE_AUTHORITY_TABLE is on.

#include "authority/heading_tree.h"
#include "console/key_codes.h"
#include "console/text_window.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace veldor {

// The typed text, prepared for the search, holds at most this many characters (a comma gains
// the blank after it); a longer text gets no completion.
inline constexpr std::size_t SUGGEST_TEXT_LIMIT = 3004;

struct SuggestWindow {
    std::optional<TextWindow> window;  // absent while no completion is shown
    // The box spans column to column + width and row to row + height, border included.
    int column = 0;
    int row = 0;
    int width = 0;
    int height = 0;
    int entry_row = 0;  // the row of the entry the box last listed headings for
    std::int32_t first = 0;     // the heading on the box's first row, in the listed level
    std::int32_t selected = -1;  // the highlighted heading, -1 when none
    HeadingNode* level_node = nullptr;  // whose subheadings are listed; nullptr: main headings
    std::string buffer;  // the typed part that brought up the list, kept when a heading is taken
};

void suggest_window_init(SuggestWindow& box, int column, int row, int width, int height);
void suggest_window_destroy(SuggestWindow& box);

// Replaces any box by the completions of `text` (the entry's 8-bit text) and returns the rest
// of the first completing heading after the typed part ("" when none). `cursor_row` is the
// screen row the entry is typed on: a box that would cover it goes above it, or, when there
// is no room above, to the bottom of the screen, or stays where it is on a screen too short
// for either. When the screen changes size the box is laid out again by the same rule, whole
// on the screen.
std::string suggest_window_update(SuggestWindow& box, std::string_view text, int cursor_row);

void suggest_window_toggle(SuggestWindow& box);
void suggest_window_close(SuggestWindow& box);
// Shift+Up, Shift+Down, Shift+PgUp and Shift+PgDn move the highlight and scroll the list;
// `clicked` puts the highlight on the heading at that position (or the nearest one above it
// on the box). Other keys do nothing.
void suggest_window_keys(SuggestWindow& box, KeyCode key, std::optional<std::int32_t> clicked);
// The highlighted heading's text; the typed part that matched goes to the buffer.
std::optional<std::string> suggest_window_accept(SuggestWindow& box);
// 0, or -1 when there is no box or it would leave the screen.
int suggest_window_move(SuggestWindow& box, int dx, int dy);
void suggest_window_show(SuggestWindow& box);
// The last mouse click: 0 not on a listed heading, 1 the highlight moved to the clicked
// heading (or the click fell on the top border, which does nothing), 2 the click was on the
// highlighted heading.
int suggest_window_mouse(SuggestWindow& box);
const std::string& suggest_window_typed_text(const SuggestWindow& box);

}  // namespace veldor
