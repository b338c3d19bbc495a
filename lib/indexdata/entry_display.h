#pragma once
// Writing one entry on the screen in the colours of its parts: headings, text between carets,
// backslashes and tildes, brace groups, and the comma before the page references.

#include <cstdint>
#include <string_view>

namespace veldor {

// Writes `text` from the cursor's row. `heading`, `tilde`, `brace` and `backslash` are the
// colours of plain text and of the three markups; `start_column` 0 means the cursor's column.
// Returns the row after the last row written, or minus the start row when the text reached
// the screen's last rows and was wiped.
int show_entry_text(std::string_view text, bool bright, std::uint16_t heading,
                    std::uint16_t tilde, std::uint16_t brace, std::uint16_t backslash,
                    int start_column);

// The first hypertext link of `text`: "<a", spaces, "href", spaces, "=" and everything up to
// the last "</a>", as [start, end); start == end when there is none.
struct TextSpan {
    std::size_t start = 0;
    std::size_t end = 0;
};
TextSpan find_hypertext_link(std::string_view text);

}  // namespace veldor
