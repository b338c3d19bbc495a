#include "console/option_keys.h"

#include "console/formatted_output.h"
#include "console/help_pages.h"
#include "console/key_reader.h"
#include "console/screen.h"
#include "sortmerge/collation_tables.h"

namespace veldor {

void echo_option_key(KeyCode key)
{
    if (key < 32)
        cprintf("^%c", static_cast<char>(key + 64));
    else
        cprintf("%c", static_cast<char>(key));
}

KeyCode wait_option_key(std::string_view allowed, KeyCode default_key,
                        std::string_view help_page)
{
    set_cursor_shape(CURSOR_INSERT);
    KeyCode key = 0;
    for (;;) {
        key = get_key(0, 0);
        if (key == KEY_HELP) {
            if (!help_page.empty())
                show_help(help_page);
            continue;
        }
        if (key > 255)
            continue;
        key = FIRST_LETTER_TABLE[key];
        if (allowed.find(static_cast<char>(key)) != std::string_view::npos)
            break;
    }
    if (key == KEY_ENTER)
        key = default_key;
    echo_option_key(key);
    set_cursor_shape(CURSOR_BLOCK);
    return key;
}

}  // namespace veldor
