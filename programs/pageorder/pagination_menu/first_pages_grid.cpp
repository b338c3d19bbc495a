/*
 * Fills FirstPages with the first page of each chapter, typed into a grid that is walked one
 * chapter at a time. enter_first_pages takes over saved numbers if they are wanted, shows the
 * chapters already known and asks for the ones after them. Numbers come through read_page_number,
 * whose return value tells which key ended the typing; the main loop and the full-screen prompt
 * steer by that key. Chapters count from 1 and index pages.first directly, while the count after
 * typing is settled only when the loop has ended.
 */
#include "pagination_menu/first_pages_grid.h"

#include "pagination/pagination_exit.h"

#include "console/formatted_output.h"
#include "console/key_codes.h"
#include "console/key_reader.h"
#include "console/option_keys.h"
#include "console/screen.h"
#include "indexdata/colours.h"
#include "indexdata/index_definition.h"
#include "platform/console_device.h"
#include "platform/files.h"

#include <cctype>
#include <limits>
#include <string>

namespace veldor {

namespace {

// The largest 64-bit value has 19 digits, so this only bounds leading zeros; the size of the
// number is checked separately.
constexpr int MOST_DIGITS = 20;
constexpr int GRID_TOP = 6;
constexpr int CELL_WIDTH = 10;

int bottom_row() { return screen_rows - 1; }

// Cells fill downwards, then to the right, and start again on each new screen. With 17 rows and 7
// columns chapter 20 has i = 19, so it stands at column 19 / 17 * 10 = 10 and row 19 % 17 + 6 = 8;
// chapter 120 is back at the first cell.
void cell_position(int chapter, const GridShape& shape)
{
    const int i = (chapter - 1) % shape.cells();
    set_cursor(i / shape.rows * CELL_WIDTH, i % shape.rows + GRID_TOP);
}

void show_first_page_cell(int chapter, const FirstPages& pages, const GridShape& shape)
{
    cell_position(chapter, shape);
    cprintf("%n%d|\x02%w\x01", colour_information, chapter,
            pages.first[static_cast<std::size_t>(chapter)]);
}

// Blanks the cell before asking, as the new digits may be fewer than the old ones. The number goes
// straight into `pages`, so ending without a digit leaves 0 there; the key that ended it is
// returned.
int edit_first_page_cell(int chapter, FirstPages& pages, const GridShape& shape)
{
    cell_position(chapter, shape);
    cprintf("%n%s", colour_information, std::string(11, ' '));
    cell_position(chapter, shape);
    cprintf("%n%d|", colour_information, chapter);
    return read_page_number(pages.first[static_cast<std::size_t>(chapter)]);
}

void clear_bottom_row() { clear_rect(0, bottom_row(), screen_cols - 1, bottom_row()); }

// Changes chapter `chapter` of the current screen (0: asks which); `from_prompt` allows the
// current chapter `current` itself.
void change_chapter(int current, int chapter, bool from_prompt, FirstPages& pages,
                    const GridShape& shape)
{
    if (chapter == 0) {
        plat::con::device().beep();
        clear_bottom_row();
        cprintf("%h%nEnter number of chapter to change ==> ", bottom_row() << 8, colour_question);
        std::int64_t asked = 0;
        read_page_number(asked);
        // Capped before the narrowing to int, so that a huge number cannot wrap round into a valid
        // chapter; MOST_CHAPTERS + 1 fails the range test below.
        chapter = asked > MOST_CHAPTERS ? MOST_CHAPTERS + 1 : static_cast<int>(asked);
    }
    // The chapters on earlier screens, which can no longer be changed here. With 119 cells and
    // `current` 125 it is 124 / 119 * 119 = 119, so 120 to 124 are allowed, and 125 only from the
    // prompt.
    const int before = (current - 1) / shape.cells() * shape.cells();
    const bool allowed = before < chapter && (chapter < current || (from_prompt && chapter == current));
    if (!allowed) {
        clear_bottom_row();
        cprintf("%h%n%d is out of range.  Press any key ==> ", bottom_row() << 8, colour_error,
                chapter);
        plat::con::device().beep();
        await_key();
    } else {
        // The key that ended the number is ignored: the cell is asked again until it holds
        // something other than 0, so Q or an empty Enter does not leave it.
        while (edit_first_page_cell(chapter, pages, shape),
               pages.first[static_cast<std::size_t>(chapter)] == 0) {
        }
    }
    clear_bottom_row();
}

// The prompt at a full screen (or at chapter 1000); true when it ended with Q.
bool screen_full_prompt(int chapter, FirstPages& pages, const GridShape& shape)
{
    for (;;) {
        clear_bottom_row();
        plat::con::device().beep();
        cprintf("%h%n%s==> ", bottom_row() << 8, colour_question,
                chapter == MOST_CHAPTERS
                    ? "No room for more chapters; enter number to change or Q when finished"
                    : "Enter chapter number to change or N for next screen");
        std::int64_t asked = 0;
        const int key = read_page_number(asked);
        if (key == NEXT_KEY)
            return false;
        if (key == QUIT_KEY)
            return true;
        // The current chapter is complete when this prompt appears, so it may be changed too,
        // unlike after C in a cell still being typed.
        if (asked != 0)
            change_chapter(chapter, asked > MOST_CHAPTERS ? MOST_CHAPTERS + 1 : static_cast<int>(asked),
                           true, pages, shape);
    }
}

void load_saved_first_pages(FirstPages& pages)
{
    const std::string name = first_pages_file_name(index_path);
    if (name.empty())
        return;
    plat::fs::OpenFlags flags;
    flags.access = plat::fs::Access::read_write;
    flags.share = plat::fs::Share::deny_all;
    plat::fs::File file = plat::fs::open(name, flags);
    if (!file)
        return;
    cprintf("%h%nA file of first numbers exists; do you want to use it (Y or N)? ", 0,
            colour_question);
    // Whatever the answer, the file is removed below; save_first_pages writes a new one on leaving
    // if there are numbers to keep. A file that cannot be read ends the program before the
    // removal.
    if (wait_option_key("YN\r", 'N') == 'Y') {
        const std::int64_t size = file.size();
        std::string bytes(static_cast<std::size_t>(size > 0 ? size : 0), '\0');
        if (file.read(bytes.data(), bytes.size()) != static_cast<long>(bytes.size()) ||
            !parse_first_pages(bytes, pages)) {
            cprintf("%n\nCan't read data file\n", colour_error);
            pagination_exit(1, "Can't read data file");
        }
    }
    // Lets go of the file, opened with deny_all, before it is removed by name.
    file = {};
    plat::fs::remove_exact(name);
    clear_screen();
}

}  // namespace

int read_page_number(std::int64_t& value)
{
    std::string digits;
    for (;;) {
        KeyCode key = await_key();
        // The bound keeps isalpha within its valid range and leaves the codes of special keys
        // alone.
        if (key < 128 && std::isalpha(key))
            key = static_cast<KeyCode>(std::toupper(key));
        if (key >= '0' && key <= '9' && digits.size() < MOST_DIGITS) {
            const std::int64_t digit = key - '0';
            const std::int64_t sofar = digits.empty() ? 0 : std::stoll(digits);
            // Tests before multiplying, as the product itself could overflow. After
            // 922337203685477580 a 7 is taken, giving exactly the 64-bit maximum, but an 8 makes
            // the right side 922337203685477579 and is dropped without an echo.
            if (sofar > (std::numeric_limits<std::int64_t>::max() - digit) / 10)
                continue;
            digits += static_cast<char>(key);
            cprintf("%n%c", colour_edit_text, key);
            continue;
        }
        if ((key == KEY_BACKSPACE || key == KEY_CTRL_H || key == KEY_LEFT ||
             key == KEY_WORD_LEFT) && !digits.empty()) {
            digits.pop_back();
            int column = 0;
            int row = 0;
            read_console_cursor(column, row);
            // Writing the blank moves the cursor on, so it is set back twice: once to erase the
            // digit and once to type over it.
            set_cursor(column - 1, row);
            cprintf(" ");
            set_cursor(column - 1, row);
            continue;
        }
        // Set before the key is looked at, so the digits reach the caller with C, Q and N as well
        // as with Enter.
        value = digits.empty() ? 0 : std::stoll(digits);
        switch (key) {
        case KEY_ENTER:
            return digits.empty() ? NOTHING_TYPED : NUMBER_TYPED;
        case 'C':
        case KEY_CTRL_C:
            return CHANGE_KEY;
        case 'Q':
        case KEY_ABANDON:
            return QUIT_KEY;
        case 'N':
        case KEY_CTRL_N:
            return NEXT_KEY;
        default:
            break;
        }
    }
}

// An 80 by 25 screen gives 17 rows and 7 columns, 119 cells. The minimum of 1 keeps cells() from
// being 0, by which cell_position and the screen tests divide.
GridShape grid_shape()
{
    return {std::max(1, static_cast<int>(screen_rows) - 8),
            std::max(1, static_cast<int>(screen_cols) / CELL_WIDTH - 1)};
}

void enter_first_pages(FirstPages& pages)
{
    clear_screen();
    load_saved_first_pages(pages);
    cprintf("%h%nEnter the first page number of each chapter and then press <ENTER>.\n"
            "When you have entered all the chapters press Q  without\nentering a number.\n"
            "To Change the first page number of a chapter press C then enter the\n"
            "number of the chapter to change.",
            0, colour_information);
    const GridShape shape = grid_shape();
    int chapter = 1;
    bool ended_at_last = false;
    for (int key = 0; key != QUIT_KEY;) {
        // Chapters loaded or typed in an earlier E are only shown, so the walk runs on to the
        // first new one, stopping at each full screen.
        if (chapter <= pages.count) {
            show_first_page_cell(chapter, pages, shape);
            key = 0;
        } else {
            key = edit_first_page_cell(chapter, pages, shape);
        }
        if (key == NOTHING_TYPED)
            continue;
        // `chapter` is not advanced, so the cell being typed is asked again after the change.
        if (key == CHANGE_KEY) {
            change_chapter(chapter, 0, false, pages, shape);
            continue;
        }
        if (chapter % shape.cells() == 0 || chapter == MOST_CHAPTERS) {
            if (screen_full_prompt(chapter, pages, shape)) {
                key = QUIT_KEY;
                // Makes up for the cell in which Q is otherwise pressed, so that the subtraction
                // at the end fits both ways of quitting.
                ++chapter;
            }
            clear_rect(0, GRID_TOP, screen_cols - 1, screen_rows - 1);
        }
        if (chapter >= MOST_CHAPTERS) {
            ended_at_last = true;
            break;
        }
        ++chapter;
    }
    // Q in cell 4 leaves `chapter` at 5, so 3 chapters count, and a number typed before that Q
    // does not. Q at the prompt after chapter 119 leaves 121, giving 119. At the last chapter the
    // loop breaks before the final step, so the count is set outright.
    pages.count = static_cast<std::int16_t>(ended_at_last ? MOST_CHAPTERS : std::max(chapter - 2, 0));
}

}  // namespace veldor
