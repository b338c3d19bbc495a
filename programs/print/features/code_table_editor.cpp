/*
 * Shows the replacement codes of one side page by page and lets the user change, delete or add
 * them. The page loop draws a page, asks for an answer and either moves, leaves or hands a code
 * number on to be modified or deleted. Modifying and adding share one function, which works on a
 * copy of the row and puts it into the table only when every part has been stored. Changed bytes
 * go to the store's free position rather than over the old ones, so the order of storing and
 * moving that position matters.
 */
#include "features/code_table_editor.h"

#include "features/code_entry.h"
#include "features/code_notation.h"
#include "codes/replacement_codes.h"

#include "console/error_display.h"
#include "console/formatted_output.h"
#include "console/key_codes.h"
#include "console/key_reader.h"
#include "console/line_editor.h"
#include "console/option_keys.h"
#include "console/screen.h"
#include "console/yes_no.h"
#include "indexdata/colours.h"
#include "indexdata/message_codes.h"

#include <algorithm>
#include <string>

namespace veldor {

namespace {

constexpr int TEXT_ROW = 2;
constexpr int TEXT_MAX = 78;
constexpr int WP_QUESTION_ROW = 12;
constexpr int WP_CODES_ROW = 15;
constexpr int HEADER_ROW = 1;
constexpr int FIRST_CODE_ROW = 2;
constexpr int TEXT_SHOWN = 9;
constexpr int CODES_COLUMN = 15;
constexpr int LENGTH_COLUMN = 74;
constexpr int LENGTH_HEADER_COLUMN = 57;
constexpr std::size_t CODES_SHOWN = 19'998;
constexpr int NUMBER_MAX = 3;
constexpr std::string_view PAGE_PROMPT = "Enter number to change, <PgUp>, <PgDn> or F1 to quit ==>";

std::int32_t& codes_of(ReplacementCode& record, int side)
{
    return side == WP_SIDE ? record.wp_codes : record.printer_codes;
}

std::int16_t& length_of(ReplacementCode& record, int side)
{
    return side == WP_SIDE ? record.wp_length : record.printer_length;
}

std::string_view bytes_of(const ReplacementCode& record, int side)
{
    return side == WP_SIDE ? wp_codes_of(record) : printer_codes_of(record);
}

// The word processor's own codes for a new code, or a copy of its text; false when the store
// ran out.
bool enter_wp_side(ReplacementCode& code, std::string_view text)
{
    cprintf("%h%nDo you want the text also replaced when a word processor file\n"
            "is formed (Y or N)? ",
            WP_QUESTION_ROW << 8, colour_question);
    const bool own = wait_option_key("YN\r", 'N', HELP_PAGE_NOT_READY) == 'Y';
    // Both branches rely on this offset: the entry writes its codes there, and the copy of the
    // text is stored at the same free position.
    code.wp_codes = code_store_free();
    if (own) {
        clear_rect(0, WP_CODES_ROW, screen_cols - 1, screen_rows - 1);
        code.wp_length = 0;
        if (enter_code_string("Enter the text to replace it in a word processor file ==> ", code,
                              WP_SIDE, WP_CODES_ROW, true, -1) == -1)
            return false;
        // The entry has written the codes and their zero without moving the free position, so it
        // is moved here; otherwise the next store would overwrite them.
        set_code_store_free(code.wp_codes + code.wp_length + 1);
        return true;
    }
    if (code_store_room() < static_cast<std::int64_t>(text.size()) + 1)
        return false;
    store_code_bytes(text);
    code.wp_length = static_cast<std::int16_t>(text.size());
    return true;
}

void draw_code_page(int side, int first, int per_page)
{
    clear_screen();
    cprintf("%h%nText in entry  \x02%s\x01", HEADER_ROW << 8, colour_information,
            side == WP_SIDE ? "Codes to WP file" : "Codes to printer");
    if (side == PRINTER_SIDE)
        cprintf("%hLength when printed", (HEADER_ROW << 8) + LENGTH_HEADER_COLUMN);
    // On the printer side the codes end one column before the lengths, which leaves 73 - 15 = 58
    // characters; on the other side they may run to the screen's edge.
    const int codes_end = side == PRINTER_SIDE ? LENGTH_COLUMN - 1 : screen_cols;
    const int last = std::min<int>(first + per_page, replacement_code_count);
    for (int index = first; index < last; ++index) {
        const ReplacementCode& code = replacement_codes[static_cast<std::size_t>(index)];
        const int row = FIRST_CODE_ROW + index - first;
        std::string number = std::to_string(index);
        // Padding to four characters lines the texts up in one column for numbers of up to three
        // digits, which is also as many as the prompt accepts.
        number.resize(std::max<std::size_t>(number.size(), 4), ' ');
        cprintf("%h%n%s", row << 8, colour_information, number);
        // Put cell by cell: a text may hold bytes the formatter would act on.
        const std::string_view text = code_text(code).substr(0, TEXT_SHOWN);
        for (std::size_t i = 0; i < text.size(); ++i)
            put_cell(static_cast<int>(number.size() + i), row, text[i], colour_emphasis);
        std::string codes = codes_to_text(bytes_of(code, side), CODES_SHOWN);
        // This cut is for display alone and may fall inside a number such as <27>; the stored
        // codes are not touched.
        codes.resize(std::min<std::size_t>(codes.size(),
                                           static_cast<std::size_t>(codes_end - CODES_COLUMN)));
        cprintf("%h%n%s\x06", (row << 8) + CODES_COLUMN, colour_information, codes);
        if (side == PRINTER_SIDE)
            cprintf("%h%d\x06", (row << 8) + LENGTH_COLUMN, code.printed_length);
    }
}

enum class PageAnswer { back, next, quit, number };

// The answer on the bottom row. PgUp and F1 are taken as the first key; once typing has begun
// the line editor ends on F3 (back), F1 or Enter.
PageAnswer ask_page_answer(int& number)
{
    clear_rect(0, screen_rows - 1, screen_cols - 1, screen_rows - 1);
    cprintf("%h%n%s ", (screen_rows - 1) << 8, colour_edit_prompt, PAGE_PROMPT);
    show_cursor();
    // The first key is read on its own because the paging keys have to act at once, without Enter.
    // Any other key is handed to the line editor as its start, so the first digit is not lost.
    const KeyCode first = await_key();
    if (first == KEY_PAGE_UP || first == KEY_CTRL_Z)
        return PageAnswer::back;
    if (first == KEY_ABANDON)
        return PageAnswer::quit;
    if (first == KEY_ENTER || first == KEY_PAGE_DOWN)
        return PageAnswer::next;
    // A resize while the prompt waited took it to the new last row.
    std::string typed;
    const KeyCode key = edit_line(PAGE_PROMPT, typed,
                                  {.row = screen_rows - 1, .start = first, .maximum = NUMBER_MAX});
    if (key == KEY_CTRL_Z)
        return PageAnswer::back;
    if (key == KEY_ABANDON)
        return PageAnswer::quit;
    // Anything but plain digits counts as a request for the next page.
    if (typed.empty() || typed.find_first_not_of("0123456789") != std::string::npos)
        return PageAnswer::next;
    number = static_cast<int>(text_to_int64(typed));
    // Only numbers of codes behind the fixed rows are accepted. With four fixed rows and a count
    // of 7, that means 4 to 6; other numbers turn the page, and the caller must not use the number
    // then.
    return number >= FIXED_CODE_ROWS && number < replacement_code_count ? PageAnswer::number
                                                                      : PageAnswer::next;
}

void delete_code(int index)
{
    // The last step copies the row at the old count, so the row behind the last code moves down
    // too. With a count of 7, deleting 5 moves rows 6 and 7 to 5 and 6. The bytes in the store
    // stay where they are.
    for (int row = index; row < replacement_code_count; ++row)
        replacement_codes[static_cast<std::size_t>(row)] =
            replacement_codes[static_cast<std::size_t>(row + 1)];
    --replacement_code_count;
}

// Modify or delete code `index`.
void change_code(int index, int side)
{
    const int row = screen_rows - 1;
    clear_rect(0, row, screen_cols - 1, row);
    // The literal is split around the D because D and the e after \x01 are hexadecimal digits and
    // would be drawn into the escapes.
    cprintf("%h%n\x02M\x01odify or \x02" "D\x01" "elete code number %d? ", row << 8,
            colour_question, index);
    // Keys other than M and D return to the page with nothing changed.
    const KeyCode key = wait_option_key("MD\r\x11", KEY_ABANDON, HELP_PAGE_NOT_READY);
    if (key == 'M') {
        add_replacement_code(index, true, side, false);
        return;
    }
    if (key != 'D')
        return;
    clear_rect(0, row, screen_cols - 1, row);
    cprintf("%h%nDelete code number %d (Y or N)? ", row << 8, colour_question, index);
    if (wait_option_key("YN\r\x11", 'N', HELP_PAGE_NOT_READY) == 'Y')
        delete_code(index);
}

}  // namespace

// Returns the row to go on with: the next one after success, and after a failure the same row for
// a new code or the next one otherwise. Until the end only the local copy changes, so a failure
// needs no repair of the table, just the old free position.
int add_replacement_code(int row, bool editing, int side, bool is_new)
{
    clear_screen();
    ReplacementCode code = replacement_codes[static_cast<std::size_t>(row)];
    std::string text = editing ? std::string(code_text(code)) : std::string();
    // F1 leaves the text as it stands; the code is taken all the same.
    edit_line("Enter the text to be replaced ==>", text, {.row = TEXT_ROW, .maximum = TEXT_MAX});
    const std::int32_t start = code_store_free();
    // Copied out of the store because storing the text comes first and the view would point into
    // the buffer being written.
    const std::string old(editing ? bytes_of(code, side) : std::string_view());
    const int failed = is_new ? row : row + 1;
    // The two extra bytes are the zero behind the text and the one behind the codes. New codes
    // longer than the old ones are checked again during their entry.
    if (code_store_room() < static_cast<std::int64_t>(text.size() + old.size()) + 2) {
        show_error(MSG_MEMORY_FULL, ERROR_BOX);
        return failed;
    }
    code.text = store_code_bytes(text + '\0');
    // The old codes are copied behind the new text, so the entry can start from them and then
    // overwrite the copy, not the bytes the table row still uses.
    codes_of(code, side) = store_code_bytes(old);
    length_of(code, side) = static_cast<std::int16_t>(old.size());
    const std::string_view prompt = side == WP_SIDE
                                        ? "Enter the codes to replace it in the word processor file ==> "
                                        : "Enter the codes to replace it when sent to the printer ==> ";
    bool stored = enter_codes_and_length(prompt, code, side, is_new) != -1;
    if (stored) {
        // Has to come before the word-processor side is entered, since that side starts at the
        // free position.
        set_code_store_free(codes_of(code, side) + length_of(code, side) + 1);
        // When an existing code is edited, the other side keeps its offset and length from the
        // copied row.
        if (!editing)
            stored = enter_wp_side(code, text);
    }
    if (!stored) {
        // Gives up everything stored since the start; the table row still points to its earlier
        // bytes.
        set_code_store_free(start);
        return failed;
    }
    const std::int32_t end = code_store_free();
    replacement_codes[static_cast<std::size_t>(row)] = code;
    // A new code becomes the last one, so the row passed in should be the one directly behind the
    // present codes.
    if (!editing)
        replacement_code_count = static_cast<std::int16_t>(row + 1);
    // Set again only after the row and the count have changed, so that it takes effect with the
    // new count in place.
    set_code_store_free(end);
    return row + 1;
}

}  // namespace veldor

namespace veldor {

void edit_replacement_codes(int side)
{
    // A screen of 25 rows shows 21 codes. The minimum of 1 keeps paging moving on a very low
    // screen.
    const int per_page = std::max(screen_rows - 4, 1);
    int first = FIXED_CODE_ROWS;
    for (;;) {
        draw_code_page(side, first, per_page);
        int number = 0;
        switch (ask_page_answer(number)) {
        case PageAnswer::number:
            // The page start stays as it is, so the same page is drawn again with the change in
            // it.
            change_code(number, side);
            break;
        case PageAnswer::back:
            // Going back stops at the first code behind the fixed rows, which this editor never
            // lists.
            first = std::max(first - per_page, static_cast<int>(FIXED_CODE_ROWS));
            break;
        case PageAnswer::quit:
            return;
        case PageAnswer::next:
            first += per_page;
            // Paging on from the last page leaves the editor, so pressing Enter repeatedly walks
            // through the codes and out.
            if (first >= replacement_code_count)
                return;
            break;
        }
    }
}

}  // namespace veldor
