#pragma once
// Where a line of coded text ends at the right margin: at the last permitted break character
// before the margin, or, on a line that has just begun and offers none, where the user places
// a hyphen.

#include <string>
#include <string_view>

namespace veldor {

// Set while the hyphen goes where the dialogue would first show it, without asking: while the
// line writer only measures what it would write.
inline bool hyphens_unasked = false;

// The text's width when it fits on the line from `start_column`, else -1 with `break_pos` at
// the last break character (a character of LINE_BREAK) before the margin, or -1 when there is
// none. The margin is RIGHT_MARGIN, from the right-justify mark on RMPN (FRPN 1) or RMPNMAX.
// On a line that has just begun (restore_attributes set) and without a break character, the
// user places a hyphen, which is inserted into `text` and becomes the break. A file, which is
// made without anyone at the screen, and a measure (hyphens_unasked) never ask: the hyphen goes
// at the margin.
int find_line_break(std::string& text, int& break_pos, int start_column);
// The same for a word-processor file: with HTML_CODES 1 the link tags "<a href ...>",
// "<a name ...>" and "</a>" take no width and hold no break.
int find_wp_line_break(std::string& text, int& break_pos, int start_column);

// The hyphen dialogue on its own: the words at row 20, a hyphen the Right and Left keys move
// between position 1 and `first` (a printed width), Enter or F1 to place it. Inserts the
// placed hyphen and returns its byte position. The rows it took and the cursor are then as
// they were, so that a page on the screen goes on where it stood.
int place_hyphen(std::string& text, int first);
// The hyphen where the dialogue first shows it, at `first` (a printed width) or the text's end,
// placed without asking; its byte position.
int place_hyphen_at_margin(std::string& text, int first);

// Cuts `line` after the break character at `break_pos` (before it when it is a space):
// markers that follow stay on the line, spaces that follow are dropped, and the rest is
// returned.
std::string cut_at_break(std::string& line, int break_pos);

}  // namespace veldor
