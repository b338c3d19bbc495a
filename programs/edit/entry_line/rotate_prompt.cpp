// The rotation's questions; see the header. read_level_digit is declared with the entry keys.
#include "entry_line/rotate_prompt.h"

#include "entry_line/entry_keys.h"

#include "console/formatted_output.h"
#include "console/key_reader.h"
#include "console/scoped_value.h"
#include "console/screen.h"
#include "indexdata/colours.h"

#include <algorithm>
#include <cstdint>

namespace veldor {

namespace {

// Only one digit is read.
constexpr int HIGHEST_TYPED_LEVEL = 9;

}  // namespace

int read_level_digit(int lowest, int highest, int fallback)
{
    // With 12 levels only 1 to 9 can be typed, yet Enter still returns a fallback of 12.
    const int typed_limit = std::min(highest, HIGHEST_TYPED_LEVEL);
    for (;;) {
        const KeyCode key = await_key();
        if (key == KEY_ABANDON)
            return -1;
        int level = 0;
        // F4 also starts the rotation, so pressing it again accepts the defaults.
        if (key == KEY_ENTER || key == KEY_CTRL_B)
            level = fallback;
        else if (key >= '0' + lowest && key <= '0' + typed_limit)
            level = key - '0';
        else
            continue;
        cprintf("%d", level);
        return level;
    }
}

bool ask_rotation_levels(int count, int row, int& start, int& stop)
{
    const std::uint16_t line_colour = text_colour;
    // The prompt's colour code changes text_colour; this puts it back on leaving, even if the wait
    // for a key is unwound.
    const ScopedValue colour{text_colour, line_colour};
    cprintf("%h%nStart level (1-%d)? ", row * 256, colour_error, count - 1);
    start = read_level_digit(1, count - 1, 1);
    // After F1 the start is -1, and the second question is skipped with `stop` left unset here.
    if (start > 0) {
        cprintf(" : Stop level? ");
        // The stop must lie below the start: of 4 levels, start 2 allows 3 or 4.
        stop = read_level_digit(start + 1, count, count);
    }
    cprintf("%h%n\x06", row * 256, line_colour);
    return start > 0 && stop > 0;
}

}  // namespace veldor
