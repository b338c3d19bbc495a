/*
 * Asks the user for code bytes in the angle-bracket notation and puts them into the code store or,
 * for a setting, into a string. For a record, text from the keyboard or a file is turned into
 * bytes, checked for room, written at the side's offset with a zero behind, and compared with what
 * it reads back as. Writing there does not move the store's free position, so whoever starts an
 * entry sets that position behind the zero afterwards. Entering a length or changing an existing
 * row builds on this one path.
 */
#include "features/code_entry.h"

#include "features/code_notation.h"
#include "state/entry_buffer.h"

#include "console/error_display.h"
#include "console/formatted_output.h"
#include "console/key_codes.h"
#include "console/key_reader.h"
#include "console/line_editor.h"
#include "console/option_keys.h"
#include "console/popup_menu.h"
#include "console/screen.h"
#include "console/yes_no.h"
#include "indexdata/colours.h"
#include "indexdata/message_codes.h"
#include "indexdata/program_options.h"
#include "platform/console_device.h"
#include "platform/files.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <limits>
#include <optional>
#include <vector>

namespace veldor {

namespace {

// The edit line stands this many rows below the explanation.
constexpr int EDIT_ROWS_DOWN = 5;
constexpr int SOURCE_MENU_COLUMN = 28;
constexpr int SOURCE_MENU_ROW = 2;
constexpr int FILE_NAME_MAX = 254;
constexpr int LENGTH_ROW = 11;
constexpr int LENGTH_FIELD_MAX = 9;
constexpr int CODE_TEXT_HELP_ROW = 2;
constexpr int CODE_TEXT_EDIT_ROW = 6;
constexpr int CODE_TEXT_MAX = 3003;
constexpr std::size_t CODE_TEXT_SHOWN = 19'998;
// A length is a 16-bit number; a code file may not stand for more.
constexpr std::size_t CODES_MAX = std::numeric_limits<std::int16_t>::max();
// The notation takes at most five characters a byte, so a longer file cannot fit.
constexpr std::size_t CODE_FILE_MAX = CODES_MAX * 5;

enum class Source { keyboard, file };

// Gives a reference, so callers can move the offset itself. Any side other than WP_SIDE counts as
// the printer side, here and in the two helpers below.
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

// Keyboard or file; nothing when the menu was left.
std::optional<Source> choose_source()
{
    PopupMenu menu;
    PopupMenuGuard guard{menu};
    popup_menu_create(menu,
                      {"\rEnter initialization string from keyboard",
                       "\rLoad initialization string from file"},
                      {.column = SOURCE_MENU_COLUMN, .row = SOURCE_MENU_ROW,
                       .help_page = HELP_PAGE_NOT_READY});
    // The case numbers follow the order of the two entries above; any other result means no choice
    // was made.
    switch (popup_menu_run(menu, 0, true, false)) {
    case 0: return Source::keyboard;
    case 1: return Source::file;
    default: return std::nullopt;
    }
}

// The notation a file holds, line ends dropped; nothing when the user gave up or the file
// could not be read (the message shown).
std::optional<std::string> read_code_file(int row)
{
    // Each round starts with an empty name. A file that is missing or cannot be opened leads to
    // another round unless F1 answers the message; the failures after opening end the entry at
    // once.
    for (;;) {
        std::string name;
        if (edit_line("Enter the name of the text file to load ==> ", name,
                      {.row = row, .maximum = FILE_NAME_MAX}) == KEY_ABANDON)
            return std::nullopt;
        if (!plat::fs::exists(name)) {
            if (show_error(MSG_CANT_FIND_FILE, ERROR_BOX) == KEY_ABANDON)
                return std::nullopt;
            continue;
        }
        plat::fs::Stream stream = plat::fs::fopen(name, "rb");
        if (!stream) {
            if (show_error(MSG_CANT_USE_FILE_NAME, ERROR_BOX) == KEY_ABANDON)
                return std::nullopt;
            continue;
        }
        std::string text;
        for (int c = stream.get(); c >= 0; c = stream.get()) {
            if (c == '\r' || c == '\n')
                continue;
            // Line ends are skipped before this test, so they do not count towards the limit of
            // 32767 * 5 = 163835 characters.
            if (text.size() >= CODE_FILE_MAX) {
                show_error(MSG_MEMORY_FULL, ERROR_BOX);
                return std::nullopt;
            }
            text.push_back(static_cast<char>(c));
        }
        // A negative result from get() ends the loop for a read error as well as for the end of
        // the file, so the two are told apart here, before a partial text could be used.
        if (stream.failed()) {
            show_error(MSG_ERROR_READING_FILE, ERROR_BOX);
            return std::nullopt;
        }
        return text;
    }
}

// Copies without checking the room and without moving the free position: the caller has made sure
// that the bytes and the zero behind them fit.
void write_store_bytes(std::int32_t offset, std::string_view bytes)
{
    std::memcpy(output_entry_buffer.start() + offset, bytes.data(), bytes.size());
}

// Whether the codes typed are kept as they came out: asked after a beep and the warning.
bool accept_unmatched_codes()
{
    if (BEEP_ON)
        plat::con::device().beep();
    // The literals are split before E and A because both are hexadecimal digits and would
    // otherwise be read as part of the \x02 escape.
    cprintf("\n\n%nWarning - code may have unmatched <>\n%nPress \x02" "E\x01 to edit or "
            "\x02" "A\x01 to accept ==> ",
            colour_error, colour_question);
    return wait_option_key("EA\r", 'A', HELP_PAGE_NOT_READY) == 'A';
}

}  // namespace

// Leaving the menu, the edit line or the file question returns 0 without a write in that round, so
// a caller cannot tell it from a finished entry and goes by the record's offset and length.
int enter_code_string(std::string_view prompt, ReplacementCode& record, int side,
                      int screen_row, bool start_empty, int size)
{
    set_cursor(0, screen_row);
    show_code_help();
    Source source = Source::keyboard;
    if (size > 0) {
        const auto chosen = choose_source();
        if (!chosen)
            return 0;
        source = *chosen;
    } else {
        // From here the size limits both the text shown at the start and the text typed.
        size = CODE_ENTRY_SIZE;
    }
    const int edit_row = screen_row + EDIT_ROWS_DOWN;
    std::string text = start_empty ? std::string()
                                   : codes_to_text(bytes_of(record, side),
                                                   static_cast<std::size_t>(size));
    // Another round comes only when the user rejects the warning. The keyboard text is kept for
    // correction, while a file is asked for by name again.
    for (;;) {
        clear_rect(0, edit_row, screen_cols - 1, screen_rows - 1);
        if (source == Source::keyboard) {
            if (edit_line(prompt, text, {.row = edit_row, .maximum = size}) == KEY_ABANDON)
                return 0;
        } else {
            auto read = read_code_file(edit_row);
            if (!read)
                return 0;
            text = std::move(*read);
        }
        const std::string codes = text_to_codes(text);
        const std::int32_t at = codes_of(record, side);
        // Equality is refused too, because the zero needs a byte of its own: in a store of 100
        // bytes with the codes at 90, nine codes fill 90 to 98 and the zero takes 99, while ten
        // are refused. The first test also keeps the length within 16 bits for the cast below.
        if (codes.size() > CODES_MAX ||
            at + static_cast<std::int64_t>(codes.size()) >= output_entry_buffer.size) {
            show_error(MSG_MEMORY_FULL, ERROR_BOX);
            return -1;
        }
        write_store_bytes(at, codes);
        // The explicit length of 1 makes the view hold the literal's own zero byte; without it the
        // view would be empty and nothing would be written.
        write_store_bytes(at + static_cast<std::int32_t>(codes.size()), std::string_view("", 1));
        length_of(record, side) = static_cast<std::int16_t>(codes.size());
        // The text's own size is enough as the limit: if the notation of the codes is longer, it
        // is cut short and differs from the text anyway.
        if (codes_round_trip_ok(text, text.size()) || accept_unmatched_codes())
            return 0;
    }
}

int edit_code_side(std::string_view prompt, int row_index, int side, int screen_row)
{
    ReplacementCode& row = replacement_codes[static_cast<std::size_t>(row_index)];
    // A copy is needed because the view points into the store that is about to be written to.
    const std::string old(bytes_of(row, side));
    if (code_store_room() < static_cast<std::int64_t>(old.size()) + 1) {
        show_error(MSG_MEMORY_FULL, ERROR_BOX);
        return -1;
    }
    codes_of(row, side) = store_code_bytes(old);
    length_of(row, side) = static_cast<std::int16_t>(old.size());
    const int result = enter_code_string(prompt, row, side, screen_row, false, -1);
    // Runs after a failure as well, so the copy made above stays covered. With the free position
    // at 200 and three new codes, the codes lie at 200 to 202, the zero at 203, and the free
    // position becomes 204.
    set_code_store_free(codes_of(row, side) + length_of(row, side) + 1);
    return result == -1 ? -1 : 0;
}

int enter_codes_and_length(std::string_view prompt, ReplacementCode& record, int side,
                           bool is_new)
{
    constexpr int CODES_ROW = 4;
    if (enter_code_string(prompt, record, side, CODES_ROW, is_new, -1) == -1)
        return -1;
    clear_rect(0, LENGTH_ROW - 1, screen_cols - 1, screen_rows - 1);
    // The present length is offered only when an existing code's printer side is edited; otherwise
    // the field starts empty.
    std::string length =
        !is_new && side == PRINTER_SIDE ? std::to_string(record.printed_length) : std::string();
    edit_line("Enter the number of characters that this will be when printed ==>", length,
              {.row = LENGTH_ROW, .maximum = LENGTH_FIELD_MAX});
    // Nine digits can exceed 16 bits, so the number is clamped before the cast: 40000 becomes
    // 32767 instead of wrapping to a negative length.
    record.printed_length = static_cast<std::int16_t>(
        std::clamp<std::int64_t>(text_to_int64(length), 0, std::numeric_limits<std::int16_t>::max()));
    return 0;
}

void edit_code_text(std::string_view prompt, std::string& value, int limit)
{
    clear_screen();
    set_cursor(0, CODE_TEXT_HELP_ROW);
    show_code_help();
    std::string text = codes_to_text(value, CODE_TEXT_SHOWN);
    if (edit_line(prompt, text, {.row = CODE_TEXT_EDIT_ROW, .maximum = CODE_TEXT_MAX}) ==
        KEY_ABANDON)
        return;
    const std::string codes = text_to_codes(text);
    // The limit applies to bytes, not typed characters: <1><2><3> is nine characters but three
    // bytes, too many for a limit of 2.
    if (codes.size() > static_cast<std::size_t>(limit)) {
        show_error(MSG_ENTRY_EXCEEDS_MAXIMUM_LENGTH, ERROR_BOX);
        return;
    }
    // Taken before the check below, so the warning here only informs and offers no way back to the
    // edit line.
    value = codes;
    if (!codes_round_trip_ok(text, text.size())) {
        if (BEEP_ON)
            plat::con::device().beep();
        // Held until a key, or the menu drawn next would hide it at once.
        cprintf("\n\n%nWarning - code may have unmatched <>\n%nPress any key ==>", colour_error,
                colour_question);
        await_key();
    }
}

}  // namespace veldor
