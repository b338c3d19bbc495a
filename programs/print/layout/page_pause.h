#pragma once
// The pause between pages: on paper (PAPER_PAUSE) a prompt for a new sheet, and on the screen
// View's screen pages. A screen page is every row but the last, where the prompt between pages
// stands. The page layout measures what is left of a page only roughly, so an entry may run on
// past a screen page's last row: the screen then ends that page with the prompt and the entry
// goes on at the top of the next one, so that every line is seen once, in order, and the prompt
// row holds the prompt alone.

namespace veldor {

// Screen pages begun in the middle of a page because the output ran past the last row.
inline unsigned screen_pages_run_on = 0;
// The user abandoned at a pause the layout meets inside an entry: the prompt of such a screen
// page, or the pause of a page that ended inside an entry's text. Nothing more is written, and
// the layout ends the output.
inline bool output_abandoned = false;

void reset_page_pause();

// The pause at the end of a page, on the screen or with PAPER_PAUSE; true when the user
// abandons.
bool pause_between_pages();

// Whether character `c` of the output may go onto the screen now. One that would stand on the
// prompt's row first ends the page there, at the prompt, and goes to the top of the next. False
// once the user has abandoned there.
bool screen_takes(char16_t c);

}  // namespace veldor
