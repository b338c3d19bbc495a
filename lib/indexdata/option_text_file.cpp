/*
 * Writes an option table as editable text and reads such text back into the variables its rows
 * point at. On the way out value_text forms the value column and write_row lays out the line,
 * adding the extra lines of byte tables and string lists. On the way in read_fd_line delivers
 * lines, split_key_line cuts them, find_option picks the row and read_value stores. For byte
 * tables and string lists read_value goes on reading the same stream, so the main loop resumes
 * after the lines they took.
 */
#include "indexdata/option_text_file.h"

#include "console/formatted_output.h"
#include "console/key_reader.h"
#include "indexdata/colours.h"
#include "indexdata/message_codes.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <cinttypes>
#include <cstdio>
#include <limits>

namespace veldor {

namespace {

// Every file carries this block, whichever table it holds.
constexpr std::array<const char*, 15> comment_block = {
    "; This is an editable ASCII file of the printing layout options.  Lines",
    "; beginning with ; are comments and are not loaded by VELDOR.  The other",
    "; lines define the various options.  The first word, in capitals",
    "; is a mnemonic to describe the option.  At the end of the line there is",
    "; normally a ; followed by a comment to describe the option.  In between",
    "; are the values - either a number or a string enclosed in double quotes.",
    "; If you need non-standard ASCII characters in the string they should be",
    "; as a backslash followed by 3 digit decimal ASCII code.  Double quotes",
    "; in strings should be entered as \\034 or \\\"",
    "; wide strings (unicode) are sav ed as a sequence of 4 digit hexadecimal numbers",
    ";",
    "; When one of these files is loaded only the named items are",
    "; changed.  Thus if you delete all the lines except for one,",
    "; only this one will be loaded and all the rest will be unchanged.",
    "; * Items whose desciption starts with and asterisk should not be modified in this file;",
};

// These are least widths, not limits: padded never cuts, so a longer value pushes the rest of its
// line to the right. The reader finds the value by blanks, not by column.
constexpr std::size_t KEY_WIDTH = 35;
constexpr std::size_t VALUE_WIDTH = 35;
constexpr std::size_t RANGE_WIDTH = 14;

std::string padded(std::string text, std::size_t width)
{
    if (text.size() < width)
        text.append(width - text.size(), ' ');
    return text;
}

std::string decimal(std::int64_t value) { return std::to_string(value); }

// Each width is the column where the next heading starts, and it follows from the layout in
// write_row: 36 is the key and a blank, 73 adds the value and two blanks, 88 adds the minimum and
// a blank, 105 adds the maximum, a blank and " ;". A change to one of the width constants has to
// be carried over here by hand.
std::string column_line()
{
    std::string line = padded("; MNEMONIC", 36);
    line = padded(line + "VALUE", 73);
    line = padded(line + "MIN ALLOWED", 88);
    line = padded(line + "MAX ALLOWED", 105);
    return line + "DESCRIPTION ";
}

// The value column of a row, or nothing for a row the writer passes over.
bool value_text(const OptionDef& row, std::string& value)
{
    if (row.type > 0) {
        // A row whose target does not fit its type is left out of the file rather than stopping
        // the writer.
        auto* const* text = std::get_if<std::string*>(&row.target);
        if (!text)
            return false;
        value = quote_string(**text);
        return true;
    }
    switch (row.type) {
    case OPTION_BYTE:
    case OPTION_SHORT:
    case OPTION_INT:
    case OPTION_LONG:
    case OPTION_INT64:
        value = decimal(option_number(row));
        return true;
    case OPTION_WIDE_STRING:
        if (auto* const* wide = std::get_if<std::uint16_t*>(&row.target)) {
            value = wide_to_hex(*wide, static_cast<int>(row.maximum));
            return true;
        }
        return false;
    case OPTION_HEX_ARRAY:
        if (!std::holds_alternative<std::uint8_t*>(row.target))
            return false;
        // The contents follow on lines of their own. The 0 fills the column because the reader
        // wants a digit there before it reads those lines.
        value = "0";
        return true;
    case OPTION_STRING_LIST:
        if (!std::holds_alternative<std::int16_t*>(row.target))
            return false;
        value = "0";
        return true;
    }
    return false;
}

// False means that the stream refused a write; a row passed over counts as success, so the rows
// after it are still written.
bool write_row(plat::fs::Stream& out, const OptionDef& row)
{
    std::string value;
    if (!value_text(row, value))
        return true;
    std::string line = padded(row.mnemonic, KEY_WIDTH);
    line += ' ' + padded(value, VALUE_WIDTH) + ' ';
    line += ' ' + padded(decimal(row.minimum), RANGE_WIDTH) + ' ' +
            padded(decimal(row.maximum), RANGE_WIDTH) + ' ';
    line += " ;";
    line += row.description;
    // No newline is added here: the text write_hex_array starts with begins with one and so ends
    // the key line.
    if (row.type == OPTION_HEX_ARRAY)
        return out.write(line) &&
               write_hex_array(out, std::get<std::uint8_t*>(row.target),
                               static_cast<int>(row.maximum));
    line += '\n';
    if (!out.write(line))
        return false;
    if (row.type != OPTION_STRING_LIST)
        return true;
    // The count is the index of the last item, not the number of items: a count of 1 writes items
    // 0 and 1.
    const int count = *std::get<std::int16_t*>(row.target);
    for (int i = 0; i <= count; ++i) {
        // The list may be null or shorter than the count says, so the index is checked before it
        // is used.
        const bool present = row.list_items && static_cast<std::size_t>(i) < row.list_items->size();
        if (!out.write(present ? (*row.list_items)[static_cast<std::size_t>(i)] : std::string()) ||
            !out.put('\n'))
            return false;
    }
    return out.write(std::string("; End of list ") + row.mnemonic + "\n");
}

// The array and list readers return nothing, so this message is their sign of a broken file;
// option_def_read still returns 0.
void show_read_problem(const char* message)
{
    cprintf(message, colour_error);
    await_key();
}

bool is_digit(char c) { return c >= '0' && c <= '9'; }

// The leading decimal digits of `text`: at most `limit`, where longer digit strings stop.
std::int64_t leading_number(std::string_view text, std::int64_t limit)
{
    std::int64_t value = 0;
    for (const char c : text) {
        if (!is_digit(c))
            break;
        const int digit = c - '0';
        // The test comes before the multiplication so that nothing overflows. With limit
        // 2147483647 and 214748364 read so far, a 7 gives (limit - 7) / 10 = 214748364 and is
        // added; an 8 gives 214748363, so the value becomes the limit and stays there.
        value = value > (limit - digit) / 10 ? limit : value * 10 + digit;
    }
    return value;
}

// False when the number lay outside the row's range and the row took its default.
bool read_number(const OptionDef& row, std::string_view value)
{
    // Byte and short rows share the 32-bit limit, so their cut happens in set_option_number: 70000
    // for a short row is stored as 4464.
    const std::int64_t limit = row.type == OPTION_INT64 ? std::numeric_limits<std::int64_t>::max()
                                                        : std::numeric_limits<std::int32_t>::max();
    if (!set_option_number(row, leading_number(value, limit)))
        return false;
    // The range is checked on what the variable now holds, not on the digits in the file, so a
    // number cut to an allowed value passes.
    const std::int64_t stored = option_number(row);
    if (stored >= row.minimum && stored <= row.maximum)
        return true;
    set_option_number(row, row.default_value);
    return false;
}

bool read_text(const OptionDef& row, std::string_view value)
{
    auto* const* text = std::get_if<std::string*>(&row.target);
    std::string decoded;
    const int length = unquote_string(value, decoded);
    // The type is the buffer size with its terminator, so type 10 takes nine characters. Decoding
    // went into a local string, and a refused text leaves the variable as it was.
    if (!text || length < 0 || length >= row.type)
        return false;
    // A code of 0 ends the text, as it would end any stored text.
    decoded.resize(std::min(decoded.size(), decoded.find('\0')));
    **text = std::move(decoded);
    return true;
}

// Whether the row took the value as the file gives it.
bool read_value(const OptionDef& row, std::string_view value, plat::fs::Stream& stream)
{
    if (row.type > 0)
        return read_text(row, value);
    switch (row.type) {
    case OPTION_BYTE:
    case OPTION_SHORT:
    case OPTION_INT:
    case OPTION_LONG:
    case OPTION_INT64:
        // Reading value[0] relies on split_key_line, which returns true only with a value of at
        // least one character. A minus sign is no digit, so a negative number is passed over.
        return is_digit(value[0]) && read_number(row, value);
    case OPTION_WIDE_STRING:
        // The value ends at the first blank, which keeps the minimum and maximum columns out of
        // it. A text too long is stored cut, yet the row does not count as taken.
        if (auto* const* wide = std::get_if<std::uint16_t*>(&row.target))
            return hex_to_wide(value.substr(0, value.find(' ')), *wide,
                               static_cast<int>(row.maximum)) == 0;
        return false;
    case OPTION_HEX_ARRAY:
        // The digit only announces that data lines follow; its value is not used.
        if (auto* const* bytes = std::get_if<std::uint8_t*>(&row.target); bytes && is_digit(value[0])) {
            read_hex_array(*bytes, static_cast<int>(row.maximum), stream);
            return true;
        }
        return false;
    case OPTION_STRING_LIST:
        if (auto* const* count = std::get_if<std::int16_t*>(&row.target);
            count && row.list_items && is_digit(value[0])) {
            // The number of lines to read comes from the variable as it stands, not from this key
            // line, so the count has to be right before the line is reached.
            read_string_list(**count, *row.list_items, row.maximum, stream);
            return true;
        }
        return false;
    }
    return false;
}

}  // namespace

int option_def_write(std::string_view file_name, OptionTable table, std::string_view description)
{
    plat::fs::Stream out = plat::fs::fopen_replacing(file_name, true);
    if (!out)
        return -1;
    out.write("; ");
    out.write(description);
    out.put('\n');
    for (const char* line : comment_block) {
        out.write(line);
        out.put('\n');
    }
    out.write(column_line());
    out.put('\n');
    out.write("; " + std::string(114, '-') + "\n");
    // A failed row only ends the loop; the return value comes from close().
    for (const OptionDef& row : table)
        if (!write_row(out, row))
            break;
    // Created but not written whole: the disk is full (or a file-size limit reached).
    return out.close() ? 0 : MSG_DISK_FULL;
}

int read_fd_line(std::string& line, plat::fs::Stream& stream, std::size_t size)
{
    line.clear();
    // Tells a blank line from one with characters. It also handles CR LF: the CR ends the line,
    // and the LF left in the stream is skipped at the start of the next call.
    bool any = false;
    for (int c = stream.get(); c >= 0; c = stream.get()) {
        if (c == '\r' || c == '\n') {
            if (any)
                return static_cast<int>(line.size());
            continue;
        }
        // Tabs go too, without leaving a gap: FLAG, a tab and 0 arrive as FLAG0, which has no
        // value.
        if (c < 32)
            continue;
        any = true;
        if (line.size() + 1 < size)
            line += static_cast<char>(c);
    }
    // A last line without a line end still counts as a line.
    return any ? static_cast<int>(line.size()) : -1;
}

// Both results are views into the line's own buffer, so they hold until that buffer changes. A
// line starting with a blank gives an empty key.
bool split_key_line(std::string_view line, std::string_view& key, std::string_view& value)
{
    if (line.empty() || line[0] == ';')
        return false;
    const std::size_t key_end = std::min(line.find(' '), line.size());
    if (key_end > OPTION_KEY_MAX || key_end == line.size())
        return false;
    const std::size_t value_start = line.find_first_not_of(' ', key_end);
    if (value_start == std::string_view::npos || line[value_start] == ';')
        return false;
    key = line.substr(0, key_end);
    value = line.substr(value_start);
    return true;
}

bool write_hex_array(plat::fs::Stream& stream, const std::uint8_t* bytes, int count)
{
    char text[64];
    std::snprintf(text, sizeof text, "\n; Character array of %d hexadecimal characters - 16 per line",
                  count);
    bool ok = stream.write(text);
    for (int i = 0; i < count && ok; ++i) {
        // The newline goes before each group of 16, so the first one ends the comment line, and
        // the closing text brings the one that ends the last group.
        if (i % 16 == 0)
            ok = stream.put('\n');
        std::snprintf(text, sizeof text, "%4x,", static_cast<unsigned>(bytes[i]));
        ok = ok && stream.write(text);
    }
    return ok && stream.write("\n; End of array\n");
}

void read_hex_array(std::uint8_t* bytes, int count, plat::fs::Stream& stream)
{
    constexpr const char* end_of_file = "\n%nError loading array - end of file - press any key";
    constexpr const char* no_comma = "\n%nError loading array - no comma - press any key";
    int stored = 0;
    std::string line;
    // The count is tested between lines, and each line must hold 16 values, even those past the
    // count. That is why the count has to be a multiple of 16.
    while (stored < count) {
        if (read_fd_line(line, stream, OPTION_LINE_SIZE) < 0) {
            show_read_problem(end_of_file);
            return;
        }
        // Skips the comment line between the key line and the data. The closing comment is left in
        // the stream for the main loop, which ignores it.
        if (line[0] == ';')
            continue;
        std::size_t pos = 0;
        for (int value = 0; value < 16; ++value) {
            while (pos < line.size() && !std::isxdigit(static_cast<unsigned char>(line[pos])))
                ++pos;
            if (pos == line.size()) {
                show_read_problem(end_of_file);
                return;
            }
            // A number too long for 32 bits stops at the largest, as the C library's does.
            std::uint32_t number = 0;
            for (; pos < line.size() && std::isxdigit(static_cast<unsigned char>(line[pos])); ++pos) {
                const char c = static_cast<char>(std::tolower(static_cast<unsigned char>(line[pos])));
                const std::uint32_t digit = static_cast<std::uint32_t>(is_digit(c) ? c - '0' : c - 'a' + 10);
                // Above 0x0FFFFFFF another digit would push the top one out. The cast to a byte
                // then keeps the low eight bits: 1ff is stored as ff.
                number = number > 0x0FFFFFFFu ? 0xFFFFFFFFu : number * 16 + digit;
            }
            if (stored < count)
                bytes[stored++] = static_cast<std::uint8_t>(number);
            // The value is stored before its comma is looked for, so in "1,2,3 4," the 3 is kept
            // and the reading ends there.
            if (pos == line.size() || line[pos] != ',') {
                show_read_problem(no_comma);
                return;
            }
            ++pos;
        }
    }
}

void read_string_list(int count, std::vector<std::string>& items, std::int64_t highest,
                      plat::fs::Stream& stream)
{
    // Checked before the first line is read, so the items stay untouched when the count is too
    // high.
    if (count > highest) {
        show_read_problem("\n%nCorrupt definition file - cant read\x06\nPress any key ==>");
        return;
    }
    std::string line;
    for (int i = 0; i <= count; ++i) {
        if (read_fd_line(line, stream, OPTION_LINE_SIZE) < 0) {
            show_read_problem("\n%nError reading definition file\x06\nPress any key ==>");
            return;
        }
        // The vector grows as needed but never shrinks: items beyond the count keep their old
        // texts.
        if (items.size() <= static_cast<std::size_t>(i))
            items.resize(static_cast<std::size_t>(i) + 1);
        items[static_cast<std::size_t>(i)] = line;
    }
}

int option_def_read(plat::fs::Stream& stream, OptionTable table, std::string& description,
                    std::size_t description_size, std::vector<bool>* rows_taken)
{
    // Sized and cleared before any reading, so the flags match the table even for an empty file.
    if (rows_taken)
        rows_taken->assign(table.size(), false);
    std::string line;
    // The first non-empty line is used up as the description whatever it holds, even a key line.
    // With an empty file the description keeps its old text.
    if (read_fd_line(line, stream, OPTION_LINE_SIZE) >= 0) {
        std::string_view text = line;
        if (text.starts_with("; "))
            text.remove_prefix(2);
        description = text.substr(0, description_size > 0 ? description_size - 1 : 0);
    }
    while (read_fd_line(line, stream, OPTION_LINE_SIZE) >= 0) {
        std::string_view key;
        std::string_view value;
        if (!split_key_line(line, key, value))
            continue;
        const int index = find_option(key, table);
        if (index < 0)
            continue;
        const auto row = static_cast<std::size_t>(index);
        // The value is a view into this function's line. The array and list readers fill a line of
        // their own, so reading on does not disturb it. When a key appears twice, the later usable
        // line wins.
        if (read_value(table[row], value, stream) && rows_taken)
            (*rows_taken)[row] = true;
    }
    stream.close();
    return 0;
}

}  // namespace veldor
