/*
 * Turns a backup file into either a list of its main headings or a copy without page references.
 * heads_main asks for the mode, the files and the options, then hands copy_lines a callback that
 * edits each line and says whether to write it. For the list, the callback asks a HeadingList,
 * which remembers the last heading it gave; for stripping, it calls strip_page_refs and keeps
 * every line.
 */
#include "heads_program.h"

#include "console/formatted_output.h"
#include "console/key_reader.h"
#include "console/line_editor.h"
#include "console/option_keys.h"
#include "console/report_lines.h"
#include "console/screen.h"
#include "indexdata/colours.h"
#include "indexdata/entry_structure.h"
#include "indexdata/index_definition.h"
#include "tool_files.h"
#include "tool_startup.h"

#include <cstring>

namespace veldor {

namespace {

constexpr int NAME_MAX = 255;
constexpr int SEE_ALSO_MAX = 3003;

constexpr std::string_view explanation =
    "This program can do two things:\n\n"
    "1. Make a list of all the main headings used in a backup file.  The list also\n"
    "   shows which headings are cross-referenced, when the right \"see also\" text\n"
    "   is used.  The backup file must be sorted.\n\n"
    "2. Make a copy of the backup file with all the page references stripped off.\n\n";

// 1 for the heading list, 2 for stripping; F1 ends the program.
int choose_mode()
{
    cprintf("%nPress 1 for heading list or 2 for stripping page numbers ==> ", colour_question);
    show_cursor();
    // Other keys are ignored until one of the three arrives. Subtracting '0' turns the character
    // into the mode number 1 or 2.
    for (;;) {
        const KeyCode key = await_key();
        if (key == '1' || key == '2')
            return key - '0';
        if (key == KEY_ABANDON)
            tool_exit(0);
    }
}

}  // namespace

bool HeadingList::next(std::string_view line, std::string& listed)
{
    const bool see_also = line.find(see_also_) != std::string_view::npos;
    std::string fields(line);
    std::ptrdiff_t page_part = NO_POSITION;
    bool comma_cut = false;
    // Splitting is done on a copy and ends the first field with a null character, so c_str() below
    // yields just the main heading.
    const int count = split_entry_fields(fields, page_part, comma_cut, ',');
    const std::string heading(fields.c_str());
    // Only neighbouring lines are compared, hence the need for sorted input. Lines for "cows"
    // without, with and again without the see-also text give three lines in the list.
    if (heading == previous_heading_ && see_also == previous_see_also_)
        return false;
    listed = heading;
    // A line holding the see-also text but no second field adds nothing after the heading.
    if (see_also && count > 1) {
        listed += ',';
        // The second field starts one character past the heading, just after the null that ended
        // it.
        listed += fields.c_str() + heading.size() + 1;
    }
    previous_heading_ = heading;
    previous_see_also_ = see_also;
    return true;
}

void strip_page_refs(std::string& line)
{
    std::ptrdiff_t last_comma = NO_POSITION;
    int error = 0;
    const std::ptrdiff_t page_part = find_page_refs(line, last_comma, error);
    if (page_part != NO_POSITION)
        line.resize(static_cast<std::size_t>(last_comma != NO_POSITION ? last_comma : page_part));
}

void heads_main()
{
    start_tool({"default8.opt"});
    clear_screen();
    set_cursor(0, 1);
    centred_line(colour_menu_inverted, " VELDOR HEADING LIST GENERATOR ", 2);
    cprintf("%n%s", colour_information, explanation);
    const int mode = choose_mode();

    clear_screen();
    // Under the top row, which the line editor's status line takes.
    cprintf("%h%n%s selected.", 1 << 8, colour_information,
            mode == 1 ? "Make heading list" : "Strip page numbers");
    std::string input_name;
    plat::fs::Stream input;
    if (!ask_input_file("Enter the name of the VBK file to be read ==> ", NAME_MAX, 2, input_name,
                        input))
        tool_exit(0);
    set_cursor(0, 3);
    clear_to_bottom();
    std::string output_name;
    plat::fs::Stream output;
    if (!ask_output_file("Enter a name for the output file ==> ", NAME_MAX, 4, output_name,
                         input_name, output))
        tool_exit(0);

    cprintf("%h%nAccount for roman numerals in page references (Y or N)? ", 10 << 8,
            colour_question);
    NO_ROMAN = wait_option_key("YN\r", 'N') == 'Y' ? 0 : 1;

    // The spaces and carets count, since the text is searched for exactly as it stands here or as
    // the user edits it. Stripping does not use it, so mode 2 skips the question.
    std::string see_also = " ^see also^ ";
    if (mode == 1 && edit_line("Edit the \"see also\" text if needed ==> ", see_also,
                               {.row = 12, .maximum = SEE_ALSO_MAX}) == KEY_ABANDON)
        tool_exit(0);

    clear_screen();
    cprintf("%nScanning %s\n\n", colour_information, input_name);
    HeadingList list(see_also);
    const CopyCounts counts =
        copy_lines(input, output, output_name, [&](std::string& line) {
            if (mode == 2) {
                strip_page_refs(line);
                return true;
            }
            std::string listed;
            // Returning false leaves the line out of the output, so in this mode the written count
            // is the number of headings.
            if (!list.next(line, listed))
                return false;
            line = listed;
            return true;
        });
    report_source_lines(input_name, counts.read);
    if (mode == 1)
        cprintf("%nNumber of headings found: %ld\x06\n", colour_information, counts.written);
    tool_exit(1);
}

}  // namespace veldor
