/*
 * Drives the restyling of an index: the user fills in a table of codes on the screen, which is
 * then applied to the records of the batch files. restyle_index offers the default file,
 * choose_table alternates between editing and a prompt to save, load or start, and restyle_batches
 * runs up to two passes through run_pass and pass_batch. The testing pass only measures and has to
 * come first, since it can refuse the job while nothing has been written. Editing, loading and
 * both passes share the global restyle_table, so a changed cell counts at once.
 */
#include "restyle/restyle_command.h"

#include "restyle/restyle_table.h"
#include "restyle/restyle_text.h"
#include "state/util_batches.h"

#include "console/error_display.h"
#include "console/file_dialogs.h"
#include "console/formatted_output.h"
#include "console/key_codes.h"
#include "console/key_reader.h"
#include "console/option_keys.h"
#include "console/program_exit.h"
#include "console/screen.h"
#include "indexdata/batch_file.h"
#include "indexdata/colours.h"
#include "indexdata/entry_batches.h"
#include "indexdata/index_definition.h"
#include "indexdata/message_codes.h"
#include "indexdata/program_options.h"
#include "indexdata/utility_routines.h"
#include "platform/files.h"

#include <algorithm>
#include <array>
#include <utility>
#include <vector>

namespace veldor {

namespace {

constexpr std::string_view DEFAULT_RESTYLE_FILE = "default9.rsy";
constexpr int IN_DEFAULT_FOLDER = 1;
// The batch numbered final_batch stays out of both passes: with final_batch at 10, batches 1 to 9
// are restyled.
constexpr int LAST_RESTYLED_BATCH = final_batch - 1;
constexpr int TABLE_TOP = 4;
constexpr int CELL_COLUMN = 11;
constexpr int PAGES_COLUMN = 74;
// The instructions of draw_table start at row 9 and take eight lines, the blank one included, so
// 17 is the first row below them.
constexpr int CHOICE_ROW = 17;
constexpr int PROGRESS_ROW = 19;
constexpr int PROGRESS_COLUMN = 62;
constexpr int PROGRESS_STEP = 10;
constexpr int INTERRUPT_ROW = 21;
constexpr int END_ROW = 22;

constexpr std::array<std::string_view, RESTYLE_ROWS> row_names = {"CAPITALS", "lower case",
                                                                   "bold face", "Underlined"};

// Table column 0 has no place on the screen, so level 1 stands at 11 + 3 = 14, level 19 at 68 and
// XR at 71.
int cell_column(int column)
{
    return column == RESTYLE_PAGES ? PAGES_COLUMN : CELL_COLUMN + 3 * column;
}

// A reference into the shared table, so assigning to it changes what the passes will do. The
// indexes are not checked; callers keep to columns 1 to 21 and rows 0 to 3.
std::int32_t& cell(int column, int row)
{
    return restyle_table[static_cast<std::size_t>(column)][static_cast<std::size_t>(row)];
}

void draw_table()
{
    // Screen positions are packed with the row in the high byte and the column in the low one: the
    // CAPITALS cell of level 1, at row 4 and column 14, is 4 << 8 | 14 = 1038.
    select_palette(two_column_menus_palette);
    set_cursor_shape(CURSOR_BLOCK);
    clear_screen();
    cprintf("%h%nHeading level ", 2 << 8, colour_information);
    for (int level = 1; level <= RESTYLE_LEVELS; ++level)
        cprintf("%h%d", 2 << 8 | cell_column(level), level);
    cprintf("%hXR %hPages", 2 << 8 | cell_column(RESTYLE_XR), 2 << 8 | PAGES_COLUMN);
    for (int row = 0; row < RESTYLE_ROWS; ++row) {
        cprintf("%h%n%s", (TABLE_TOP + row) << 8, colour_information,
                row_names[static_cast<std::size_t>(row)]);
        for (int column = 1; column < RESTYLE_COLUMNS; ++column)
            cprintf("%h%n%c", (TABLE_TOP + row) << 8 | cell_column(column),
                    colour_option_setting, restyle_code_letter(column, cell(column, row)));
    }
    cprintf("%h%n"
            "Move with the arrow keys. Heading levels and XR: N no change, L first letter,\n"
            "W first word, H whole heading, C the heading up to the first {,}.\n"
            "Pages (bold face and Underlined only): N no change, P page number,\n"
            "V volume number, B both.\n"
            "In the bold face and Underlined rows l, w, h, c, p, v and b reverse previous\n"
            "restyling.\n\nPress <ENTER> when done ==> ",
            9 << 8, colour_question);
    cprintf("%h%nCurrent restyle table: %s\x06", (screen_rows - 1) << 8, colour_information,
            restyle_description);
}

// The code a key sets in a cell, or -1 when the key means nothing there.
int code_of_key(KeyCode key, int column, int row)
{
    // Tested first because the letter strings hold only the capital N, and because "no change" is
    // allowed in every cell.
    if (key == 'N' || key == 'n')
        return STYLE_NONE;
    const std::string_view letters = column == RESTYLE_PAGES ? PAGE_CODE_LETTERS
                                                             : HEADING_CODE_LETTERS;
    // The cast to char below would fold a larger key code onto some ordinary letter.
    if (key > 255)
        return -1;
    // The position of a letter in the string is its code, and case matters: in a heading column H
    // gives 3 and h gives 6. The 6 is then refused in the CAPITALS and lower case rows, which have
    // nothing to reverse.
    const std::size_t code = letters.find(static_cast<char>(key));
    if (code == std::string_view::npos ||
        !restyle_code_allowed(column, row, static_cast<std::int32_t>(code)))
        return -1;
    return static_cast<int>(code);
}

// False when the user leaves with F1.
bool edit_table()
{
    draw_table();
    int column = 1;
    int row = ROW_CAPITALS;
    for (;;) {
        // The moves below clamp column to 1 to 21 and row to 0 to 3, which keeps every access
        // through cell inside the table.
        set_cursor(cell_column(column), TABLE_TOP + row);
        const KeyCode key = get_key(0, 0);
        switch (key) {
        case KEY_ABANDON: return false;
        case KEY_ENTER: return true;
        case KEY_LEFT: column = std::max(1, column - 1); continue;
        case KEY_RIGHT: column = std::min(RESTYLE_COLUMNS - 1, column + 1); continue;
        case KEY_UP: row = std::max(0, row - 1); continue;
        case KEY_DOWN: row = std::min(RESTYLE_ROWS - 1, row + 1); continue;
        default: break;
        }
        const int code = code_of_key(key, column, row);
        if (code < 0)
            continue;
        // Stored straight away, so leaving with F1 does not undo the cells already changed.
        cell(column, row) = code;
        cprintf("%h%n%c", (TABLE_TOP + row) << 8 | cell_column(column), colour_option_setting,
                restyle_code_letter(column, code));
    }
}

void save_default_table(std::string_view path) { save_restyle_table(path); }

int save_reporting_failure(std::string_view name)
{
    const int result = save_restyle_table(name);
    if (result != 0)
        show_error(MSG_CANT_SAVE_FILE, ERROR_BOX);
    return result;
}

// The table set: false when the user leaves with F1.
bool choose_table()
{
    // Each turn starts with edit_table, which redraws the screen from the shared table. That is
    // how the codes and description of a loaded file come into view.
    for (;;) {
        if (!edit_table())
            return false;
        // Creating the default file keeps the prompt up; saving, loading and E clear `ask` and so
        // go back to the editor. The passes are reached only through <ENTER> here.
        for (bool ask = true; ask;) {
            cprintf("%h%nS saves the restyle table, L loads one, <ESCAPE> creates %s\n"
                    "Press <ENTER> to start, E to edit the restyle table again or F1 to quit "
                    "==> \x06",
                    CHOICE_ROW << 8, colour_question, DEFAULT_RESTYLE_FILE);
            const KeyCode key = wait_option_key("SL$~E\x1b\x0c\r\x11", KEY_ENTER);
            switch (key) {
            case KEY_ENTER: return true;
            case KEY_ABANDON: return false;
            case KEY_ESCAPE:
                save_configuration_dialog(DEFAULT_RESTYLE_FILE, save_default_table);
                break;
            case 'S':
            case '$':
            case '~':
                save_with_description("Name the restyle file to save ==>", save_reporting_failure,
                                      "RSY", restyle_description, "restyle definition file",
                                      "*.RSY", IN_DEFAULT_FOLDER);
                ask = false;
                break;
            case 'L':
            case KEY_WORD_LEFT:  // Ctrl+L
                load_from_file("Select the restyle file to load ==>", load_restyle_table,
                               "*.RSY", IN_DEFAULT_FOLDER);
                ask = false;
                break;
            default:  // E
                ask = false;
                break;
            }
        }
    }
}

// `longest` and `too_long` are filled by the testing pass alone and add up over all its batches;
// the restyling pass leaves them at 0.
struct PassResult {
    bool completed = true;
    std::size_t longest = 0;
    std::int64_t too_long = 0;
};

// A batch that cannot be rewritten ends the program; the batches before it are restyled.
[[noreturn]] void write_failed(std::string_view format, int batch)
{
    cprintf("%h%n", PROGRESS_ROW << 8, colour_error);
    cprintf(format, batch_file_name(index_path, batch));
    cprintf("\x06\n");
    program_exit(1);
}

void press_any_key(int row, std::string_view text, std::uint16_t colour)
{
    cprintf("%h%n%s\n", row << 8, colour, text);
    cprintf("%nPress any key ==> ", colour_question);
    await_key();
}

// Polled before each record in both passes. `restyling` only picks the message: batches finished
// earlier in a restyling pass stay restyled, while a testing pass has written nothing.
bool interrupt_asked(bool restyling)
{
    if (!interrupt_confirmed(INTERRUPT_ROW, "Interrupt restyling (Y or N)? "))
        return false;
    cprintf("%h%n%s", (END_ROW + 1) << 8, colour_information,
            restyling ? "Note that index has been partly restyled.  "
                      : "The index has not been restyled.  ");
    cprintf("Press any key ==> ");
    await_key();
    return true;
}

// One batch in a test or a restyling pass. The restyling pass writes the batch to a new file
// renamed over the old one once whole, so that a stop leaves each batch old or new.
bool pass_batch(int batch, bool restyling, PassResult& result)
{
    UtilBatch opened = open_util_batch(batch);
    plat::fs::File& file = opened.file;
    const std::int32_t count = opened.record_count;
    cprintf("%h%n%s%d: Number of entries %d   Number done: \x06", PROGRESS_ROW << 8,
            colour_information, restyling ? "Restyling batch " : "Testing batch   ", batch,
            count - 1);
    // The records that change, by their place; the others keep their bytes.
    std::vector<std::pair<std::int32_t, std::string>> changed;
    std::string text;
    // Record 0 is not treated as an entry, hence the start at 1 and the count - 1 on the screen.
    for (std::int32_t record = 1; record < count; ++record) {
        // Changes of the current batch exist only in `changed` until the loop ends, so stopping
        // here leaves its file as it was.
        if (interrupt_asked(restyling))
            return false;
        read_record_at(file, opened.name, record, text);
        if (record % PROGRESS_STEP == 0)
            cprintf("%h%n%d", PROGRESS_ROW << 8 | PROGRESS_COLUMN, colour_information, record);
        if (is_marker_record(text))
            continue;
        if (!restyling) {
            // The testing pass measures the full restyled text; restyled_record would hide an
            // overflow by handing back the old text.
            const std::size_t length = restyle_entry(text).size();
            result.longest = std::max(result.longest, length);
            if (length > RECSIZE)
                ++result.too_long;
            continue;
        }
        std::string restyled = restyled_record(text, RECSIZE);
        if (restyled != text)
            changed.emplace_back(record, std::move(restyled));
    }
    // A batch in which no record changes is not rewritten at all.
    if (!restyling || changed.empty())
        return true;
    // A negative size is raised to 0 first, as the cast would otherwise turn it into an enormous
    // length.
    std::string bytes(static_cast<std::size_t>(std::max<std::int64_t>(0, file.size())), '\0');
    // Reading the records has moved the file position, so the whole file is read again from its
    // start. write_failed does not return, so the lines below can rely on complete bytes.
    if (file.seek(0, plat::fs::Origin::begin) != 0 ||
        file.read(bytes.data(), bytes.size()) != static_cast<long>(bytes.size()))
        write_failed("Can't read file %s", batch);
    // Closed before the replacement takes its name, since some platforms refuse to rename over an
    // open file.
    file.close();
    for (auto& [record, restyled] : changed) {
        // Padding with NULs to exactly RECSIZE clears the tail of a longer old text and keeps the
        // later records in place: record 3 always starts at 3 * RECSIZE.
        restyled.resize(RECSIZE, '\0');
        bytes.replace(static_cast<std::size_t>(record) * RECSIZE, RECSIZE, restyled);
    }
    plat::fs::Replacement replacement(batch_file_name(index_path, batch));
    // The order of the conditions matters: commit is reached only after every byte has been
    // written.
    if (!replacement.file().is_open() ||
        replacement.file().write(bytes.data(), bytes.size()) != static_cast<long>(bytes.size()) ||
        !replacement.commit())
        write_failed("Can't write %s", batch);
    return true;
}

bool run_pass(bool restyling, PassResult& result)
{
    for (int batch = 1; batch <= LAST_RESTYLED_BATCH; ++batch)
        if (!pass_batch(batch, restyling, result))
            return false;
    return true;
}

void restyle_batches()
{
    clear_screen();
    cprintf("%h%nRestyling index \x02%s\x01\nDescription: %s\n", 0, colour_information,
            index_path, INDEX_DESCRIPTION);
    // Changing case swaps byte for byte, so a table without mark codes goes without the testing
    // pass. Should an entry still outgrow its record, restyled_record keeps the old text.
    if (restyle_changes_marks()) {
        PassResult test;
        // No further message is needed after an interrupt, as interrupt_asked has shown one and
        // waited for a key.
        if (!run_pass(false, test))
            return;
        // One entry that is too long stops the whole job before any batch is touched.
        if (test.longest > RECSIZE) {
            std::string text;
            format_to_buffer(text, 300,
                             "Can't restyle.  Longest entry would be %w characters long.\n%w "
                             "restyled entries would exceed the current record length (%d)",
                             test.longest, test.too_long, RECSIZE);
            press_any_key(END_ROW - 1, text, colour_error);
            return;
        }
    }
    PassResult restyled;
    if (!run_pass(true, restyled))
        return;
    cprintf("%h%nRestyling complete.\x06", END_ROW << 8, colour_information);
    // Set by restyle_entry in either pass as soon as one entry has a comma right before its "see"
    // text.
    if (see_after_comma)
        cprintf("%h%nStyle of \"see\" references suggests that the index was not merged\x06",
                (END_ROW + 1) << 8, colour_error);
    else
        cprintf("%h\x06", (END_ROW + 1) << 8);
    cprintf("%h%nPress any key ==> ", (END_ROW + 2) << 8, colour_question);
    await_key();
}

}  // namespace

bool restyle_changes_marks()
{
    // Codes that remove marks count as well, so a table that only strips bold face still gets the
    // testing pass.
    for (int column = 1; column < RESTYLE_COLUMNS; ++column)
        if (cell(column, ROW_BOLD) != STYLE_NONE || cell(column, ROW_UNDERLINED) != STYLE_NONE)
            return true;
    return false;
}

std::string restyled_record(const std::string& text, std::size_t record_size)
{
    // Returning the text unchanged is what tells pass_batch to leave the record out of its list.
    if (is_marker_record(text))
        return text;
    std::string restyled = restyle_entry(text);
    return restyled.size() <= record_size ? restyled : text;
}

void restyle_index()
{
    // restyle_entry only ever sets this flag, so it is cleared here lest an earlier run decide the
    // closing message.
    see_after_comma = false;
    if (plat::fs::Stream found = open_config_binary(DEFAULT_RESTYLE_FILE)) {
        clear_screen();
        cprintf("%h%nLoad existing restyle table (Y or N)? ", 2 << 8, colour_question);
        const KeyCode key = wait_option_key("YN\r\x11", 'N');
        if (key == KEY_ABANDON)
            return;
        // The result can be ignored, because a refused file leaves the table in use untouched and
        // choose_table shows that table next.
        if (key == 'Y')
            load_restyle_table(found);
    }
    if (choose_table())
        restyle_batches();
}

}  // namespace veldor
