#include "console/error_display.h"

#include "console/formatted_output.h"
#include "console/help_pages.h"
#include "console/key_reader.h"
#include "console/screen.h"
#include "console/text_window.h"
#include "console/word_wrap.h"
#include "indexdata/colours.h"
#include "indexdata/message_table.h"
#include "indexdata/program_options.h"
#include "platform/console_device.h"

#include <algorithm>
#include <array>
#include <string>

namespace veldor {

namespace {

// Messages too long for one line.
constexpr std::array<int, 11> box_only_codes = {
    MSG_ENTRY_EXCEEDS_MAXIMUM_LENGTH,  MSG_MEMORY_FULL,
    MSG_TOO_LONG_IF_KEYWORDS_REPLACED, MSG_TOO_LONG_IF_DUPLICATED,
    MSG_MEMORY_WAS_FULL,               MSG_NOT_ENOUGH_MEMORY_FOR_KEYWORDS,
    MSG_TOO_LONG_IF_REPLACED,          MSG_NOT_ENOUGH_MEMORY_FOR_MERGE,
    MSG_TOO_BIG_FOR_AUTOSORT,          MSG_NOT_ENOUGH_MEMORY_FOR_XREFS,
    MSG_INSUFFICIENT_MEMORY};

constexpr const char* undefined_text = "%h\x01 Undefined error number \x02%d";

bool is_help_key(KeyCode key) { return key == '?' || key == KEY_HELP; }

// Waits in an open box until a key ends the wait; '?' and the help key open the help page
// (an undefined code has none) and the wait goes on.
KeyCode wait_in_box(const ErrorMessage* row, bool any_key_ends)
{
    set_cursor_shape(CURSOR_INSERT);
    KeyCode key;
    for (;;) {
        key = await_key();
        if (is_help_key(key)) {
            if (row)
                show_help(row->help_page);
            continue;
        }
        if (any_key_ends || key == KEY_ESCAPE || key == KEY_ABANDON)
            break;
    }
    set_cursor_shape(CURSOR_BLOCK);
    return key;
}

// What a box shows of a message: `row`'s message with the lines that follow it.
std::string box_text(const ErrorMessage& row, int mode, std::string_view extra)
{
    const std::string message = row.message;
    if (mode == ERROR_FILE_BOX)
        return message + "\n" + std::string(extra) + "\nFile not present. Press any key ==>";
    if (mode == ERROR_HELP_BOX)
        return message + "\n\nPress F1 or <CTRL>Q (? for help) ==>";
    return message + "\nPress <ESCAPE> to continue, F1 to quit ==> ";
}

int show_in_box(const ErrorMessage* row, int code, int mode, std::string_view extra)
{
    const bool wide = mode == ERROR_HELP_BOX;
    TextWindow box;
    const WindowGuard guard{
        window_open(box, wide ? 8 : 19, 10, wide ? 72 : 69, 20, colour_error, BORDER_SINGLE)};
    // Lines longer than the box are broken between words, not wherever the border falls.
    const auto width = static_cast<std::size_t>(box.width() - 2);
    if (!row)
        window_printf_inner(box, undefined_text, 0, code);
    else
        window_printf_inner(box, "%h%s", 0, wrap_text_lines(box_text(*row, mode, extra), width));
    if (row && mode == ERROR_BOX && !extra.empty())
        window_printf_inner(box, "\n%s", wrap_text_lines(extra, width));
    return wait_in_box(row, mode == ERROR_FILE_BOX);
}

void show_on_bottom_line(const ErrorMessage* row, int code)
{
    // The bottom row of the screen, whatever area output is confined to at the moment.
    const OutputArea kept = output_area;
    output_area = {0, 0, screen_cols, screen_rows};
    const int bottom_row_start = (screen_rows - 1) * 256;
    if (row)
        cprintf("%h%n\x06\x01 %s", bottom_row_start, colour_error, row->message);
    else
        cprintf("%h%n\x01 Undefined error number \x02%d", bottom_row_start, colour_error, code);
    output_area = kept;
}

}  // namespace

int error_display_mode(int code, int mode)
{
    if (std::find(box_only_codes.begin(), box_only_codes.end(), code) != box_only_codes.end())
        return ERROR_BOX;
    if (code == MSG_PAGE_NUMBERS_NOT_SEPARATED)
        return ERROR_HELP_BOX;
    return mode;
}

int show_error(int code, int mode, std::string_view extra)
{
    // The tools' build sounds a short 1000 Hz tone instead; a terminal has only its bell.
    if (BEEP_ON)
        plat::con::device().beep();
    // The box reads keys, which may take those a macro has queued; they are all played again
    // after the message.
    struct RestoreQueue {
        std::u16string keys = key_buffer;
        ~RestoreQueue() { key_buffer = keys; }
    } restore_queue;

    mode = error_display_mode(code, mode);
    const ErrorMessage* row = error_message(code);
    int key = 0;
    if (mode == ERROR_BOX || mode == ERROR_FILE_BOX || mode == ERROR_HELP_BOX)
        key = show_in_box(row, code, mode, extra);
    else
        show_on_bottom_line(row, code);
    return key;
}

void write_bottom_line_message(int code) { show_on_bottom_line(error_message(code), code); }

}  // namespace veldor
