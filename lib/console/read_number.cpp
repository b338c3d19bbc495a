/*
 * Reads keys one at a time, echoes digits and lets Backspace take them back, until Enter turns
 * them into a number or F1 gives up.
 */
#include "console/read_number.h"

#include "console/key_reader.h"
#include "console/screen.h"

#include <algorithm>
#include <cstdint>
#include <string>

namespace veldor {

namespace {

constexpr std::size_t max_digits = 11;
constexpr int scan_f1 = 59;

}  // namespace

int read_number(int minimum, int maximum)
{
    std::string digits;
    for (;;) {
        const int key = query_keyboard(0);
        const int scan = (key >> 8) & 0xFF;
        const int ch = key & 0xFF;
        // This -1 skips the clamp below, so it stands apart from a number only while minimum is 0
        // or more.
        if (scan == scan_f1)
            return -1;
        if (ch == '\r')
            break;
        if (ch == '\b') {
            // With no digits left Backspace does nothing, which keeps the cursor from running back
            // over the text before the number.
            if (!digits.empty()) {
                digits.pop_back();
                set_cursor(cursor_col - 1, cursor_row);
                put_char_here(' ', text_colour);
                show_cursor();
            }
            continue;
        }
        if (ch >= '0' && ch <= '9' && digits.size() < max_digits) {
            digits.push_back(static_cast<char>(ch));
            put_char(static_cast<char>(ch));
            show_cursor();
        }
    }
    // Eleven digits can pass any int; the value is kept in the caller's range instead.
    std::int64_t value = 0;
    for (char d : digits)
        value = value * 10 + (d - '0');
    // No digits count as 0, which is clamped too: with a minimum of 5, Enter alone gives 5.
    return static_cast<int>(std::clamp<std::int64_t>(value, minimum, maximum));
}

}  // namespace veldor
