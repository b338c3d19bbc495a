/*
 * Makes, asks for, stores and reads back the heading of an index. The dialogue juggles three
 * texts: a default built once from path and clock, the stored heading read once before the first
 * drawing, and the text being edited, which F5 refills from one of the other two. The answer is
 * only returned; saving it with write_heading_file is left to the caller.
 */
#include "output/heading_dialog.h"

#include "console/formatted_output.h"
#include "console/key_codes.h"
#include "console/line_editor.h"
#include "console/report_lines.h"
#include "console/screen.h"
#include "console/word_wrap.h"
#include "indexdata/colours.h"
#include "indexdata/file_primitives.h"
#include "indexdata/subprogram_routines.h"
#include "platform/files.h"

namespace veldor {
namespace {

constexpr int FIRST_ROW = 3;
constexpr int PREVIOUS_ROW = 4;
constexpr int CHOICE_ROW = 9;
constexpr int EDIT_ROW = 11;
constexpr int NOTE_ROW = 19;
// A counted string's reader needs room for the length's terminator besides the text.
constexpr int COUNTED_ROOM = static_cast<int>(HEADING_FILE_LIMIT) + 2;

// Redrawn on each pass of the dialogue. The prompt names the heading F5 would bring, so it is the
// opposite of the one now in the edit line.
void draw_heading_screen(const std::optional<std::string>& previous, bool showing_default,
                         std::string_view index_path)
{
    // The rows above stay: they say what is being printed, or which file is being made.
    clear_rect(0, FIRST_ROW, screen_cols - 1, screen_rows - 1);
    // The position holds the row in its high byte and the column in its low one: 4 << 8 is row 4,
    // column 0.
    if (previous)
        cprintf("%h%nPrevious heading for this index was: %s", PREVIOUS_ROW << 8,
                colour_information, *previous);
    cprintf("%h%nPress <ESCAPE> if no heading is needed or F5 to edit %s heading ",
            CHOICE_ROW << 8, colour_question, showing_default ? "previous" : "default");
    show_heading_note_help(index_path);
}

}  // namespace

std::string heading_file_path(std::string_view index_path)
{
    return std::string(index_path) + ".HED";
}

std::optional<std::string> read_heading_file(std::string_view index_path)
{
    plat::fs::File file = plat::fs::open(heading_file_path(index_path), {});
    if (!file)
        return std::nullopt;
    std::string heading;
    // The room is 3004 + 2 = 3006, so a text of 3004 bytes is still accepted and one of 3005 is
    // refused.
    if (read_counted_string(file, heading, COUNTED_ROOM) < 0)
        return std::nullopt;
    return heading;
}

bool write_heading_file(std::string_view index_path, std::string_view heading)
{
    // The new text takes the old file's place only at commit(); both earlier returns leave without
    // it, which is what keeps the old heading.
    plat::fs::Replacement replacement(heading_file_path(index_path));
    if (!replacement.file())
        return false;
    if (write_counted_string(replacement.file(), heading, COUNTED_ROOM) < 0)
        return false;
    return replacement.commit();
}

std::string default_heading(std::string_view index_path)
{
    std::string heading;
    // A separator adds a blank only after some other character, so "/a//b" gives "a b": the
    // leading one is dropped and the double one counts once.
    for (const char c : index_path) {
        if (!plat::fs::is_path_separator(c))
            heading += c;
        else if (!heading.empty() && heading.back() != ' ')
            heading += ' ';
    }
    std::string stamp;
    return heading + ' ' + date_time_stamp(stamp);
}

void show_heading_note_help(std::string_view index_path)
{
    const std::string note =
        "If you need a heading of more than one line, make a text (ASCII) file called " +
        std::string(file_name_part(index_path)) +
        ".NOT (short for NOTE) in the same directory as the index and enter the word NOT "
        "instead of the index heading above.  You can use the standard VELDOR codes for bold, "
        "underline etc as well printer replacements codes in this file if you wish.";
    int row = NOTE_ROW;
    // The rows are not cleared here; draw_heading_screen has done that before its call.
    for (const std::string& line : wrap_words(note, static_cast<std::size_t>(screen_cols)))
        cprintf("%h%n%s", row++ << 8, colour_information, line);
}

std::optional<std::string> ask_index_heading(std::string_view index_path, bool quiet)
{
    // Taken once, so that switching away and back with F5 brings the same date and time again.
    const std::string fresh = default_heading(index_path);
    if (quiet)
        return fresh;
    const std::optional<std::string> previous = read_heading_file(index_path);
    bool showing_default = true;
    std::string heading = fresh;
    for (;;) {
        draw_heading_screen(previous, showing_default, index_path);
        const KeyCode key = edit_line("Edit if required, press <ENTER> when done ==>", heading,
                                      {.row = EDIT_ROW, .maximum = HEADING_EDIT_LIMIT});
        if (key == KEY_ABANDON)
            return std::nullopt;
        // The editor cuts the text only from the cursor on; Esc means no heading at all.
        if (key == KEY_ESCAPE)
            return std::string();
        // F5 arrives as KEY_CTRL_F; whatever other key ended the editing accepts the text as it
        // stands.
        if (key != KEY_CTRL_F)
            return heading;
        showing_default = !showing_default;
        // Overwrites what was typed, so edits are lost on a switch. Without a stored heading, F5
        // offers an empty line.
        heading = showing_default ? fresh : previous.value_or(std::string());
    }
}

}  // namespace veldor
