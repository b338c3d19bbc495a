// The end-to-end tests' line editor program: it edits one line with the line editor (a plain
// prompt, at most 60 characters) on a real console, and after each edit shows how it ended:
// the key, the cursor's offset, the text and the text's bytes in the console code page. Then
// the same text is edited again from its end. F1 (the abandon key) ends the program.

#include "console/key_codes.h"
#include "console/formatted_output.h"
#include "console/line_editor.h"
#include "console/screen.h"
#include "indexdata/colours.h"
#include "platform/console_open.h"

#include <string>

namespace {

using namespace veldor;

constexpr int EDIT_ROW = 5;
constexpr int RESULT_ROW = 7;
constexpr int MAXIMUM = 60;

std::string hex_bytes(const std::string& text)
{
    static constexpr char digits[] = "0123456789abcdef";
    std::string out;
    for (const char c : text) {
        const auto byte = static_cast<unsigned char>(c);
        if (!out.empty())
            out += ' ';
        out += digits[byte >> 4];
        out += digits[byte & 15];
    }
    return out;
}

int run()
{
    console_init();
    clear_screen();
    std::string text;
    for (int edits = 1;; ++edits) {
        const KeyCode key =
            edit_line("Line:", text, {.row = EDIT_ROW, .maximum = MAXIMUM});
        if (key == KEY_ABANDON)
            return 0;
        clear_rect(0, RESULT_ROW, screen_cols - 1, RESULT_ROW + 2);
        cprintf("%h%nRESULT %d key=%d offset=%d [%s]%h%nBYTES %s", RESULT_ROW * 256,
                colour_information, edits, key, edit_offset, text, (RESULT_ROW + 1) * 256,
                colour_information, hex_bytes(text));
    }
}

}  // namespace

int main() { return plat::con::console_main(run); }
