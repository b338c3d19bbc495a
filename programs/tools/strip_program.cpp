/*
 * Asks for a backup file, an output file and a prefix, then copies the lines that begin with the
 * prefix, without it. The order of the questions matters: the output question needs the input name
 * so that it can refuse the file being read. Leaving any question ends the run with code 0 before
 * a line is copied, and a completed copy ends it with code 1. strip_prefix both decides on a line
 * and edits it, so copy_lines can use it as its filter.
 */
#include "strip_program.h"

#include "console/formatted_output.h"
#include "console/line_editor.h"
#include "console/report_lines.h"
#include "console/screen.h"
#include "indexdata/colours.h"
#include "tool_files.h"
#include "tool_startup.h"

namespace veldor {

namespace {

constexpr int NAME_MAX = 80;
constexpr int TEXT_MAX = 3003;
constexpr int NAME_ROW = 12;

constexpr std::string_view explanation =
    "This program asks for a backup file to read, a name for the output file and the\n"
    "text that selects the lines.  Each line that begins with the text is written to\n"
    "the output file without it; every other line is left out.\n\n"
    "For example, if authors were entered under A with the prefix \"a, \" and subjects\n"
    "under S with the prefix \"s, \", the two can be split into separate backup\n"
    "files by stripping first \"a, \" and then \"s, \" into different output files\n"
    "(the space must be typed).\n";

}  // namespace

bool strip_prefix(std::string& line, std::string_view prefix)
{
    // Tested before anything is erased, so a rejected line stays as it was. An empty prefix
    // matches every line and removes nothing.
    if (!line.starts_with(prefix))
        return false;
    // Only the one occurrence at the start goes: with "a, " the line "a, a, 5" becomes "a, 5".
    line.erase(0, prefix.size());
    return true;
}

void strip_main()
{
    start_tool({"default7.opt", "default8.opt"});
    clear_screen();
    set_cursor(0, 1);
    centred_line(colour_menu_inverted, " V E L D O R   S T R I P   P R O G R A M ", 2);
    cprintf("%n%s", colour_information, explanation);

    std::string input_name;
    plat::fs::Stream input;
    if (!ask_input_file("Enter the name of the VBK file to be read ==> ", NAME_MAX, NAME_ROW,
                        input_name, input))
        tool_exit(0);
    // A "Can't find file." message from an earlier try may still be on the bottom row, since
    // ask_input_file leaves it there on success.
    set_cursor(0, NAME_ROW + 1);
    clear_to_bottom();
    std::string output_name;
    plat::fs::Stream output;
    if (!ask_output_file("Enter a name for the output file ==> ", NAME_MAX, NAME_ROW + 2,
                         output_name, input_name, output))
        tool_exit(0);
    // The output is already open here, but leaving now keeps an existing file of that name,
    // because only close_output puts the new one in place.
    std::string prefix;
    if (edit_line("Enter a the text to be removed ==> ", prefix,
                  {.row = NAME_ROW + 4, .maximum = TEXT_MAX}) == KEY_ABANDON)
        tool_exit(0);

    clear_screen();
    cprintf("%nCopying %s to %s\n\nSelecting lines beginning with %s\n\n", colour_information,
            input_name, output_name, prefix);
    const CopyCounts counts = copy_lines(
        input, output, output_name, [&](std::string& line) { return strip_prefix(line, prefix); });
    // Goes to row 6 and ends with a line feed, so the second count lands on row 7, above the key
    // prompt that tool_exit puts on row 8.
    report_source_lines(input_name, counts.read);
    cprintf("%nNumber of lines in stripped file (%s): %ld\x06\n", colour_information, output_name,
            counts.written);
    tool_exit(1);
}

}  // namespace veldor
