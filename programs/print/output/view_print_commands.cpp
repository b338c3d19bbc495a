/*
 * Sends the whole index through output_index on a cleared screen. For viewing, scoped values
 * override the page settings and DEVICE during the call; for printing, the layout is used as it
 * stands.
 */
#include "output/view_print_commands.h"

#include "options/layout_options.h"
#include "output/output_driver.h"

#include "console/formatted_output.h"
#include "console/scoped_value.h"
#include "console/screen.h"

#include <string>

namespace veldor {

void view_index_on_screen(std::string_view index_path)
{
    // These locals must outlive output_index, since each puts its option back at the end of its
    // scope. On a 25-row screen a page has 23 lines.
    const ScopedValue page_length{PAGE_LENGTH, static_cast<std::int16_t>(screen_rows - 2)};
    const ScopedValue top_margin{TOP_MARGIN, std::int16_t{0}};
    const ScopedValue bottom_margin{BOTTOM_MARGIN, std::int16_t{0}};
    const ScopedValue page_number_gap{PN_GAP, std::int16_t{0}};
    const ScopedValue form_feed{FORM_FEED, std::int16_t{0}};
    const ScopedValue two_column{TWO_COLUMN, std::int16_t{0}};
    const ScopedValue page_number{PAGE_NUMBER, std::int16_t{0}};
    const ScopedValue device{DEVICE, std::string("SCRN")};
    clear_screen();
    output_index(index_path, false);
}

void print_index(std::string_view index_path)
{
    clear_screen();
    cprintf("%hPrinting index %s from %c to %c", 2 << 8, index_path,
            static_cast<char>(first_print_letter), static_cast<char>(last_print_letter));
    output_index(index_path, false);
}

}  // namespace veldor
