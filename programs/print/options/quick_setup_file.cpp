/*
 * Saves the layout options as an editable text file and loads them back. Saving writes a
 * description line, a block of explanations and then an entry for each row of layout_options(),
 * formatted according to the row's storage type. Loading takes the first line as the description,
 * looks up the mnemonic of each later line and passes the rest to the reader for that storage
 * type, which writes straight into the global options. Options that the file does not name keep
 * their values, so a partial file changes part of the layout. The numbers are clamped once, after
 * the last line.
 */
#include "options/quick_setup_file.h"

#include "options/layout_file.h"
#include "options/layout_options.h"

#include "indexdata/index_definition.h"
#include "indexdata/option_def.h"
#include "indexdata/option_text_file.h"

#include <algorithm>
#include <array>
#include <limits>
#include <type_traits>
#include <variant>
#include <vector>

namespace veldor {

namespace {

// The array size has to follow the number of lines: too small does not compile, too large writes
// blank lines. In the escape shown for a double quote, 34 is its decimal ASCII code.
constexpr std::array<std::string_view, 14> COMMENT_BLOCK = {
    "; This is an editable ASCII file of the printing layout options.  Lines",
    "; beginning with ; are comments and are not loaded by VELDOR.  The other",
    "; lines define the various layout options.  The first word, in capitals",
    "; is a mnemonic to describe the option.  At the end of the line there is",
    "; normally a ; followed by a comment to describe the option.  In between",
    "; are the values - either a number or a string enclosed in double quotes.",
    "; If you need non-standard ASCII characters in the string they should be",
    "; as a backslash followed by 3 digit decimal ASCII code.  Double quotes",
    "; in strings should be entered as \\034 or \\\"",
    ";",
    "; When one of these files is loaded only the named items of the layout are",
    "; changed.  Thus if you delete all the lines except for the indent codes,",
    "; these will be loaded but the rest of the layout options will be unchanged.",
    ";",
};

constexpr std::string_view WRAP_OVER_ROWS_COMMENT = "; 20-39 are for the corresponding wrap-over lines";

// Names longer than this are written whole, so write_entry adds a blank of its own before the
// value.
constexpr std::size_t MNEMONIC_WIDTH = 20;
constexpr std::size_t ROW_MNEMONIC_WIDTH = 15;
constexpr std::size_t ROW_NUMBER_WIDTH = 3;
constexpr std::size_t MAPPING_NUMBER_WIDTH = 12;
constexpr std::size_t TEXT_WIDTH = 21;
// One byte less than the room, the same limit that quoted_text applies to the other kinds of text.
constexpr std::size_t LEVEL_ROW_TEXT_MAX = LEVEL_TABLE_ROOM - 1;
constexpr std::size_t PUNCT_ROW_TEXT_MAX = PUNCT_TABLE_ROOM - 1;

// Pads on the right and does not cut: a longer text comes back whole, with no blank after it.
std::string padded(std::string text, std::size_t width)
{
    if (text.size() < width)
        text.append(width - text.size(), ' ');
    return text;
}

// A field of a row line: a value that fills its width is followed by one blank all the same.
std::string row_field(std::string text, std::size_t width)
{
    // The extra blank keeps neighbouring fields apart. With width 3, "7" and "12" become three
    // characters, while "150" becomes "150 " with four.
    return text.size() >= width ? text + ' ' : padded(std::move(text), width);
}

std::string row_start(const LayoutOption& row)
{
    // END_TABLE is padded to 15 characters; ENTRY_PAGE_TABLE has 16 and gets a single blank.
    return row_field(row.mnemonic, ROW_MNEMONIC_WIDTH);
}

std::string number_field(std::int64_t value, std::size_t width = ROW_NUMBER_WIDTH)
{
    return row_field(std::to_string(value), width);
}

// Adds explanation lines below the heading of a table. A table with no entry here gets none, and
// the rows follow directly.
void table_comments(std::string_view mnemonic, std::string& out)
{
    std::vector<std::string> lines;
    if (mnemonic == "IND_TABLE") {
        lines = {"; 0-19 are indentations for different heading levels",
                 std::string(WRAP_OVER_ROWS_COMMENT)};
    } else if (mnemonic == "END_TABLE" || mnemonic == "ENTRY_PAGE_TABLE") {
        lines = {"; 0-19 are end codes for different heading levels",
                 std::string(WRAP_OVER_ROWS_COMMENT)};
    } else if (mnemonic == "SPLIT_TABLE") {
        lines = {"; 0-8 for the text before each split", "; 9-17 for the text after"};
    } else if (mnemonic == "CUSTOM") {
        lines = {"; Sequence is <table number> <item number> <translation>"};
    } else if (mnemonic == "MAPPING") {
        lines = {"; Sequence is <table number> <item number> <number to be mapped> <what it's "
                 "mapped to>"};
    } else if (mnemonic == "SPLIT_SIZE") {
        lines = {"; Sequence is <split number> <split size>"};
    } else if (mnemonic == "TRAN_SPLIT") {
        lines = {"; Sequence is <split translation number> <split translation type>"};
    }
    for (const std::string& line : lines)
        out += line + '\n';
}

void write_entry(const LayoutOption& row, std::string& out)
{
    const std::string start = padded(row.mnemonic, MNEMONIC_WIDTH);
    const std::string comment = " ;" + std::string(row.comment) + '\n';
    // Single values take one line with the comment at its end; tables take a heading line and then
    // one line per row.
    std::visit(
        [&](auto target) {
            using Target = decltype(target);
            if constexpr (std::is_same_v<Target, std::string*>) {
                out += start + ' ' + padded(quote_string(*target), TEXT_WIDTH) + comment;
            } else if constexpr (std::is_same_v<Target, std::int16_t*> ||
                                 std::is_same_v<Target, std::uint8_t*>) {
                // 20 characters and a blank make 21, the same as TEXT_WIDTH, so the comments of
                // numbers and short texts line up. A std::uint8_t is written as a number too: a
                // blank comes out as 32.
                out += start + ' ' + padded(std::to_string(*target), 20) + ' ' + comment;
            } else {
                // The heading carries no value. When it is loaded the table readers find no digit
                // at the start and change nothing.
                out += start + comment;
                table_comments(row.mnemonic, out);
                if constexpr (std::is_same_v<Target, std::span<std::string>>) {
                    // Empty rows are written as well, so loading the file also empties rows that
                    // hold text at that time.
                    for (std::size_t i = 0; i < target.size(); ++i)
                        out += row_start(row) + number_field(static_cast<std::int64_t>(i)) +
                               padded(quote_string(target[i]), TEXT_WIDTH) + '\n';
                } else if constexpr (std::is_same_v<Target, std::span<std::int16_t>>) {
                    for (std::size_t i = 0; i < target.size(); ++i)
                        out += row_start(row) + number_field(static_cast<std::int64_t>(i)) +
                               padded(std::to_string(target[i]), ROW_NUMBER_WIDTH) + '\n';
                } else if constexpr (std::is_same_v<Target, CustomTables*>) {
                    // Writes the items below the count, so a table with count 0 produces no lines.
                    // Loading such a file therefore does not empty a table that is in use.
                    for (std::size_t t = 0; t < CUSTOM_TABLES; ++t)
                        for (std::int16_t i = 0; i < custom_counts[t]; ++i)
                            out += row_start(row) + number_field(static_cast<std::int64_t>(t)) +
                                   number_field(i) +
                                   padded(quote_string((*target)[t][static_cast<std::size_t>(i)]),
                                          TEXT_WIDTH) +
                                   '\n';
                } else {
                    for (std::size_t t = 0; t < MAPPING_TABLES; ++t) {
                        const VolumeMapping& mapping = (*target)[t];
                        for (std::int16_t i = 0; i < mapping.count; ++i) {
                            const auto item = static_cast<std::size_t>(i);
                            // Order of the fields: table, item, number, text. read_mapping_row
                            // takes them in the same order. The largest 32-bit number has 10
                            // digits and fits the field of 12.
                            out += row_start(row) + number_field(static_cast<std::int64_t>(t)) +
                                   number_field(i) +
                                   number_field(mapping.numbers[item], MAPPING_NUMBER_WIDTH) +
                                   padded(quote_string(mapping.texts[item]), TEXT_WIDTH) + '\n';
                        }
                    }
                }
            }
        },
        row.storage);
}

// Moves past blanks; false when nothing follows them.
bool skip_blanks(std::string_view& text)
{
    // Blanks alone count here; a tab is taken as the start of the next field.
    const std::size_t start = text.find_first_not_of(' ');
    text.remove_prefix(start == std::string_view::npos ? text.size() : start);
    return !text.empty();
}

// A number field followed by at least one more field.
std::optional<std::int32_t> leading_field(std::string_view& text, std::int32_t highest)
{
    // On success the text has moved to the start of the next field: from 12 7 "x" it returns 12
    // and leaves 7 "x". The limit is inclusive. After a failure the text may already have moved,
    // so callers drop the line instead of trying again.
    const auto number = parse_number(text);
    if (!number || *number > highest || !skip_blanks(text))
        return std::nullopt;
    return number;
}

// The quoted text at the start of `text` when it decodes to at most `longest` bytes.
std::optional<std::string> quoted_text(std::string_view text, std::size_t longest)
{
    std::string decoded;
    // A negative length means the text could not be decoded. An empty quoted text has length 0 and
    // is accepted.
    const int length = unquote_string(text, decoded);
    if (length < 0 || static_cast<std::size_t>(length) > longest)
        return std::nullopt;
    return decoded;
}

std::int16_t as_stored(std::int32_t value)
{
    // Larger numbers become 32767 instead of wrapping to negative ones. No lower limit is needed,
    // because parse_number does not return negative numbers.
    return static_cast<std::int16_t>(std::min<std::int32_t>(value, 32767));
}

void read_text_row(std::span<std::string> rows, std::string_view value, std::size_t longest)
{
    // The highest row number is one below the size, so a row outside the table is dropped.
    const auto row = leading_field(value, static_cast<std::int32_t>(rows.size()) - 1);
    if (!row)
        return;
    // A text that is too long is refused, not cut, and the row keeps its old text.
    if (auto text = quoted_text(value, longest))
        rows[static_cast<std::size_t>(*row)] = std::move(*text);
}

void read_custom_row(std::string_view value)
{
    const auto table = leading_field(value, CUSTOM_TABLES - 1);
    if (!table)
        return;
    const auto item = leading_field(value, CUSTOM_ITEMS - 1);
    if (!item)
        return;
    if (auto text = quoted_text(value, CUSTOM_ITEM_ROOM - 1)) {
        const auto t = static_cast<std::size_t>(*table);
        CUSTOM[t][static_cast<std::size_t>(*item)] = std::move(*text);
        // The count grows to take in the item but does not shrink. Item 150 in an unused table
        // makes it 151, and items 0 to 149 then count as in use with whatever text they hold. It
        // changes only once the text has been accepted.
        custom_counts[t] = std::max(custom_counts[t], static_cast<std::int16_t>(*item + 1));
    }
}

void read_mapping_row(std::string_view value)
{
    const auto table = leading_field(value, MAPPING_TABLES - 1);
    if (!table)
        return;
    const auto item = leading_field(value, MAPPING_ITEMS - 1);
    if (!item)
        return;
    // The limit is the largest value parse_number can return, so this refuses a line just for a
    // missing number or a missing text after it.
    const auto number = leading_field(value, std::numeric_limits<std::int32_t>::max());
    if (!number)
        return;
    VolumeMapping& mapping = MAPPING[static_cast<std::size_t>(*table)];
    const auto i = static_cast<std::size_t>(*item);
    mapping.numbers[i] = *number;
    if (auto text = quoted_text(value, MAPPING_TEXT_ROOM - 1)) {
        mapping.texts[i] = std::move(*text);
        // As with custom tables, the count grows to the highest item loaded and stays there when a
        // lower one follows.
        mapping.count = std::max(mapping.count, static_cast<std::int16_t>(*item + 1));
    }
}

void read_number_list_row(std::span<std::int16_t> items, std::string_view value)
{
    const auto index = leading_field(value, static_cast<std::int32_t>(items.size()) - 1);
    if (!index)
        return;
    // The number is the last field, so leading_field would not do: it fails when nothing follows.
    const auto number = parse_number(value);
    // Numbers above 10 are ignored and the old value stays, unlike single numbers, which are
    // capped.
    if (number && *number <= 10)
        items[static_cast<std::size_t>(*index)] = static_cast<std::int16_t>(*number);
}

std::size_t text_row_longest(const LayoutOption& row)
{
    // The two kinds of text table are told apart by their room. A table with a third size would
    // get the level limit until it has a case here.
    return row.room == PUNCT_TABLE_ROOM ? PUNCT_ROW_TEXT_MAX : LEVEL_ROW_TEXT_MAX;
}

void read_option(const LayoutOption& row, std::string_view value)
{
    // Must cover the same storage types as write_entry, or a saved option could not be loaded
    // again. The last branch takes the mapping tables.
    std::visit(
        [&](auto target) {
            using Target = decltype(target);
            if constexpr (std::is_same_v<Target, std::string*>) {
                // One byte of the room is left free; a longer text leaves the option as it was.
                if (auto text = quoted_text(value, row.room - 1))
                    *target = std::move(*text);
            } else if constexpr (std::is_same_v<Target, std::int16_t*>) {
                if (const auto number = parse_number(value))
                    *target = as_stored(*number);
            } else if constexpr (std::is_same_v<Target, std::uint8_t*>) {
                // Capped before the cast, since 256 would otherwise become 0.
                if (const auto number = parse_number(value))
                    *target = static_cast<std::uint8_t>(std::min<std::int32_t>(*number, 255));
            } else if constexpr (std::is_same_v<Target, std::span<std::string>>) {
                read_text_row(target, value, text_row_longest(row));
            } else if constexpr (std::is_same_v<Target, std::span<std::int16_t>>) {
                read_number_list_row(target, value);
            } else if constexpr (std::is_same_v<Target, CustomTables*>) {
                read_custom_row(value);
            } else {
                read_mapping_row(value);
            }
        },
        row.storage);
}

}  // namespace

std::optional<std::int32_t> parse_number(std::string_view& text)
{
    // A sign or a leading blank is not accepted, and the text is then left where it was.
    if (text.empty() || text[0] < '0' || text[0] > '9')
        return std::nullopt;
    std::int64_t value = 0;
    std::size_t i = 0;
    // Capping after each digit keeps the sum within 64 bits however many digits there are: the
    // largest step is 2147483647 * 10 + 9. Further digits are still consumed, so the next field
    // starts in the right place.
    for (; i < text.size() && text[i] >= '0' && text[i] <= '9'; ++i)
        value = std::min<std::int64_t>(value * 10 + (text[i] - '0'),
                                       std::numeric_limits<std::int32_t>::max());
    // Also takes the one character after the number, whatever it is: "12 7" leaves "7". At the end
    // of the text there is none to take, hence the min.
    text.remove_prefix(std::min(i + 1, text.size()));
    return static_cast<std::int32_t>(value);
}

std::string quick_setup_text()
{
    // The description must come first, because load_qsu_file recognises it by its position.
    std::string out = "; " + qsu_description + '\n';
    for (std::string_view line : COMMENT_BLOCK)
        out += std::string(line) + '\n';
    for (const LayoutOption& row : layout_options())
        write_entry(row, out);
    return out;
}

int save_qsu_file(std::string_view name)
{
    plat::fs::Stream stream = plat::fs::fopen_replacing(name, true);
    if (!stream)
        return -1;
    const bool written = stream.write(quick_setup_text());
    // close stands first so that it runs even after a failed write. A failure to close counts as a
    // failed save, as buffered data may be written only then.
    return stream.close() && written ? 0 : -1;
}

int load_qsu_file(plat::fs::Stream& stream)
{
    std::string line;
    // The first line is used up here whatever it holds, so an option placed there is not loaded.
    // An empty file leaves the old description.
    if (read_fd_line(line, stream, OPTION_LINE_SIZE) >= 0) {
        std::string_view description = line;
        if (description.starts_with("; "))
            description.remove_prefix(2);
        // The view points into line, so the text is stored before the next read replaces it. A
        // long description is cut to fit.
        qsu_description = description.substr(0, QSU_DESCRIPTION_ROOM - 1);
    }
    while (read_fd_line(line, stream, OPTION_LINE_SIZE) >= 0) {
        std::string_view mnemonic;
        std::string_view value;
        if (!split_key_line(line, mnemonic, value))
            continue;
        const int row = find_layout_option(mnemonic);
        // A mnemonic that is not in the table is skipped and loading goes on with the next line.
        if (row >= 0)
            read_option(layout_options()[static_cast<std::size_t>(row)], value);
    }
    // The caller's stream is closed here and cannot be read further after the call.
    stream.close();
    // Waits for the last line because the limits of some numbers depend on others: a new left
    // margin may fit just the new right margin, which can stand further down in the file.
    clamp_layout_numbers();
    return 0;
}

}  // namespace veldor
