/*
 * Asks for an input file, an output file and the selection settings, then copies lines under
 * control of the selection and reports how many were read and written. select_main runs these
 * steps in order and gives copy_lines a callback to select_line, which puts one line to the
 * pattern matcher. The settings tie the parts together: option_screen changes them in place,
 * select_main then prepares the text once, and select_line only reads them. Leaving early goes
 * through tool_exit(0), a finished copy through tool_exit(1).
 */
#include "select_program.h"

#include "console/formatted_output.h"
#include "console/key_reader.h"
#include "console/line_editor.h"
#include "console/option_keys.h"
#include "console/option_dialogs.h"
#include "console/option_menu.h"
#include "console/report_lines.h"
#include "console/screen.h"
#include "console/yes_no.h"
#include "indexdata/colours.h"
#include "select_pattern.h"
#include "tool_files.h"
#include "tool_startup.h"

namespace veldor {

namespace {

constexpr int SELECTION_TEXT_MAX = 78;
constexpr int INPUT_NAME_MAX = 255;
constexpr int OUTPUT_NAME_MAX = 256;
constexpr int NAME_ROW = 12;

constexpr std::string_view explanation =
    "This program will allow you to create a sub-index from an existing index.\n"
    "The sub-index will hold all the entries which contain (or, if you wish, all the\n"
    "entries which do not contain) a particular word or phrase.  It reads a backup\n"
    "(.VBK) file and produces a second backup file from which the sub-index is made.\n\n"
    "The text used for selection may contain wildcards or regular expressions, so\n"
    "the symbols \\^$?:*+-[] have a special meaning.  The Help option of the next\n"
    "screen tells you more.\n";

constexpr std::string_view pattern_help =
    "\x0c"
    "\\   A backslash quotes any other character: \\$ matches a dollar sign.  A\n"
    "    special symbol must be preceded by \\ to be found.\n"
    "^   At the beginning of the text, matches the beginning of a line.\n"
    "$   At the end of the text, matches the end of a line.\n"
    "?   Matches any character except new-line.\n"
    ":a  Matches a letter; :d a digit; :n a letter or digit; : followed by a space\n"
    "    matches a space, tab or other control character.\n"
    "*   An expression followed by * matches zero or more occurrences of it.\n"
    "+   An expression followed by + matches one or more occurrences of it.\n"
    "-   An expression followed by - matches it optionally.\n"
    "[]  A string in square brackets matches any character in it; when it begins\n"
    "    with ^, any character not in it.  a-z in brackets stands for a range.\n\n"
    "To find numbers in round brackets - (:n*)\n"
    "To find entries with the words cows and cheese in them - cows?*cheese\n"
    "To find all entries with the word query at the very end - query$\n\n";

// The present value goes into the question and the answer replaces it, so the option screen shows
// the new state when it is next drawn.
void ask_yes_no_setting(int& value, std::string_view question)
{
    value = ask_yes_no(value, question, colour_popup, colour_menu_selected,
                       colour_menu_hot_letter, HELP_PAGE_NOT_READY);
}

// The option screen, until Enter. F1 ends the program.
void option_screen(SelectSettings& settings)
{
    // The whole screen is drawn again after each option, which shows the changed value and also
    // removes the help text or a dialog.
    for (;;) {
        clear_screen();
        option_line(0, "Text used for selection ");
        cprintf("%s", settings.text);
        option_line(1, "Select entries which do not contain text ");
        show_yes_no(settings.not_flag);
        option_line(2, "Case sensitive selection? ");
        show_yes_no(settings.case_sensitive);
        option_line(3, "Select only at beginning? ");
        show_yes_no(settings.at_beginning);
        option_line(4, "Help on text for selection ");
        cprintf("%h%nChange as required; press <RETURN> when done ==> ", (screen_rows - 2) << 8,
                colour_question);
        switch (wait_option_key("ABCDE\r\x11", KEY_ENTER)) {
        case 'A':
            edit_field("text used to select the entries for the subindex", settings.text,
                       SELECTION_TEXT_MAX);
            break;
        case 'B':
            ask_yes_no_setting(settings.not_flag,
                               "Do you want do you want only the entries which do not\n"
                               "contain the selected text included in the new index?");
            break;
        case 'C':
            ask_yes_no_setting(settings.case_sensitive,
                               "Do you want the search for the selection text to be case "
                               "sensitive?");
            break;
        case 'D':
            ask_yes_no_setting(settings.at_beginning,
                               "Do you want to select only if the text is at the beginning of "
                               "the entry?");
            break;
        case 'E':
            show_pattern_help();
            break;
        case KEY_ABANDON:
            // No break follows, so this relies on tool_exit not returning; otherwise control would
            // run into the default and carry on as after Enter.
            tool_exit(0);
        default:
            return;
        }
    }
}

}  // namespace

// Changes ASCII letters only. Accented letters keep their case, so they still differ by case in a
// selection that is not case sensitive.
void upper_case_ascii(std::string& text)
{
    for (char& c : text)
        if (c >= 'a' && c <= 'z')
            c = static_cast<char>(c - 'a' + 'A');
}

// Without case sensitivity, `settings.text` must already be in upper case, as select_main leaves
// it; only the line is converted here.
bool select_line(std::string_view line, const SelectSettings& settings)
{
    // Works on a copy, so the caller's line keeps its own case.
    std::string copy(line);
    if (!settings.case_sensitive)
        upper_case_ascii(copy);
    int start = 0;
    // The matcher is told to be case sensitive in either case, because both sides have been
    // brought to upper case beforehand where that is wanted.
    const int length = settings.at_beginning
                           ? pattern_match_at_start(copy, settings.text, 1)
                           : select_pattern_find(copy, settings.text, start, 1);
    // Turns the result round when `not_flag` is set. An invalid pattern gives length 0 for each
    // line, so "a**" selects no line, or every line with `not_flag` set.
    return (length > 0) != (settings.not_flag != 0);
}

void show_pattern_help()
{
    cprintf("%n%s", colour_information, pattern_help);
    cprintf("%nPress any key ==> ", colour_question);
    show_cursor();
    // Keeps the help on the screen until a key is pressed, since option_screen clears it straight
    // after the return.
    await_key();
}

void select_main()
{
    start_tool({"default7.opt", "default8.opt"});
    clear_screen();
    set_cursor(0, 1);
    centred_line(colour_menu_inverted, " V E L D O R   S E L E C T   P R O G R A M ", 2);
    cprintf("%n%s", colour_information, explanation);

    std::string input_name;
    plat::fs::Stream input;
    // A false result ends the program here; the code below relies on having both files.
    if (!ask_input_file("Enter the name of the VBK file to be read ==> ", INPUT_NAME_MAX,
                        NAME_ROW, input_name, input))
        tool_exit(0);
    set_cursor(0, NAME_ROW + 1);
    clear_to_bottom();
    std::string output_name;
    plat::fs::Stream output;
    if (!ask_output_file("Enter a name for the output file ==> ", OUTPUT_NAME_MAX, NAME_ROW + 2,
                         output_name, input_name, output))
        tool_exit(0);

    SelectSettings settings;
    option_screen(settings);
    // Done only after the option screen has ended. Until then the text stays as typed, so case
    // sensitivity can be switched off and on again without losing its capitals.
    if (!settings.case_sensitive)
        upper_case_ascii(settings.text);

    clear_screen();
    cprintf("%h%nCopying %s to %s\nSelecting lines containing with %s\n\n", 4 << 8,
            colour_information, input_name, output_name, settings.text);
    const CopyCounts counts = copy_lines(input, output, output_name, [&](std::string& line) {
        return select_line(line, settings);
    });
    report_source_lines(input_name, counts.read);
    cprintf("%nNumber of lines in changed file (%s): %ld\x06\n", colour_information, output_name,
            counts.written);
    tool_exit(1);
}

}  // namespace veldor
