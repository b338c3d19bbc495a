/*
 * Asks how the page-order index or text file is to be made and leaves the answers in the shared
 * page-order state. run_page_order_screens shows the first screen, and for a text file also the
 * second screen and a confirmation; a refusal at either starts again from the first. Each screen
 * redraws itself from the state after every option, so a changed value shows at once. Only when
 * all is accepted are the prefix and the limits settled for the work that follows.
 */
#include "screens/page_order_screens.h"

#include "state/page_order_state.h"

#include "console/file_selector.h"
#include "console/formatted_output.h"
#include "console/index_descriptions.h"
#include "console/key_codes.h"
#include "console/key_reader.h"
#include "console/option_dialogs.h"
#include "console/option_keys.h"
#include "console/option_menu.h"
#include "console/program_exit.h"
#include "console/resolve_path.h"
#include "console/screen.h"
#include "console/yes_no.h"
#include "indexdata/colours.h"
#include "indexdata/index_definition.h"
#include "indexdata/program_title.h"
#include "indexdata/utility_routines.h"
#include "platform/files.h"

#include <array>
#include <cctype>

namespace veldor {

namespace {

constexpr int HELP_ROW = 13;
constexpr int FIRST_PROMPT_ROW = 6;
constexpr int TEXT_FILE_PROMPT_ROW = 11;
constexpr std::string_view SET_OPTIONS_PROMPT =
    "Set options if needed.  Press <ENTER> to proceed, F1 to cancel ==> ";

void show_page_order_help()
{
    cprintf("%h%nThis will convert the index into page number order and, at the same time,\n"
            "separate multiple page references.  The page-order index will be automatically\n"
            "loaded and with a, in front of each entry.  The index may be converted back to\n"
            "alphabetical order from the utilities menu.\n\n"
            "If B is set to Yes a DOS text file (ASCII) file in page order will be\n"
            "created with the extension .PNO.  In this case your current index will be\n"
            "unaffected.",
            HELP_ROW << 8, colour_information);
}

void show_text_file_help()
{
    cprintf("%h%nThis function will allow you to convert an index into page number order and, "
            "at\nthe same time, separate multiple page references.  It will make a text file\n"
            "with the extension .PNO.  You should check that the name of the page order file\n"
            "(F) is suitable.  Your current index will be preserved.  Options B-E can be\n"
            "used to select a subset of the current index for the page order index.  If\n"
            "option G is set to Yes all the queries and keywords in your current index will\n"
            "be placed at the beginning of the page order file.",
            HELP_ROW << 8, colour_information);
}

// Bridges the integer flags of the shared state and the yes/no box: any value but 0 counts as Yes,
// and callers narrow the answer back to 16 bits.
int ask_yes_no_setting(int current, std::string_view question)
{
    return ask_yes_no(current != 0, question, colour_popup, colour_menu_selected,
                      colour_menu_hot_letter, HELP_PAGE_NOT_READY);
}

// F1 ends the wait just as Enter does; the key is not passed on, so callers cannot take it as a
// cancel.
void wait_for_enter_when_done()
{
    cprintf("%nPress <ENTER> when done ==> ", colour_question);
    wait_option_key("\r\x11", KEY_ENTER);
}

// The cast to unsigned char is needed because toupper is undefined for negative values, which a
// plain char above 127 can have. Empty text gives a blank to print instead of a read past the end.
char upper_first(std::string_view text)
{
    return text.empty() ? ' ' : static_cast<char>(std::toupper(static_cast<unsigned char>(text[0])));
}

void choose_page_sort_drive()
{
    clear_screen();
    cprintf("%h%nIf your backup file is very large VELPNO may need to make temporary\n"
            "files during sorting.  At present they will be made on drive %c\n\n"
            "Select new drive\n",
            1 << 8, colour_information, temp_drive);
    // The chosen drive is stored at once, before the wait for Enter, so F1 there does not undo it.
    temp_drive = static_cast<char>(choose_drive_showing_space(temp_drive));
    cprintf("%h", 6 << 8);
    wait_for_enter_when_done();
}

// The first screen until Enter; F1 ends the program.
void page_order_utility_screen()
{
    for (;;) {
        clear_screen();
        cprintf("%h%n%s: PAGE ORDER UTILITY - INDEX %s", 0, colour_information, program_title,
                index_path);
        option_line(0, "Drive for temporary files? ");
        cprintf("%c", temp_drive);
        option_line(1, "Make a text (.PNO) file? ");
        show_yes_no(make_text_file);
        show_page_order_help();
        cprintf("%h%n%s", FIRST_PROMPT_ROW << 8, colour_question, SET_OPTIONS_PROMPT);
        // The string lists the accepted keys. \x11 is F1, which comes back as KEY_ABANDON, and
        // Enter falls to the default case that accepts the screen.
        switch (wait_option_key("AB\r\x11", KEY_ENTER)) {
        case 'A':
            choose_page_sort_drive();
            break;
        case 'B':
            make_text_file = static_cast<std::int16_t>(ask_yes_no_setting(
                make_text_file, "Do you want to make a text file in page number order?"));
            break;
        case KEY_ABANDON:
            program_exit(0);
        default:
            return;
        }
    }
}

// One row of the limits table. The pointer to member names a field of SelectionLimits, so the same
// row serves for showing the value and for changing it.
struct LimitLine {
    std::string_view label;
    std::string_view prompt;
    std::uint64_t SelectionLimits::*limit;
};

// The order is part of the keys: B to E select rows 0 to 3, as in 'D' - 'B' = 2, the lowest
// volume. Moving a row changes which letter sets which limit, and both the drawing and the key
// handling follow it.
constexpr std::array<LimitLine, 4> limit_lines = {{
    {"Lowest page number to be included ",
     "lowest page number to be included in the page order file", &SelectionLimits::lowest_page},
    {"Highest page number to be included ",
     "highest page number to be included in the page order file", &SelectionLimits::highest_page},
    {"Lowest volume number to be included ",
     "lowest volume number to be included in the page order file",
     &SelectionLimits::lowest_volume},
    {"Highest volume number to be included ",
     "highest volume number to be included in the page order file",
     &SelectionLimits::highest_volume},
}};

void draw_text_file_screen()
{
    clear_screen();
    cprintf("%h%nVELDOR PAGE ORDER TEXT FILE UTILITY - INDEX %s", 0, colour_information,
            index_path);
    option_line(0, "Prefix to be added to each line ");
    write_inverse_text(page_order_prefix);
    for (std::size_t i = 0; i < limit_lines.size(); ++i) {
        // Option 0 is the prefix under A, so row i of the table is option i + 1. The four rows
        // take 1 to 4, and the fixed numbers 5 and 6 below must move, with their letters, if a row
        // is added.
        option_line(static_cast<int>(i) + 1, limit_lines[i].label);
        cprintf("%s", std::to_string(selection_limits.*limit_lines[i].limit));
    }
    option_line(5, "Name of page order index ");
    cprintf("%s", page_order_name);
    option_line(6, "Include queries and keywords? ");
    show_yes_no(include_queries);
    show_text_file_help();
    cprintf("%h%n%s", TEXT_FILE_PROMPT_ROW << 8, colour_question, SET_OPTIONS_PROMPT);
}

// The text-file screen until Enter (true) or F1 (false: back to the first screen).
bool text_file_screen()
{
    // Prefix and name start afresh on each entry, so going back to the first screen loses them.
    // The limits and the choice about queries are not reset here and keep what was set before.
    page_order_prefix.clear();
    // The suffix is added to the whole path: an index at /books/garden gets /books/garden.PNO.
    page_order_name = index_path + ".PNO";
    for (;;) {
        draw_text_file_screen();
        const KeyCode key = wait_option_key("ABCDEFG\r\x11", KEY_ENTER);
        switch (key) {
        case 'A':
            edit_field("text to be inserted before each line of page order file",
                       page_order_prefix, static_cast<int>(PAGE_ORDER_PREFIX_MAX));
            // The field is edited in its stored form, ending in a comma and a blank. Normalising
            // it again removes and restores that ending, so opening and accepting it adds no
            // second comma.
            page_order_prefix = normalise_prefix(page_order_prefix);
            break;
        case 'B':
        case 'C':
        case 'D':
        case 'E': {
            const LimitLine& line = limit_lines[static_cast<std::size_t>(key - 'B')];
            // A reference into selection_limits, so the assignment below changes the shared state
            // directly.
            std::uint64_t& limit = selection_limits.*line.limit;
            // The box takes signed numbers while the limits are unsigned, hence the casts both
            // ways; 0 and HIGHEST_SELECTION_LIMIT are passed as its bounds.
            limit = static_cast<std::uint64_t>(
                ask_number_box(line.prompt, static_cast<std::int64_t>(limit), 0,
                               static_cast<std::int64_t>(HIGHEST_SELECTION_LIMIT), -1, -1,
                               colour_popup));
            break;
        }
        case 'F':
            choose_page_order_name(page_order_name);
            break;
        case 'G':
            include_queries = static_cast<std::int16_t>(ask_yes_no_setting(
                include_queries, "Do you want queries and keywords included in the page order "
                                 "file?"));
            break;
        case KEY_ABANDON:
            return false;
        default:
            return true;
        }
    }
}

// The question before a text file is written; false goes back to the first screen.
bool text_file_confirmed()
{
    clear_screen();
    if (!page_order_prefix.empty()) {
        cprintf("%h%nAre you sure you want a prefix with a text file (Y or N) ? ", 2 << 8,
                colour_question);
        return wait_option_key("YN\r", 'Y') == 'Y';
    }
    // A name not yet in use needs no question.
    if (!plat::fs::exists(page_order_name))
        return true;
    cprintf("%h%nFile: %s exists.\n\nOverwrite (Y or N)? ", 2 << 8, colour_question,
            page_order_name);
    // Enter counts as N here, the opposite of the question above, so passing this one takes a
    // typed Y.
    return wait_option_key("YN\r", 'N') == 'Y';
}

}  // namespace

// Drops commas and blanks from the text and ends it with one comma and a blank: "b, x" becomes
// "bx, ". Empty input stays empty, meaning no prefix. The test is on what was typed and not on
// what is left, so a single blank gives ", ".
std::string normalise_prefix(std::string_view typed)
{
    std::string prefix;
    for (const char c : typed)
        if (c != ',' && c != ' ')
            prefix += c;
    if (!typed.empty())
        prefix += ", ";
    return prefix;
}

// Repeats until a name resolves or F1 is pressed in the file selector. `name` is written only on
// success, so cancelling leaves the caller's name as it was.
void choose_page_order_name(std::string& name)
{
    for (;;) {
        clear_screen();
        cprintf("%h%nThe current drive for the text file is %c\n\nSelect new drive if needed\n",
                1 << 8, colour_information, upper_first(name));
        // The one drive is the root, which every full name begins with.
        choose_drive_showing_space(upper_first(name));
        cprintf("%h", 6 << 8);
        wait_for_enter_when_done();
        std::string chosen = name;
        const std::size_t slash = index_path.rfind('/');
        // Lists the files beside the index: /books/garden gives /books/, with the slash kept so
        // that the pattern can follow directly. A path without a slash gives an empty folder and
        // the bare pattern *.PNO.
        const std::string folder = slash == std::string::npos ? "" : index_path.substr(0, slash + 1);
        if (select_file(folder + "*.PNO", chosen, "Enter a name for the page order index=>",
                        LIST_DATES, 1) == KEY_ABANDON)
            return;
        // Only a result of 1 accepts the name. After any other the loop begins again with a fresh
        // copy of `name`, so the refused one is not offered a second time.
        if (resolve_path(chosen) == 1) {
            name = chosen;
            return;
        }
        clear_screen();
        cprintf("%h%nCan't use this name: %s\nPress any key ==> ", 1 << 8, colour_error, chosen);
        await_key();
    }
}

// Returns only with accepted settings; the way out without them is F1 on the first screen, which
// ends the program.
void run_page_order_screens()
{
    for (;;) {
        page_order_utility_screen();
        // Evaluated from left to right: an index in page order skips both calls, and the
        // confirmation is asked only if the text-file screen was left with Enter.
        if (make_text_file && (!text_file_screen() || !text_file_confirmed()))
            continue;
        // The prefix and the limits are the text file's: a page-order index holds every
        // reference under "a, ", however the text-file screen was left.
        if (!make_text_file) {
            page_order_prefix = PAGE_ORDER_INDEX_PREFIX;
            selection_limits = {};
        }
        // Worked out last, because the reset above replaces the whole structure, this flag
        // included. Selection is thus on only when some limit differs from its default.
        selection_limits.on = !selection_limits.at_defaults();
        return;
    }
}

}  // namespace veldor
