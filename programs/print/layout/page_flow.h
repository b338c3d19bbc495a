#pragma once
// Pages, and the columns of two-column pages, one after another. A page (or column) begins with
// its top margin and the headings of the entry it goes on with, and ends with the left column's
// lines its right column has not reached, its number, its foot and the pause between pages.
//
// The layout ends a page where the next entry does not fit on it. An entry longer than a whole
// page cannot fit anywhere, so the line writer also asks before each line of a page's text
// begins: where the line would pass the page's last line for text, the page ends there and the
// text goes on at the head of the next page, under the headings of its entry marked as continued.
// No page then runs past its length, whatever an entry holds or the options are.

#include <cstdint>

namespace veldor {

// Whether the page's text is being written, so that a line that does not fit ends the page; off
// while a page's frame (top margin, continued headings, number, foot) is written, and on the
// screen, whose pages run on to the next screen page themselves.
inline bool page_text_guarded = false;
// Some of the page's text stands on it: until then a line is written wherever it falls, so that
// every page takes some of the text on even where its margins leave it no room.
inline bool page_holds_text = false;

void reset_page_flow();

// The last line of a page that its text may reach: above the bottom margin, the page number's
// line and the blank lines of one line's spacing.
std::int32_t page_bottom();

// Whether the output's pages end the lines they end in: not a word-processor file without page
// ends (WS_PAGE 3) that numbers no page and has one column, whose lines run on from page to page.
bool pages_end_lines();

// Begins the page or column the layout fills next: in two columns the next column (a left one
// into a new page file, a right one reading it back); the page's lines counted from its top, the
// screen cleared or the progress shown, the top margin and the headings its first slot goes on
// under. True when that left the page's first line begun for the slot (its indentation, or its
// heading marked as continued where its locators were to join the line the page before ended in).
struct PageStart {
    bool line_begun = false;
    // The first slot's locators go on with the line the page before ended in.
    bool entry_goes_on = false;
};
PageStart begin_page(std::int32_t n);

// Ends the page or column the layout filled: the text still pending written out, on a right
// column the left column's lines it has not reached, the number, the foot and the pause; the page
// file closed after a left column and removed after a right one. False when the user abandoned.
bool end_page_or_column();

// What the line writer does with a line it was about to begin where the page has ended.
enum class PageTurn {
    none,        // the page goes on: the line begins as it would have
    line_ended,  // a new page: the line begins below the headings its text goes on under
    line_open,   // a new page: the pending text begins with its entry's continued heading
    abandoned,   // the user abandoned at the pause: nothing more is written
};
// Asked before a line of the page's text begins (`wrap_over`: a line that goes on with the line
// before); a blank line the page has no room for is left out where the page ends.
PageTurn turn_page_before_line(bool wrap_over);

}  // namespace veldor
