/*
 * Asks the tools' file questions, copies lines from one file to the other through a filter, and
 * reports failures. The questions loop until a file opens or the user leaves, and keep the
 * rejected name for editing. Once copying has begun there is no retry: a failed write or close
 * throws ProgramExit with the caller's code. The output must pass through close_output, since the
 * new file replaces the old one only there.
 */
#include "tool_files.h"

#include "console/formatted_output.h"
#include "console/key_codes.h"
#include "console/line_editor.h"
#include "console/option_keys.h"
#include "console/program_exit.h"
#include "console/screen.h"
#include "indexdata/colours.h"
#include "indexdata/file_primitives.h"
#include "platform/console_device.h"
#include "tool_startup.h"

namespace veldor {

namespace {

constexpr std::string_view try_again = "  Edit and try again or F1 to quit";

// A message on the bottom row, after a beep when `beep` is set.
void bottom_message(std::string_view text, bool beep)
{
    // The position holds the row in its high byte and the column in its low byte: on a screen of
    // 25 rows this is 24 << 8, the start of the last row counted from 0.
    cprintf("%h%n%s\x06", (screen_rows - 1) << 8, colour_error, text);
    if (beep)
        plat::con::device().beep();
}

// Continues where the cursor stands, so it has to come straight after bottom_message to form one
// sentence with it.
void add_try_again() { cprintf("%n%s\x06", colour_error, try_again); }

// Does not return. `format` needs exactly one %s, which takes `name`; `code` becomes the exit code
// of the tool.
void failed(std::string_view format, std::string_view name, int code)
{
    cprintf("%h%n", (screen_rows - 2) << 8, colour_error);
    cprintf(format, name);
    // No wait for a key: the message stays on the screen the tool leaves.
    throw ProgramExit{code};
}

}  // namespace

bool ask_input_file(std::string_view prompt, int max_length, int row, std::string& name,
                    plat::fs::Stream& input)
{
    // `name` is both the initial text and the answer, so after a failure the user edits the name
    // just typed.
    for (;;) {
        if (edit_line(prompt, name, {.row = row, .maximum = max_length}) ==
            KEY_ABANDON)
            return false;
        input = plat::fs::fopen(name, "rt");
        if (input)
            return true;
        bottom_message("Can't find file. ", true);
        add_try_again();
    }
}

bool ask_output_file(std::string_view prompt, int max_length, int row, std::string& name,
                     std::string_view input_name, plat::fs::Stream& output)
{
    for (;;) {
        if (edit_line(prompt, name, {.row = row, .maximum = max_length}) ==
            KEY_ABANDON)
            return false;
        // Comes before the overwrite question, so that a Y there cannot give up the file being
        // read.
        if (plat::fs::same_file(name, input_name)) {
            bottom_message("Can't write over the file being read.", true);
            add_try_again();
            continue;
        }
        if (plat::fs::exists(name)) {
            cprintf("%h%n%s exists; Overwrite (Y or N)? \x06", (screen_rows - 1) << 8,
                    colour_question, name);
            // Enter is among the accepted keys and counts as the default Y; only N goes back to
            // the name.
            if (wait_option_key("YN\r", 'Y') == 'N') {
                bottom_message({}, false);
                add_try_again();
                continue;
            }
        }
        // An existing file is still whole after this call; its contents change when the output is
        // closed.
        output = plat::fs::fopen_replacing(name, true);
        if (output) {
            bottom_message({}, false);
            return true;
        }
        bottom_message("Can't open file.", true);
        add_try_again();
    }
}

CopyCounts copy_lines(plat::fs::Stream& input, plat::fs::Stream& output,
                      std::string_view output_name, const std::function<bool(std::string&)>& keep)
{
    CopyCounts counts;
    std::string line;
    for (;;) {
        // Shown before the read, so the last number displayed is the final count. The carriage
        // return lets each number overwrite the one before.
        cprintf(" %ld\r", counts.read);
        if (read_file_line(line, input, false) < 0)
            break;
        ++counts.read;
        // `keep` may change the line, and the changed text is what gets written. The line counts
        // as read whether or not it is kept.
        if (keep(line)) {
            write_output_line(output, line, output_name, 0);
            ++counts.written;
        }
    }
    // Closed before the counts are returned, so a caller never reports success for an output that
    // could not be put in place.
    close_output(output, output_name, 0);
    input.close();
    return counts;
}

void report_source_lines(std::string_view name, std::int32_t count)
{
    cprintf("%h%nNumber of lines in source file (%s): %ld\x06\n", 6 << 8, colour_information,
            name, count);
}

void write_output_line(plat::fs::Stream& output, std::string_view line, std::string_view name,
                       int failure_code)
{
    // The stream's text mode turns '\n' into a carriage return and line feed in the file.
    if (!output.write(line) || !output.put('\n'))
        failed("Can't write %s, disk is probably full", name, failure_code);
}

void close_output(plat::fs::Stream& output, std::string_view name, int failure_code)
{
    // The result has to be checked: every write may have succeeded and the file still fail to take
    // its name.
    if (!output.close())
        failed("Can't close %s disk is probably full", name, failure_code);
}

}  // namespace veldor
