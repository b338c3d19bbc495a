/*
 * Takes an entry read from a file through preparation and then through a loop of checking, showing
 * the refusal and editing, until it is accepted or the user leaves. correct_bad_entry drives this:
 * keywords, "_" fields and character codes are dealt with once, then each pass calls
 * check_edited_entry with settings read afresh from the globals. The user's answer about brackets
 * is written back to those globals and so holds for later entries too. Only an accepted entry
 * becomes previous_entry, from which the next entry's "_" fields are filled.
 */
#include "indexdata/load_correction.h"

#include "console/error_display.h"
#include "console/formatted_output.h"
#include "console/key_codes.h"
#include "console/line_editor.h"
#include "console/message_box.h"
#include "console/message_printer.h"
#include "console/option_keys.h"
#include "console/screen.h"
#include "console/start_values.h"
#include "console/yes_no.h"
#include "indexdata/colours.h"
#include "indexdata/entry_structure.h"
#include "indexdata/file_primitives.h"
#include "indexdata/index_definition.h"
#include "indexdata/load_checks.h"
#include "indexdata/message_codes.h"
#include "indexdata/message_table.h"
#include "indexdata/program_options.h"
#include "indexdata/sort_letter.h"
#include "indexdata/unicode_codes.h"
#include "indexdata/word_lists.h"
#include "platform/console_device.h"

#include <algorithm>
#include <array>

namespace veldor {

namespace {

constexpr int DUPLICATE_SHOWN_CHARS = 20;

// Works on a copy in a fixed buffer and writes it back only when keyword_list_apply succeeds, so
// an entry that fills the buffer, or whose expansion fails, stays as it was.
void expand_keywords(std::string& entry)
{
    std::array<char, ENTRY_BUFFER_SIZE> buffer{};
    if (entry.size() >= buffer.size())
        return;
    std::size_t length = entry.copy(buffer.data(), entry.size());
    if (keyword_list_apply(keyword_table, buffer, length) >= 0)
        entry.assign(buffer.data(), length);
}

// Whether the entry's first letter lies outside the letters being loaded.
bool outside_letters(const std::string& entry, char first_letter, char last_letter)
{
    const std::uint8_t letter = entry_filing_letter(entry);
    if (letter == 0)
        return false;
    // Compared as unsigned bytes, so that a letter above 127 sorts after 'Z' also where char is
    // signed and would make it negative.
    const auto first = static_cast<std::uint8_t>(first_letter);
    const auto last = static_cast<std::uint8_t>(last_letter);
    // '[' comes right after 'Z' in the character set, so loading 'A' to 'Z' leaves such entries
    // out and 'A' to '[' takes them. With USE_CURRENT_KEYWORDS on they are kept whatever the
    // range, and `first` plays no part for them.
    if (letter == '[')
        return last < '[' && USE_CURRENT_KEYWORDS == 0;
    return letter < first || letter > last;
}

bool accepted_despite(int r)
{
    if (r >= 0)
        return true;
    if (IGNORE_MISSING_PUNCT && r >= MSG_BACKSLASH_VOLUME_PAGE && r <= MSG_CARET_VOLUME_PAGE)
        return true;
    return IGNORE_BAD_PAGE_RANGE && r == MSG_RANGE_START_NOT_BELOW_END;
}

// Asked once a run: false when the user wants brackets no longer checked.
bool keep_checking_brackets()
{
    // The answer goes straight into the setting that load_check_settings reads, so a no also turns
    // the check off for the entries that follow, until reset_load_correction.
    MISMATCHED_BRACKETS = static_cast<std::int16_t>(
        ask_yes_no(1, "Do you want to continue checking for matched brackets - (<[\xae",
                   colour_popup, colour_menu_selected, colour_menu_hot_letter,
                   HELP_PAGE_NOT_READY));
    ASK_ABOUT_BRACKETS = 0;
    return MISMATCHED_BRACKETS != 0;
}

void show_refusal(const std::string& entry, int r)
{
    // The position has the row in its high byte and the column in the low one: 6 << 8 is the start
    // of row 6. The lines leave row 10 free for the editor, and correct_bad_entry clears from row
    // 6 down afterwards.
    cprintf("%h%nCan't use entry number %ld", 6 << 8, colour_error, load_line_number);
    cprintf("%h%nEdit entry then press <ENTER>\x06", 8 << 8, colour_question);
    if (r == MSG_ENTRY_EXCEEDS_MAXIMUM_LENGTH) {
        cprintf("%h%nCurrent entry length is %d characters.  Current maximum is %d", 14 << 8,
                colour_error, static_cast<int>(entry.size()), static_cast<int>(RECSIZE));
        cprintf("%h%nShorten entry or press \x02 F4 \x01 to increase the maximum length", 16 << 8,
                colour_error);
    }
}

}  // namespace

// Holds the values the settings start with, for reset_load_correction to put back. A setting added
// to loading has to be listed here as well, or it keeps its last value after a reset.
const StartValues load_correction_start_values{USE_CURRENT_KEYWORDS, MISMATCHED_BRACKETS,
    MISMATCHED_CODE_PAIRS, ASK_ABOUT_BRACKETS, IGNORE_MISSING_PUNCT, IGNORE_BAD_PAGE_RANGE, TOMEFIX,
    QUILB, judge_cross_reference_numbers, previous_entry, load_line_number};

void reset_load_correction()
{
    load_correction_start_values.restore();
}

void show_entry_too_long(std::string_view what_now)
{
    if (BEEP_ON)
        plat::con::device().beep();
    // Only the first line of the shared message is used; without a line break find gives npos and
    // substr takes the whole text.
    const std::string_view message = error_message(MSG_ENTRY_EXCEEDS_MAXIMUM_LENGTH)->message;
    MessageBox box;
    message_box_create(box,
                       std::string(message.substr(0, message.find('\n'))) + "\n\n" +
                           std::string(what_now) + "\n\nPress any key ==>",
                       colour_error, -1, -1);
    const MessageBoxGuard guard{box};
    message_box_wait(box);
}

LoadCheckSettings load_check_settings()
{
    LoadCheckSettings settings;
    settings.mismatched_brackets = MISMATCHED_BRACKETS != 0;
    settings.mismatched_code_pairs = MISMATCHED_CODE_PAIRS != 0;
    settings.insert_volumes = TOMEFIX != 0;
    settings.four_digits_are_years = QUILB != 0;
    settings.cross_reference_numbers = judge_cross_reference_numbers;
    return settings;
}

int correct_bad_entry(std::string& entry, char first_letter, char last_letter, bool print,
                      int mode)
{
    BracketCheck brackets;
    if (USE_CURRENT_KEYWORDS)
        expand_keywords(entry);
    bool duplicate_failed = false;
    // Done once, ahead of the loop, so a "_" typed while editing is not filled in here. A failure
    // leaves the entry unchanged and does not stop it: the notice stays on the screen while the
    // entry goes on to the checks.
    if (mode != LOAD_MODE_HTML && duplicate_subheadings(entry, previous_entry) < 0) {
        duplicate_failed = true;
        cprintf("%h%nCan't duplicate %s\x06", (screen_rows - 2) << 8, colour_error,
                entry.substr(0, DUPLICATE_SHOWN_CHARS));
    }
    if (REPLACE_PRCS)
        codes_to_chars(entry);
    if (EXPAND_PRCS && chars_to_codes(entry, RECSIZE) < 0)
        show_error(MSG_TOO_LONG_IF_CODES_REPLACED, ERROR_BOX);

    for (;;) {
        bool temporary_pages = false;
        const int r = check_edited_entry(entry, brackets, load_check_settings(), temporary_pages);
        if (temporary_pages)
            show_error(MSG_CANT_MERGE_TEMPORARY_PAGE_NUMBERS, ERROR_BOX);
        // Looked at after the check, which may have changed the start of the entry, but before the
        // refusal is shown: "dogs, 27-22" is passed over when loading 'A' to 'C' without the user
        // being asked to mend its page range.
        if (outside_letters(entry, first_letter, last_letter))
            return LOAD_OUTSIDE_LETTERS;
        if (accepted_despite(r))
            break;
        // F4 gives the longer record at once, as the lines under the entry say.
        if (r == MSG_ENTRY_EXCEEDS_MAXIMUM_LENGTH)
            show_entry_too_long("Shorten entry or press F4 to increase the maximum length");
        else
            show_error(r, ERROR_BOTTOM_LINE);
        // A no accepts the entry as it stands, unmatched bracket included; a yes goes on to the
        // editor like any other refusal. The question has to be the last condition, as evaluating
        // it already asks the user.
        if (r >= MSG_MISMATCHED_QUOTES && r <= MSG_MISMATCHED_PARENTHESES && ASK_ABOUT_BRACKETS &&
            !keep_checking_brackets())
            break;
        if (print && message_printer)
            message_printer->print_string(entry + "\n");
        show_refusal(entry, r);
        // An entry already longer than the record is edited as it is, without the editor's
        // own message about its length.
        const KeyCode key = edit_line(
            {}, entry,
            {.row = 10, .maximum = std::max(static_cast<int>(RECSIZE),
                                            static_cast<int>(entry.size()))});
        if (key == KEY_ABANDON) {
            cprintf("%h%nAre you sure you want to stop (Y or N)? ", (screen_rows - 3) << 8,
                    colour_question);
            // Any answer but Y goes back to the check with the text as edited so far.
            if (wait_option_key("YN\r", 'N') == 'Y')
                return LOAD_STOPPED;
        } else if (key == KEY_CTRL_B) {
            // The edits stay in `entry`, so the caller can pass it in again once the record is
            // longer.
            return -static_cast<int>(entry.size());
        }
        clear_rect(0, 6, screen_cols - 1, screen_rows - 1);
        set_cursor_shape(CURSOR_BLOCK);
    }
    if (duplicate_failed)
        clear_rect(0, screen_rows - 2, screen_cols - 1, screen_rows - 2);
    // Reached only by an accepted entry; the returns inside the loop leave previous_entry as it
    // was.
    previous_entry = entry;
    return static_cast<int>(entry.size());
}

}  // namespace veldor
