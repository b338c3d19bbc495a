#pragma once
// Rewriting an entry's locator for print: the layout's separators and texts around volumes and
// pages, repeated volumes left out, volume numbers translated and split, a change of volume
// marked, and typeface markup kept in place.

#include "locators/locator_output.h"
#include "locators/locator_parse.h"

#include <string>
#include <string_view>

namespace veldor {

// Kept between calls, so that a locator continued on the same line knows the last volume.
struct FormatLocatorState {
    // The volume text of the last reference; NO_PREVIOUS_VOLUME when none was seen.
    std::string previous_volume{NO_PREVIOUS_VOLUME};
    LocatorOutput output;
};
inline FormatLocatorState format_locator_state;
void reset_format_locator_state();

// Formats `locator` into format_locator_state.output. With `continuing` the locator goes on
// from references the caller already put on output_state.line_buffer, ended by PAGE_SEPARATOR:
// the previous volume is kept, and a change of volume at the first reference rewrites the end
// of that line.
void format_locator(std::string_view locator, bool continuing);

// A volume in the second half of a range: repeated volumes are printed from now on. Shown and
// switched only when the output does not go to the screen.
void report_volume_in_range();

}  // namespace veldor
