/*
 * Checks, saves and loads the table of restyling codes. A file holds two texts, each behind a
 * two-byte little-endian length, and then the cells column by column as four-byte little-endian
 * integers; restyle_file_bytes and parse_restyle_file are the two sides of that layout and have to
 * change together. restyle_code_allowed is the one rule for what a cell may hold, applied to
 * loaded files here and to typed keys in the editor. Loading and saving work on the shared
 * restyle_table and restyle_description.
 */
#include "restyle/restyle_table.h"

#include "console/error_display.h"
#include "indexdata/file_primitives.h"
#include "indexdata/message_codes.h"

#include <cstring>

namespace veldor {

namespace {

void append_counted(std::string& bytes, std::string_view text)
{
    std::array<char, 2> length{};
    store_le(length.data(), static_cast<std::int16_t>(text.size()));
    bytes.append(length.data(), length.size());
    bytes += text;
}

// A counted text from `at`, which moves past it; false when it does not fit the file or the
// buffer.
bool take_counted(std::string_view bytes, std::size_t& at, std::string& text)
{
    // The size is tested before each read, so on success `at` never passes the end of the bytes.
    if (at + 2 > bytes.size())
        return false;
    const auto length = load_le<std::uint16_t>(bytes.data() + at);
    at += 2;
    // The limit leaves room for a closing NUL: 255 characters pass and 256 are refused.
    if (length + 1u > RESTYLE_TEXT_MAX || at + length > bytes.size())
        return false;
    text.assign(bytes.substr(at, length));
    // Moves by the counted length, not by the shortened text, so that the next field is read from
    // its proper place.
    at += length;
    // A text ends at its first NUL, as it would in the reader's buffer.
    text.resize(std::strlen(text.c_str()));
    return true;
}

}  // namespace

void reset_restyle_table()
{
    // Zero is STYLE_NONE, so an empty table asks for no change anywhere.
    restyle_table = {};
    restyle_description = NO_RESTYLING;
}

bool restyle_code_allowed(int column, int row, std::int32_t code)
{
    // Comes before the range check so that the unused column 0 and cells 4 to 11 pass when they
    // hold 0; any other code there is refused.
    if (code == STYLE_NONE)
        return true;
    if (column < 1 || column >= RESTYLE_COLUMNS || row < 0 || row >= RESTYLE_ROWS)
        return false;
    const bool marks = row == ROW_BOLD || row == ROW_UNDERLINED;
    // The same number means different things by column: 4 removes the marks of a page here but
    // those of a first letter in a heading column.
    if (column == RESTYLE_PAGES)
        return marks && code >= MARK_PAGE && code <= UNMARK_ALL;
    if (code == STYLE_LETTER || code == STYLE_WORD || code == STYLE_HEADING ||
        code == STYLE_TO_COMMA)
        return true;
    return marks && (code == UNSTYLE_LETTER || code == UNSTYLE_WORD ||
                     code == UNSTYLE_HEADING || code == UNSTYLE_TO_COMMA);
}

char restyle_code_letter(int column, std::int32_t code)
{
    const std::string_view letters = column == RESTYLE_PAGES ? PAGE_CODE_LETTERS
                                                             : HEADING_CODE_LETTERS;
    return code >= 0 && static_cast<std::size_t>(code) < letters.size()
               ? letters[static_cast<std::size_t>(code)]
               : '?';
}

std::string restyle_file_bytes(const RestyleTable& table, std::string_view description)
{
    std::string bytes;
    append_counted(bytes, RESTYLE_VERSION);
    // Cut to 254 characters, which stays within the 255 that take_counted accepts.
    append_counted(bytes, description.substr(0, RESTYLE_TEXT_MAX - 2));
    for (const auto& column : table)
        for (const std::int32_t cell : column) {
            std::array<char, 4> word{};
            store_le(word.data(), cell);
            bytes.append(word.data(), word.size());
        }
    return bytes;
}

int parse_restyle_file(std::string_view bytes, RestyleTable& table, std::string& description)
{
    std::size_t at = 0;
    std::string version;
    std::string text;
    // The subtraction cannot wrap, as `at` is within the bytes once both texts have been taken.
    // The table needs 22 * 12 * 4 = 1056 bytes.
    if (!take_counted(bytes, at, version) || !take_counted(bytes, at, text) ||
        bytes.size() - at < RESTYLE_TABLE_BYTES)
        return MSG_CANT_LOAD_FILE;
    // Filled apart from the caller's table and copied only after the last cell has passed, so a
    // bad code halfway leaves nothing half loaded.
    RestyleTable read{};
    for (int column = 0; column < RESTYLE_COLUMNS; ++column)
        for (int cell = 0; cell < RESTYLE_CELLS; ++cell) {
            const std::int32_t code = load_le<std::int32_t>(bytes.data() + at);
            at += 4;
            if (!restyle_code_allowed(column, cell, code))
                return MSG_CANT_LOAD_FILE;
            read[static_cast<std::size_t>(column)][static_cast<std::size_t>(cell)] = code;
        }
    table = read;
    description = std::move(text);
    return 0;
}

int load_restyle_table(plat::fs::Stream& file)
{
    std::string bytes;
    std::array<char, 4096> buffer{};
    // More than a restyle file can hold is no restyle file.
    constexpr std::size_t LARGEST = 2 * RESTYLE_TEXT_MAX + RESTYLE_TABLE_BYTES + 4;
    for (std::size_t got; bytes.size() <= LARGEST && (got = file.read(buffer.data(), buffer.size())) > 0;)
        bytes.append(buffer.data(), got);
    file.close();
    const int result = parse_restyle_file(bytes, restyle_table, restyle_description);
    if (result != 0)
        show_error(result, ERROR_BOX);
    return result;
}

int save_restyle_table(std::string_view name)
{
    plat::fs::Stream file = plat::fs::fopen_replacing(name, false);
    if (!file)
        return -1;
    const bool written = file.write(restyle_file_bytes(restyle_table, restyle_description));
    // close stands first so that it also runs after a failed write.
    return file.close() && written ? 0 : -1;
}

}  // namespace veldor
