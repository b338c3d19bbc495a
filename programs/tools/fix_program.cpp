/*
 * Copies a text file entry by entry into a second file, correcting each on the way. tomefix_main
 * loads the keywords and picks command-line or interactive set-up; both end in process, which
 * reads a line, fills in its repeated subheadings, runs correct_entry and writes the result. An
 * entry that fails goes to the line editor and is then checked again from the first step.
 * FixSettings carries the pairs and options along this path, while RECSIZE and NO_ROMAN are
 * globals that must be set before process starts.
 */
#include "fix_program.h"

#include "console/error_display.h"
#include "console/formatted_output.h"
#include "console/key_reader.h"
#include "console/line_editor.h"
#include "console/option_dialogs.h"
#include "console/option_keys.h"
#include "console/option_menu.h"
#include "console/program_exit.h"
#include "console/report_lines.h"
#include "console/screen.h"
#include "console/yes_no.h"
#include "indexdata/colours.h"
#include "indexdata/entry_checks.h"
#include "indexdata/entry_structure.h"
#include "indexdata/file_primitives.h"
#include "indexdata/index_definition.h"
#include "indexdata/load_checks.h"
#include "indexdata/message_codes.h"
#include "indexdata/sort_letter.h"
#include "tool_files.h"
#include "tool_startup.h"

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <string>

namespace veldor {

namespace {

constexpr int DEFAULT_RECORD_LENGTH = 3003;
constexpr int NAME_MAX = 80;
constexpr int ARGUMENT_COUNT = 5;
constexpr int ENTRY_LENGTH_MIN = 30;
// The rows of the explanation above the questions, without its keyword lines.
constexpr int EXPLANATION_ROWS = 15;

constexpr std::string_view usage =
    "\x0c"
    "Command line syntax is \n\n"
    "TOMEFIX <input-file> <output-file> <record-length> <check-flag> <roman-flag>\n"
    "where\n"
    "input-file is input file name\n"
    "output-file is output file name\n"
    "record-length is maximum permissable length of entries\n"
    "check-flag is + if you want to check entry length, - if you don't\n"
    "roman-flag is + if you want to account for roman numerals in pages, - if not\n\n\n"
    " Press any key ==> ";

// Waits for Enter (the usage and the command-line failures read a line).
void wait_for_enter()
{
    show_cursor();
    while (await_key() != KEY_ENTER) {
    }
}

// A command-line failure: the message, "Press any key ==> " lower, Enter, code 1.
[[noreturn]] void command_line_failure(std::string_view message)
{
    cprintf("%n%s\n\nPress any key ==> ", colour_error, message);
    wait_for_enter();
    // Throwing here keeps the caller from going on with a file that did not open or a length it
    // refused.
    throw ProgramExit{1};
}

void show_explanation(const FixSettings& settings)
{
    clear_screen();
    set_cursor(0, 1);
    centred_line(colour_menu_inverted, " V E L D O R    T O M E F I X    P R O G R A M ", 2);
    cprintf("%nThis program will process a file prior which has been prepared using a text\n"
            "editor prior to loading it into VELDOR by the \"Copy a backup file\" option.\n"
            "It will\n"
            "    i)   Perform punctuation corrections and checks\n"
            "    ii)  Replace %d keywords\n",
            colour_information, static_cast<int>(settings.pairs.size()));
    // Each pair takes a row of its own, which is why interactive_mode adds the number of pairs to
    // EXPLANATION_ROWS when it places the questions.
    for (const KeywordPair& pair : settings.pairs)
        cprintf("        \x02%s\x01  by  \x02%s\x01\n", pair.keyword, pair.replacement);
    cprintf("    iii) Duplicate subheadings denoted by _\n\n"
            "TOMEFIX also inserts volume numbers in appropriate places, so that\n"
            "\"cows 1.14, 19, 22, 2.11, 33\" is changed to \"cows 1.14, 1.19, 1.22, 2.11, 2.33\".\n"
            "Volume separators such as \": \" between page references\n"
            "(\"cows 1.14, 19, 22: 2.11, 33\") must be replaced with commas before processing.\n\n");
}

// `yes` goes in as the current setting and comes back as the answer, so the caller must load it
// first and store it afterwards.
void ask_setting(int& yes, std::string_view question)
{
    yes = ask_yes_no(yes, question, colour_popup, colour_menu_selected, colour_menu_hot_letter,
                     HELP_PAGE_NOT_READY);
}

// The option screen, until Enter. F1 ends the program.
void option_screen(FixSettings& settings)
{
    for (;;) {
        // The whole screen is drawn again on each pass, so a setting just changed shows its new
        // value.
        clear_screen();
        option_line(0, "Allow for roman numerals in page numbers? ");
        // NO_ROMAN is a negative flag: 0 means roman numerals are accepted. It is turned round for
        // display here and turned back when the answer is stored.
        show_yes_no(NO_ROMAN == 0);
        option_line(1, "Maximum entry length ");
        cprintf("%d", settings.maximum_entry_length);
        option_line(2, "Treat \"1234.5\" as a volume number? ");
        show_yes_no(!settings.four_digits_are_years);
        cprintf("%h%nSet options if needed.  Press <RETURN> to proceed ==> ",
                (screen_rows - 2) << 8, colour_question);
        int yes = 0;
        switch (wait_option_key("ABC\r\x11", KEY_ENTER)) {
        case 'A':
            yes = NO_ROMAN == 0;
            ask_setting(yes, "Do you want roman numerals recognized as\r\npart page numbers?");
            NO_ROMAN = static_cast<std::int16_t>(yes ? 0 : 1);
            break;
        case 'B':
            settings.maximum_entry_length =
                number_box("maximum entry length", settings.maximum_entry_length,
                           ENTRY_LENGTH_MIN, ENTRY_BUFFER_SIZE, -1, -1);
            break;
        case 'C':
            // The question asks about volumes but the field records years, so the value is
            // inverted both before and after asking. Answering yes stores false.
            yes = !settings.four_digits_are_years;
            ask_setting(yes, "Do you want page references with a . after 4 digits\n"
                             "to be treated as volume numbers?");
            settings.four_digits_are_years = !yes;
            break;
        case KEY_ABANDON:
            tool_exit(0);
        default:
            return;
        }
    }
}

// The "_" fields of `line` from the entry before; a failure is shown and the line goes on as
// it is.
void fill_subheadings(std::string& line, const std::string& previous)
{
    if (duplicate_subheadings(line, previous) >= 0)
        return;
    // The message takes three rows and only those are cleared afterwards: on a 25-row screen, rows
    // 21 to 23. The progress display above them stays.
    const int row = screen_rows - 4;
    cprintf("%h%n%s\x06\nCan't duplicate\x06\nPress any key \x06", row << 8, colour_error, line);
    show_cursor();
    await_key();
    clear_rect(0, row, screen_cols - 1, row + 2);
}

// Corrects `entry` until it passes, with the user editing it after each failure. False when
// the user stops the run.
bool correct_until_it_passes(std::string& entry, FixSettings& settings, std::int32_t written)
{
    // Every edit sends the entry through all the corrections again, because new text can break a
    // check that passed before. Keywords replaced before a later step failed stay replaced in the
    // text the user edits.
    for (int r = correct_entry(entry, settings); r < 0; r = correct_entry(entry, settings)) {
        show_error(r, ERROR_BOX);
        if (r == MSG_ENTRY_EXCEEDS_MAXIMUM_LENGTH) {
            // The position given to %h holds the row in its high byte, so 14 << 8 is the start of
            // row 14.
            cprintf("%h%nCurrent entry length is %d characters.\x06\n"
                    "Press F4 to accept this entry and increase the maximum length\x06",
                    14 << 8, colour_error, static_cast<int>(entry.size()));
        }
        cprintf("%h%nCan't use entry number %ld\x06", 6 << 8, colour_error, written);
        cprintf("%h%nEdit entry then press <return>\x06", 8 << 8, colour_question);
        const KeyCode key = edit_line({}, entry, {.row = 10, .maximum = RECSIZE});
        // Only Y gives up the run. With another answer the prompt is cleared and the loop checks
        // the entry again, which brings the editor back if it still fails.
        if (key == KEY_ABANDON) {
            cprintf("%h%nAre you sure you want to stop (Y or N)? \x06", (screen_rows - 1) << 8,
                    colour_question);
            const KeyCode answer = wait_option_key("YN\r", 'N');
            clear_rect(0, screen_rows - 1, screen_cols - 1, screen_rows - 1);
            if (answer == 'Y')
                return false;
        } else if (key == KEY_CTRL_B) {
            // The new maximum is the length of the entry as the editor left it, not as it was when
            // the check failed.
            settings.maximum_entry_length = static_cast<int>(entry.size());
        }
        // Clears from row 6 down, which removes the prompts and the edited text but keeps the
        // "Copying" line on row 3.
        clear_rect(0, 6, screen_cols - 1, screen_rows - 1);
    }
    return true;
}

// Copies until the input ends or the user stops, then leaves through tool_exit, so callers have
// nothing to do after it. `interactive` only decides whether the closing message waits for a key;
// a failed entry asks for an edit in both modes.
void process(plat::fs::Stream& input, std::string_view input_name, plat::fs::Stream& output,
             std::string_view output_name, FixSettings& settings, bool interactive)
{
    clear_screen();
    cprintf("%h%nCopying %s to %s\x06", 3 << 8, colour_information, input_name, output_name);
    std::string previous;
    std::string line;
    std::int32_t written = 0;
    std::size_t longest = 0;
    while (read_file_line(line, input, false) >= 0) {
        // The result can be ignored: on failure the line is unchanged, and correct_entry makes the
        // same replacement again and reports the code. Doing it here first lets the subheading
        // step see the replaced text.
        replace_keywords(line, settings.pairs);
        fill_subheadings(line, previous);
        // Stopping only leaves the loop, so the output is still closed and keeps the entries
        // written so far. The refused entry is not written.
        if (!correct_until_it_passes(line, settings, written))
            break;
        write_output_line(output, line, output_name, 1);
        longest = std::max(longest, line.size() + 1);
        cprintf("%h%n%ld\x06", 18 << 8, colour_information, written);
        ++written;
        // Keeps the entry as it was written, not as it was read. A run of lines that begin with
        // "_" can therefore each take its heading from the one before, including changes the user
        // made in the editor.
        previous = line;
    }
    close_output(output, output_name, 1);
    input.close();
    cprintf("%h%nFinished correcting %ld lines\x06\nMaximum length found = %ld\x06\n"
            "Press any key ==> ",
            (screen_rows - 4) << 8, colour_information, written,
            static_cast<std::int32_t>(longest));
    if (interactive) {
        show_cursor();
        await_key();
    }
    tool_exit(0);
}

// Reads `arguments` by index without checking its size; tomefix_main calls it only with exactly
// ARGUMENT_COUNT of them.
void command_line_mode(std::span<const std::string_view> arguments, FixSettings& settings)
{
    const std::string input_name(arguments[0]);
    const std::string output_name(arguments[1]);
    // strtol needs text that ends in a null character, which a string_view does not promise, hence
    // the temporary string.
    const long length = std::strtol(std::string(arguments[2]).c_str(), nullptr, 10);
    NO_ROMAN = static_cast<std::int16_t>(arguments[3].starts_with('+') ? 0 : 1);

    plat::fs::Stream input = plat::fs::fopen(input_name, "rb");
    if (!input)
        command_line_failure("Can't find file.");
    // Must come before fopen_replacing, which would otherwise be opening the very file that is
    // still to be read.
    if (plat::fs::same_file(output_name, input_name))
        command_line_failure("Can't write over the file being read.");
    plat::fs::Stream output = plat::fs::fopen_replacing(output_name, true);
    if (!output)
        command_line_failure("Can't open file.");
    // A negative length has to be refused before the cast below, which would turn -1 into 65535.
    if (length > ENTRY_BUFFER_SIZE || length < 0)
        command_line_failure("Unusable record length: " + std::to_string(length));
    // The record length bounds what keyword replacement and tidying may make of an entry, and
    // what the correction editor takes.
    RECSIZE = static_cast<std::uint16_t>(length);
    process(input, input_name, output, output_name, settings, false);
}

// With 3 pairs on a 25-row screen the first question goes on row min(15 + 3, 21) = 18 and the
// second on row 20. From 6 pairs on, the first stays at row 21 and covers the end of the
// explanation.
void interactive_mode(FixSettings& settings)
{
    show_explanation(settings);
    // The questions follow the explanation, whose length depends on the keywords, and keep
    // the rows they need on the screen.
    const int row = std::min(EXPLANATION_ROWS + static_cast<int>(settings.pairs.size()),
                             screen_rows - 4);
    std::string input_name;
    plat::fs::Stream input;
    if (!ask_input_file("Enter the name of the file to be corrected ==> ", NAME_MAX, row,
                        input_name, input))
        tool_exit(0);
    set_cursor(0, row + 1);
    clear_to_bottom();
    std::string output_name;
    plat::fs::Stream output;
    if (!ask_output_file("Enter a name for the new corrected file ==> ", NAME_MAX, row + 2,
                         output_name, input_name, output))
        tool_exit(0);
    option_screen(settings);
    process(input, input_name, output, output_name, settings, true);
}

}  // namespace

// The order matters: replacement may bring in untidy text, so tidying follows it, and the sort
// letter and page references are then looked for in the tidied entry. The first failure returns at
// once, and changes made by earlier steps remain in `entry`.
int correct_entry(std::string& entry, const FixSettings& settings)
{
    if (const int r = replace_keywords(entry, settings.pairs); r < 0)
        return r;
    if (const int r = tidy_entry(entry); r < 0)
        return r;
    if (first_sort_letter(entry) == NO_POSITION)
        return MSG_FIRST_LETTER_NOT_RECOGNIZED;
    std::ptrdiff_t last_comma = NO_POSITION;
    int error = 0;
    const std::ptrdiff_t page_part = find_page_refs(entry, last_comma, error);
    // An entry without page references is valid, and there is nothing left to number or check.
    if (page_part == NO_POSITION)
        return 0;
    const auto at = static_cast<std::size_t>(page_part);
    // A reference without a volume takes the one before it: in "cows 1.14, 19, 2.11, 33" the 19
    // becomes 1.19 and the 33 becomes 2.33. With four_digits_are_years set, "cows 1995.3, 4" stays
    // as it is.
    if (const int r = insert_volume_prefixes(entry, at, settings.four_digits_are_years,
                                             MAX_LINE_CHARS);
        r < 0)
        return r;
    // `at` is used again after the insertion, which relies on prefixes being added only from that
    // offset on. Text before the references is not part of this check.
    return check_entry_markup(std::string_view(entry).substr(at));
}

void tomefix_main(std::span<const std::string_view> arguments)
{
    FixSettings settings;
    plat::fs::Stream keywords = plat::fs::fopen("AMEND.DAT", "rb");
    // Without an "AMEND.DAT" the stream is not open and the list stays empty, so the program runs
    // with no keyword replacement.
    settings.pairs = load_keyword_pairs(keywords);
    keywords.close();
    start_tool({"default7.opt", "default8.opt"});
    RECSIZE = DEFAULT_RECORD_LENGTH;  // until the command line gives another
    // This call does not return, since process ends the program. The test below therefore sees
    // only other argument counts: none leads to the questions, any other number to the usage text.
    if (arguments.size() == ARGUMENT_COUNT)
        command_line_mode(arguments, settings);
    if (!arguments.empty()) {
        cprintf("%n%s", colour_information, usage);
        wait_for_enter();
        tool_exit(0);
    }
    interactive_mode(settings);
}

}  // namespace veldor
