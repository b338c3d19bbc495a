/*
 * Keeps the table of replacement codes and moves it between memory, table files and an HTML page.
 * Each record holds a pointer to a text owned by the same table, so texts are stored before the
 * records that refer to them. Functions that alter a table, or switch between it and the built-in
 * codes, also raise unicode_codes_changes. The start functions first put the table into a known
 * state and then try a file, whose absence leaves that state standing.
 */
#include "indexdata/unicode_table.h"

#include "console/error_display.h"
#include "indexdata/file_primitives.h"
#include "indexdata/unicode_properties.h"

#include <new>
#include <optional>
#include <utility>

namespace veldor {

namespace {

constexpr const char* END_TEXT = "end";
constexpr std::string_view DESCRIPTION_LEAD = "; ";

void add_record(UnicodeTable& table, std::string_view code, std::uint16_t value)
{
    ++unicode_codes_changes;
    // A deque does not move its elements when it grows at the end, so the pointers held by earlier
    // records stay valid; in a vector, short strings stored inside the string object would move.
    table.texts.emplace_back(code);
    table.records.push_back({table.texts.back().c_str(), value});
}

bool is_hex_digit(char c)
{
    return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F');
}

// Expects a character that is_hex_digit has accepted; anything else falls through to the last
// return and gives a meaningless number.
int hex_digit_value(char c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    return c - 'A' + 10;
}

bool is_blank(char c) { return c == ' ' || c == '\t'; }

void append_hex(std::string& out, std::uint32_t value, int min_digits)
{
    constexpr const char* digits = "0123456789abcdef";
    std::string reversed;
    // Digits come out lowest first and are reversed at the end. The loop runs at least once, so 0
    // gives "0"; 0x41 with four digits collects 1, 4, 0, 0 and appends "0041".
    do {
        reversed.push_back(digits[value & 0xF]);
        value >>= 4;
    } while (value != 0 || static_cast<int>(reversed.size()) < min_digits);
    out.append(reversed.rbegin(), reversed.rend());
}

// The part of a saved record's line before its code: "0x%x\t\t".
void append_record_lead(std::string& out, std::uint16_t value)
{
    out += "0x";
    append_hex(out, value, 1);
    out += "\t\t";
}

// The longest code whose record, as saved, still fits a line the reader keeps whole.
std::size_t longest_code(std::uint16_t value)
{
    std::string lead;
    append_record_lead(lead, value);
    // One byte is left for the terminator. For 0x161 the lead "0x161" and two TABs take 7
    // characters, leaving 3003 - 1 - 7 = 2995 for the code.
    return UNICODE_LINE_LIMIT - 1 - lead.size();
}

struct ParsedRecord {
    std::uint16_t value;
    // A view into the line that was parsed, to be copied before that line is overwritten.
    std::string_view code;
};

// "0x%x", blanks, the code, which is cut to what a saved line can carry. None for a line
// without a number, with a value beyond 16 bits, without a code, or with a NUL in its code
// (the texts end at a NUL, so such a code could not be kept as read).
std::optional<ParsedRecord> parse_record(std::string_view line)
{
    std::size_t i = 0;
    while (i < line.size() && is_blank(line[i]))
        ++i;
    // The prefix is optional and is skipped only when a digit follows it, so "41" and "0x41" read
    // alike.
    if (i + 2 < line.size() && line[i] == '0' && (line[i + 1] == 'x' || line[i + 1] == 'X') &&
        is_hex_digit(line[i + 2]))
        i += 2;
    const std::size_t digits_start = i;
    std::uint32_t value = 0;
    while (i < line.size() && is_hex_digit(line[i])) {
        value = value * 16 + static_cast<std::uint32_t>(hex_digit_value(line[i]));
        // Tested after each digit, so value is at most 0xFFFF before the next multiplication and
        // cannot overflow 32 bits, however many digits the line has.
        if (value > 0xFFFF)
            return std::nullopt;
        ++i;
    }
    if (i == digits_start)
        return std::nullopt;
    while (i < line.size() && is_blank(line[i]))
        ++i;
    const std::string_view code = line.substr(i);
    // An empty code is accepted for value 0 alone, since the loader supplies a text for the end
    // record.
    if ((code.empty() && value != 0) || code.find('\0') != std::string_view::npos)
        return std::nullopt;
    const auto value16 = static_cast<std::uint16_t>(value);
    return ParsedRecord{value16, code.substr(0, longest_code(value16))};
}

// The close comes first in the expression, so the stream is closed even when the write failed.
bool close_ok(plat::fs::Stream& stream, bool written) { return stream.close() && written; }

int write_table_file(const UnicodeTable& table, std::string_view path)
{
    plat::fs::Stream stream = plat::fs::fopen_replacing(path, true);
    if (!stream)
        return -1;
    std::string_view description = unicode_table_description;
    // A lead already in the description is dropped, so the file does not get it twice.
    if (description.starts_with(DESCRIPTION_LEAD))
        description.remove_prefix(DESCRIPTION_LEAD.size());
    std::string text;
    text.append(DESCRIPTION_LEAD).append(description).push_back('\n');
    for (const UnicodeCode& record : table.records) {
        append_record_lead(text, record.value);
        text.append(record.code).push_back('\n');
    }
    return close_ok(stream, stream.write(text)) ? 0 : -1;
}

}  // namespace

void unicode_table_init(UnicodeTable& table)
{
    // Unlike unicode_table_free, this does not ask for the records' memory to be released.
    ++unicode_codes_changes;
    table.records.clear();
    table.texts.clear();
}

int unicode_table_build(UnicodeTable& table, std::span<const UnicodeCode> codes)
{
    // Built apart, since `codes` may be the table's own records.
    UnicodeTable built;
    int error = 0;
    try {
        bool ended = false;
        for (const UnicodeCode& record : codes) {
            add_record(built, record.code, record.value);
            // Whatever follows the first value-0 record is left out: of the values 0x41, 0, 0x42
            // only the first two are copied.
            if (record.value == 0) {
                ended = true;
                break;
            }
        }
        if (!ended)
            add_record(built, END_TEXT, 0);
    } catch (const std::bad_alloc&) {
        error = MSG_CANT_GENERATE_UNICODE_TABLE;
    }
    // Also done after a failure, in which case the records handed over may lack an end record.
    table = std::move(built);
    return error;
}

std::span<const UnicodeCode> unicode_table_add(UnicodeTable& table, std::string_view code,
                                               std::uint16_t value)
{
    const std::size_t texts_before = table.texts.size();
    ++unicode_codes_changes;
    try {
        // Room first, so that a failure leaves the records as they were.
        table.records.reserve(table.records.size() + 2);
        // Only the two texts can still run out of memory here, as the records already have their
        // room; the handler takes the texts back out.
        table.texts.emplace_back(code);
        const char* new_text = table.texts.back().c_str();
        table.texts.emplace_back(END_TEXT);
        const char* end_text = table.texts.back().c_str();
        if (table.records.empty()) {
            table.records.push_back({new_text, value});
            table.records.push_back({end_text, 0});
        } else {
            // The new record takes the place of the old end record and a fresh one follows, so
            // values 0x41, 0 become 0x41, 0x42, 0 when 0x42 is added. The old end text stays in
            // the deque with no record pointing to it.
            table.records.back() = {new_text, value};
            table.records.push_back({end_text, 0});
        }
    } catch (const std::bad_alloc&) {
        table.texts.resize(texts_before);
        return {};
    }
    // The span holds only until the table changes again, since a later addition may move the
    // records.
    return table.records;
}

int unicode_table_has_code(const UnicodeTable& table, std::string_view code)
{
    // Compares whole texts, case included, in a linear search.
    for (const UnicodeCode& record : table.records)
        if (code == record.code)
            return 1;
    return 0;
}

std::span<const UnicodeCode> unicode_table_load(UnicodeTable& table, plat::fs::Stream& stream)
{
    // The old records go before anything is read, so an empty file leaves just the end record.
    unicode_table_free(table);
    std::string line;
    bool ended = false;
    LineEnd end = read_text_line(stream, line, UNICODE_LINE_LIMIT);
    // The first line is taken as the description with or without its lead, and is never parsed as
    // a record.
    if (end != LineEnd::none) {
        std::string_view description = line;
        if (description.starts_with(DESCRIPTION_LEAD))
            description.remove_prefix(DESCRIPTION_LEAD.size());
        unicode_table_description = description.substr(0, UNICODE_DESCRIPTION_MAX);
    }
    // A line returned as neither complete nor none is still parsed, but it is the last one read.
    while (end == LineEnd::complete) {
        end = read_text_line(stream, line, UNICODE_LINE_LIMIT);
        if (end == LineEnd::none)
            break;
        if (line.starts_with(';'))
            continue;
        const auto record = parse_record(line);
        if (!record)
            continue;
        // The end record keeps its text as read ("end" when it has none).
        add_record(table, record->code.empty() ? END_TEXT : record->code, record->value);
        // Reading stops at the end record, and lines after it are ignored.
        if (record->value == 0) {
            ended = true;
            break;
        }
    }
    if (!ended)
        add_record(table, END_TEXT, 0);
    stream.close();
    return table.records;
}

int unicode_table_save(const UnicodeTable& table, std::string_view path)
{
    // An empty table is refused here only; save_shared_unicode_table calls write_table_file
    // directly to get past this test.
    if (table.records.empty())
        return -1;
    return write_table_file(table, path);
}

int unicode_table_html(const UnicodeTable& table, std::string_view path)
{
    plat::fs::Stream stream = plat::fs::fopen_replacing(path, true);
    if (!stream)
        return -1;
    std::string text =
        "<html><head>\n"
        "<meta http-equiv=\"Content-Language\" content=\"en-gb\">\n"
        "<meta http-equiv=\"Content-Type\" content=\"text/html; charset=windows-1252\">\n"
        "<title>Unicode replacemnt text</title>\n"
        "</head><body><pre><font face=\"Lucida Console\">\n"
        "Currently Defined text replacements for Unicode characters\n\n"
        "Text\t\tCharacter\tValue (hex)\tDescription\n";
    for (const UnicodeCode& record : table.records) {
        const std::string_view code = record.code;
        // With TAB stops every 8 columns, a code of 3 characters needs two TABs to reach column 16
        // and one of 8 characters needs one.
        text.append(code).append(code.size() > 7 ? "\t" : "\t\t");
        // The end record shows as "0" (character 48).
        text.append("&#").append(std::to_string(record.value ? record.value : 48)).append(";");
        text.append("\t\t0x");
        append_hex(text, record.value, 4);
        text.append("\t\t").append(unicode_name(record.value)).push_back('\n');
    }
    text += "</font></pre></body></html>\n";
    return close_ok(stream, stream.write(text)) ? 0 : -1;
}

void unicode_table_free(UnicodeTable& table)
{
    ++unicode_codes_changes;
    table.records.clear();
    table.records.shrink_to_fit();
    table.texts.clear();
}

void unicode_table_destroy(UnicodeTable& table) { unicode_table_free(table); }

void use_unicode_table_codes()
{
    unicode_codes_in_table = true;
    ++unicode_codes_changes;
}

void use_default_unicode_codes()
{
    unicode_codes_in_table = false;
    ++unicode_codes_changes;
}

int load_unicode_table_file(std::string_view path)
{
    // Opened before anything is touched, so a failure keeps both the table and the choice of
    // codes.
    plat::fs::Stream stream = plat::fs::fopen(path, "r");
    if (!stream)
        return -1;
    unicode_table_load(unicode_table, stream);
    use_unicode_table_codes();
    return 0;
}

std::string unicode_file_path(std::string_view folder, std::string_view name)
{
    std::string path(folder);
    // An empty folder gets no separator, which would turn the name into a path from the root.
    if (!path.empty() && !plat::fs::is_path_separator(path.back()))
        path.push_back('/');
    path.append(name);
    return path;
}

void start_unicode_table(std::string_view default_dir)
{
    // An error is shown but does not stop the start: the program goes on with the records that
    // were copied.
    if (const int error = unicode_table_build(unicode_table, default_unicode_codes()))
        show_error(error, ERROR_HELP_BOX);
    use_unicode_table_codes();
    // The result is ignored on purpose of the fallback: without the file, the copy of the built-in
    // codes made above remains in use.
    load_unicode_table_file(unicode_file_path(default_dir, DEFAULT_UNICODE_FILE));
}

void start_shared_unicode_table(std::string_view default_dir)
{
    unicode_table_init(unicode_table);
    // When the file does not open, the table stays empty and the choice of codes is left as it
    // was.
    load_unicode_table_file(unicode_file_path(default_dir, SHARED_UNICODE_FILE));
}

int save_shared_unicode_table(std::string_view default_dir)
{
    return write_table_file(unicode_table, unicode_file_path(default_dir, SHARED_UNICODE_FILE));
}

void reset_unicode_codes()
{
    unicode_table_free(unicode_table);
    // Loading a file replaces the description as well, so it has to be restored separately from
    // the records.
    unicode_table_description = DEFAULT_UNICODE_DESCRIPTION;
    use_default_unicode_codes();
}

}  // namespace veldor
