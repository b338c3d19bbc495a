/*
 * Runs the prompt loop in which the user cuts an overlong entry down, or splits it into several
 * copies. Each line read is taken as a help request, a blank prompt whose key decides what
 * follows, or a copy to check. A copy that passes goes straight to the caller's callback, and the
 * prompt then turns blank for the next one. The original text stays untouched throughout, so that
 * it can be edited again.
 */
#include "recordlength/overlength_editing.h"

#include "console/error_display.h"
#include "console/formatted_output.h"
#include "console/key_codes.h"
#include "console/key_reader.h"
#include "console/line_editor.h"
#include "console/option_keys.h"
#include "console/screen.h"
#include "indexdata/colours.h"
#include "indexdata/entry_batches.h"
#include "indexdata/entry_checks.h"
#include "indexdata/load_checks.h"
#include "indexdata/load_correction.h"
#include "indexdata/message_codes.h"
#include "indexdata/sort_letter.h"
#include "platform/console_device.h"

#include <string>

namespace veldor {

namespace {

constexpr int PROGRESS_ROW = 5;
constexpr int PROGRESS_COLUMN = 64;
constexpr int NOTICE_ROW = 7;
constexpr int EDIT_ROW = 8;
constexpr int HELP_ROWS = 12;
// The longest copy the editor takes: an entry and its terminator within the entry buffers.
constexpr int EDIT_MAXIMUM = 3003;

// The help takes the bottom 12 rows: on a screen of 25 rows it starts at row 13, which leaves rows
// 9 to 12 under the editing line.
int help_row() { return screen_rows - HELP_ROWS; }

// The rows under the editing line, down to the help.
void clear_lower_rows() { clear_rect(0, EDIT_ROW + 1, screen_cols - 1, help_row() - 1); }

// A filing letter of 0 becomes a space, so that the message always has a character to print.
char original_letter(std::string_view text)
{
    const std::uint8_t letter = entry_filing_letter(text);
    return letter == 0 ? ' ' : static_cast<char>(letter);
}

// The copy's refusal: a message code, or 0 when it may be written.
int refusal(std::string& copy, int batch, int new_length)
{
    BracketCheck brackets;
    bool temporary_pages = false;
    const int checked = check_edited_entry(copy, brackets, load_check_settings(), temporary_pages);
    if (checked < 0)
        return checked;
    // Measured on the copy as the check leaves it; a copy of exactly the new length still fits.
    if (static_cast<int>(copy.size()) > new_length)
        return MSG_ENTRY_EXCEEDS_MAXIMUM_LENGTH;
    // The 1 is no message code: the caller shows negative results as errors and answers a positive
    // one with the required first letter.
    return entry_batch(copy) == batch ? 0 : 1;
}

bool abandon_confirmed()
{
    cprintf("%h%nInterrupt and restore original length (Y or N)? \x06", (screen_rows - 2) << 8,
            colour_question);
    // Only Y abandons; every other result returns to the prompt.
    const bool stop = wait_option_key("YN\r\x11", 'N') == 'Y';
    cprintf("%h\x06", (screen_rows - 2) << 8);
    return stop;
}

}  // namespace

void show_overlength_editing_help(bool wait)
{
    int column = 0;
    int row = 0;
    read_console_cursor(column, row);
    cprintf("%h%n"
            "Edit the entry until it fits the new maximum length, then press <ENTER>.\x06\n"
            "The entry is written and a blank prompt follows:\x06\n"
            "   <ENTER> at the blank prompt edits a further copy of the same entry\x06\n"
            "           (so that a long entry can be split into several),\x06\n"
            "   F1 at the blank prompt finishes this entry,\x06\n"
            "   <ESCAPE> at the blank prompt abandons the change of length.\x06\n"
            "Type ? alone and press <ENTER> to see this help again.\x06\n",
            help_row() << 8, colour_information);
    // The nested call passes false, so it redraws the help without the key prompt and goes no
    // deeper. The cursor saved on entry is put back last.
    if (wait) {
        cprintf("%n\nPress any key ==> \x06", colour_question);
        await_key();
        clear_rect(0, help_row(), screen_cols - 1, screen_rows - 1);
        show_overlength_editing_help(false);
    }
    set_cursor(column, row);
}

OverlengthOutcome edit_overlength_entry(std::string_view text, int batch, int record,
                                        int new_length,
                                        const std::function<void(std::string_view)>& write_copy)
{
    // Positions pack the row above the low eight bits: row 5, column 64 gives 5 * 256 + 64 = 1344.
    cprintf("%h%d", PROGRESS_ROW << 8 | PROGRESS_COLUMN, record);
    cprintf("%h%nEntry too long (Maximum is %d). Edit it and press <ENTER>\x06", NOTICE_ROW << 8,
            colour_error, new_length);
    std::string copy(text);
    // Set after a write so that the report of the last copy survives the next clearing, once.
    bool keep_lower_rows = false;
    for (;;) {
        if (!keep_lower_rows)
            clear_lower_rows();
        keep_lower_rows = false;
        const KeyCode key = edit_line("==>", copy, {.row = EDIT_ROW, .maximum = EDIT_MAXIMUM});
        if (copy == "?") {
            show_overlength_editing_help(true);
            copy.clear();
            continue;
        }
        // The key counts only at a blank prompt; with text in the line, the copy goes on to the
        // checks.
        if (copy.empty()) {
            if (key == KEY_ESCAPE) {
                if (abandon_confirmed())
                    return OverlengthOutcome::abandon;
            } else if (key == KEY_ABANDON) {
                clear_rect(0, NOTICE_ROW, screen_cols - 1, help_row() - 1);
                return OverlengthOutcome::finished;
            } else {
                // Starts again from the whole original, not from the copy last written.
                copy = text;
            }
            continue;
        }
        const int refused = refusal(copy, batch, new_length);
        if (refused < 0) {
            show_error(refused, ERROR_BOTTOM_LINE);
            // The refused text stays in the line for correction.
            continue;
        }
        if (refused > 0) {
            plat::con::device().beep();
            cprintf("%h%nThe edited entry must begin with %c\x06", (screen_rows - 1) << 8,
                    colour_error, original_letter(text));
            continue;
        }
        write_copy(copy);
        clear_lower_rows();
        cprintf("%h%nF1 to continue, <ENTER> to edit again, <ESCAPE> to abandon, ? <ENTER> for "
                "help\x06",
                NOTICE_ROW << 8, colour_question);
        cprintf("%h%nLast entry written: %s\x06", (EDIT_ROW + 2) << 8, colour_information, copy);
        copy.clear();
        keep_lower_rows = true;
    }
}

}  // namespace veldor
