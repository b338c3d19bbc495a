/*
 * Draws a full screen of load options and changes the settings behind them, one key at a time,
 * until the user goes on or abandons. The loop in read_backup_options redraws everything before it
 * waits for a key, so a setting changed by a question or through the option-file keys shows at
 * once. The settings are shared variables of the program, written as soon as a question is
 * answered. Leaving with F1 therefore does not bring the earlier values back; the returned key
 * only tells the caller whether to load.
 */
#include "importing/backup_options.h"

#include "importing/option_files.h"
#include "importing/util_options.h"

#include "console/formatted_output.h"
#include "console/help_pages.h"
#include "console/option_keys.h"
#include "console/option_menu.h"
#include "console/screen.h"
#include "console/yes_no.h"
#include "indexdata/colours.h"
#include "indexdata/load_correction.h"
#include "indexdata/program_options.h"
#include "sortmerge/collation_tables.h"
#include "sortmerge/merge_settings.h"

namespace veldor {

namespace {

constexpr std::string_view HELP_PAGE = "read_backup.htm";
constexpr int NOTE_ROW = 14;

void show_backup_options(std::string_view file_name, std::string_view verb)
{
    select_palette(two_column_menus_palette);
    clear_screen();
    cprintf("%h%nReady to %s file: \x02%s\x01", 0, colour_information, verb, file_name);
    option_line(0, "First letter ");
    show_option_key(FIRST_LETTER);
    option_line(1, "Last letter ");
    show_option_key(LAST_LETTER);
    option_line(2, "Messages on printer? ");
    show_yes_no(PRINT_MESSAGE);
    option_line(3, "Ignore missing ^ and \\ in volume numbers? ");
    show_yes_no(IGNORE_MISSING_PUNCT);
    option_line(4, "Ignore bad page ranges? ");
    show_yes_no(IGNORE_BAD_PAGE_RANGE);
    option_line(5, "Test page ranges allowing for squash? ");
    show_yes_no(SQUASH);
    option_line(6, "Check for mismatched ()<>[]\xae\xaf\"\" ");
    show_yes_no(MISMATCHED_BRACKETS);
    option_line(7, "Check for mismatched code pairs? ");
    show_yes_no(MISMATCHED_CODE_PAIRS);
    option_line(8, "Help ");
    cprintf("%h%n"
            "Users of earlier versions: volume.page numbers in the form ^vv.pp^ or \\vv.pp\\\n"
            "are refused (the correct form is ^vv^.^pp^ and \\vv\\.\\pp\\); option D loads\n"
            "them for the merge to correct. Bad page ranges (cows 22-21) are checked:\n"
            "option F avoids questions about squashed ranges (cows, 221-6) and option E\n"
            "disables the range test.",
            NOTE_ROW << 8, colour_information);
    cprintf("%h%n%s", (screen_rows - 3) << 8, colour_information, UTIL_OPTION_FILE_KEYS);
    cprintf("%h%nChange options as needed then press <ENTER> ==> ", (screen_rows - 2) << 8,
            colour_question);
}

// The answer is cast back to the flag's own type, so one helper serves settings of different
// types.
template <typename Flag>
void ask_flag(Flag& flag, std::string_view question)
{
    flag = static_cast<Flag>(ask_yes_no(flag != 0, question, colour_popup, colour_menu_selected,
                                        colour_menu_hot_letter, HELP_PAGE));
}

// The letter passes through char for the question and comes back unsigned, so that a letter above
// 127 stays a usable index into FIRST_LETTER_TABLE instead of turning negative.
std::uint8_t ask_loaded_letter(std::uint8_t current, std::string_view what)
{
    return static_cast<std::uint8_t>(
        ask_letter(static_cast<char>(current), what, "loaded", '['));
}

}  // namespace

KeyCode read_backup_options(std::string_view file_name, std::string_view verb)
{
    for (;;) {
        show_backup_options(file_name, verb);
        // A new option needs its letter in this string as well as a case below.
        const KeyCode key = option_menu_keys("ABCDEFGHI\x0c$\x1b\r\x11", KEY_ENTER, HELP_PAGE);
        switch (key) {
        case 'A': FIRST_LETTER = ask_loaded_letter(FIRST_LETTER, "first"); break;
        case 'B': LAST_LETTER = ask_loaded_letter(LAST_LETTER, "last"); break;
        case 'C': ask_flag(PRINT_MESSAGE, "Do you want messages on the printer?"); break;
        case 'D':
            ask_flag(IGNORE_MISSING_PUNCT, "Do you want to load entries with bad volume "
                                           "punctuation\neg ^10.14^ so they can be corrected "
                                           "automatically by the merge?");
            break;
        case 'E':
            ask_flag(IGNORE_BAD_PAGE_RANGE, "Do you want to load entries with bad page ranges\n"
                                            "eg 27-22 so they can be tagged later by the merge?");
            break;
        case 'F':
            ask_flag(SQUASH, "Do you want to test for bad page ranges allowing for the fact\n"
                             "that they might have been squashed (eg 101-6 instead of 101-106)?");
            break;
        case 'G':
            ask_flag(MISMATCHED_BRACKETS, "Do you want to check for mismatched\nbrackets and "
                                          "double quotes (()<>[]\xae\xaf\"\")");
            break;
        case 'H':
            ask_flag(MISMATCHED_CODE_PAIRS, "Do you want to check for mismatched\ncode pairs?");
            break;
        case 'I': show_help(HELP_PAGE); break;
        case KEY_ENTER:
        case KEY_ABANDON:
            // Mapped only on the way out, so that the screen shows the letters as they were
            // chosen. The mapped values replace the settings themselves, for F1 as well as Enter,
            // and are what a later call starts from.
            FIRST_LETTER = FIRST_LETTER_TABLE[FIRST_LETTER];
            LAST_LETTER = FIRST_LETTER_TABLE[LAST_LETTER];
            return key;
        default:
            // Keys without a case of their own, Escape among them, go to the option-file handler;
            // the next redraw shows whatever it changed.
            util_option_file_key(key);
            break;
        }
    }
}

}  // namespace veldor
