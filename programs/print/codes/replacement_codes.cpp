/*
 * Keeps the replacement-code table and the store its strings live in, which is the front part of
 * the output entry buffer. Rows hold offsets into that buffer, and views are made from them on
 * demand, so a view is good only while the buffer and those bytes stay as they are. The store
 * grows by appending at output_entry_buffer.free, and the row at replacement_code_count repeats
 * that position. Code that changes the count therefore sets it first and then calls
 * set_code_store_free, which writes the end row at the new index.
 */
#include "codes/replacement_codes.h"

#include "state/entry_buffer.h"

#include "console/formatted_output.h"
#include "console/key_reader.h"
#include "console/program_exit.h"
#include "console/screen.h"
#include "indexdata/colours.h"

#include <algorithm>
#include <cstring>

namespace veldor {

namespace {

// The row report_too_many_codes writes on.
constexpr int TOO_MANY_CODES_ROW = 16;

// Gives an empty view for lengths of zero or less and for a range that leaves the buffer. The
// limit is the buffer's size, not the free position.
std::string_view store_bytes_at(std::int32_t offset, std::int16_t length)
{
    if (length <= 0 || offset < 0 || offset + length > output_entry_buffer.size)
        return {};
    return {output_entry_buffer.start() + offset, static_cast<std::size_t>(length)};
}

// Where the text of `row` ends, its terminator included.
std::int32_t text_end(const ReplacementCode& row)
{
    return row.text + static_cast<std::int32_t>(code_text(row).size()) + 1;
}

}  // namespace

const std::array<WpType, WP_TYPE_COUNT> wp_types = {{
    {'A', 1, "WordStar", "\x13", "\x13", "\x02", "\x02"},
    {'B', 2, "Perfect Writer", "@u{", "}", "@b{", "}"},
    {'C', 3, "Leave unchanged", "", "", "", ""},
    {'D', 4, "User defined", "", "", "", ""},
    {'E', 5, "Word Perfect", "\x94", "\x95", "\x9D", "\x9C"},
    {'F', 6, "1st Word", "\x1B\x88", "\x1B\x80", "\x1B\x81", "\x1B\x80"},
    {'G', 7, "Wordstar 2000", "\x7F\x06\x7F", "\x7F\x06\x7F", "\x7F\x05\x7F", "\x7F\x05\x7F"},
    {'H', 8, "PC Write", "\x17", "\x17", "\x02", "\x02"},
    {'I', 9, "Word (not implemented)", "", "", "", ""},
    {'J', 10, "PCTYPE+", "\xFF\x03", "\xFF\x04", "\xFF\x01", "\xFF\x02"},
}};

const WpType* find_wp_type(int type)
{
    if (type < 1 || type > WP_TYPE_COUNT)
        return nullptr;
    return &wp_types[static_cast<std::size_t>(type - 1)];
}

WpPairCodes wp_pair_codes(int type)
{
    // The table entry for this type is empty; its codes come from the fixed rows, with the caret
    // pair in rows 2 and 3 and the backslash pair in rows 0 and 1. With fewer than four rows all
    // four codes are empty.
    if (type == WP_TYPE_USER_DEFINED) {
        if (replacement_code_count < FIXED_CODE_ROWS)
            return {};
        return {wp_codes_of(replacement_codes[2]), wp_codes_of(replacement_codes[3]),
                wp_codes_of(replacement_codes[0]), wp_codes_of(replacement_codes[1])};
    }
    const WpType* entry = find_wp_type(type);
    if (!entry)
        return {};
    return {entry->caret_on, entry->caret_off, entry->backslash_on, entry->backslash_off};
}

void reset_replacement_codes()
{
    // The zeroed row 0 also serves as the end row, since its text offset 0 equals the free
    // position set below. The buffer's bytes are not erased.
    replacement_codes = {};
    replacement_code_count = 0;
    initializer_record = {};
    reset_definition_names();
    wp_type = 1;
    page_break_code = "\n.pa\n";
    wp_file_extension = "rtf";
    rtf_opener = "explorer.exe";
    txt_opener = "notepad.exe";
    copy_name_to_clipboard = 0;
    auto_open_files = 1;
    wp_init_file = "rtfv9init.txt";
    printer_init_file.clear();
    normal_text_weight = 400;
    bold_text_weight = 700;
    printer_charset = 255;
    caret_italic = 0;
    output_entry_buffer.free = 0;
}

void start_fixed_codes()
{
    if (code_store_room() < 1)
        return;
    // One NUL byte serves as the empty text of every row added here. Rows already counted keep
    // their contents.
    const std::int32_t empty = store_code_bytes(std::string_view("", 1));
    for (int row = replacement_code_count; row < FIXED_CODE_ROWS; ++row)
        replacement_codes[static_cast<std::size_t>(row)] = ReplacementCode{.text = empty};
    replacement_code_count = FIXED_CODE_ROWS;
    // The position does not change, but the call writes the end row at index 4, so the count must
    // be set before it.
    set_code_store_free(code_store_free());
}

std::int64_t code_store_room() { return output_entry_buffer.size - output_entry_buffer.free; }

std::int32_t code_store_free() { return static_cast<std::int32_t>(output_entry_buffer.free); }

// Copies without any check and adds no terminator; a text needs its NUL among the bytes passed in.
std::int32_t store_code_bytes(std::string_view bytes)
{
    const std::int32_t offset = code_store_free();
    std::memcpy(output_entry_buffer.start() + offset, bytes.data(), bytes.size());
    output_entry_buffer.free += static_cast<std::int64_t>(bytes.size());
    return offset;
}

void set_code_store_free(std::int32_t offset)
{
    output_entry_buffer.free = offset;
    // Replaces the whole row, so code lengths left from an earlier use of it are cleared too.
    replacement_codes[static_cast<std::size_t>(replacement_code_count)] =
        ReplacementCode{.text = offset};
}

std::string_view code_text(const ReplacementCode& row)
{
    if (row.text < 0 || row.text >= output_entry_buffer.size)
        return {};
    const char* start = output_entry_buffer.start() + row.text;
    const auto room = static_cast<std::size_t>(output_entry_buffer.size - row.text);
    // The search for the NUL stops at the buffer's end, so a text without one yields the bytes up
    // to there.
    return {start, strnlen(start, room)};
}

std::string_view printer_codes_of(const ReplacementCode& row)
{
    return store_bytes_at(row.printer_codes, row.printer_length);
}

std::string_view wp_codes_of(const ReplacementCode& row)
{
    return store_bytes_at(row.wp_codes, row.wp_length);
}

void clear_code_definitions()
{
    printer_definition_name.clear();
    wp_definition_name.clear();
    page_break_code.clear();
    printer_init_file.clear();
    initializer_record.printer_length = 0;
    initializer_record.wp_length = 0;
    if (replacement_code_count < FIXED_CODE_ROWS) {
        start_fixed_codes();
    } else {
        // Row 4 becomes the end row where its text began, never over a fixed row's text.
        std::int32_t free = replacement_codes[FIXED_CODE_ROWS].text;
        // If row 4's text began at 40 but a fixed row's text "ab" lies at 60, that text ends at 60
        // + 2 + 1 = 63 and the free position becomes 63.
        for (int row = 0; row < FIXED_CODE_ROWS; ++row)
            free = std::max(free, text_end(replacement_codes[static_cast<std::size_t>(row)]));
        replacement_code_count = FIXED_CODE_ROWS;
        // The minimum keeps the free position from moving forward past bytes that were stored.
        set_code_store_free(std::min(free, code_store_free()));
    }
    for (int row = 0; row < FIXED_CODE_ROWS; ++row) {
        replacement_codes[static_cast<std::size_t>(row)].printer_length = 0;
        replacement_codes[static_cast<std::size_t>(row)].wp_length = 0;
    }
}

int find_replacement_code(int count, std::string_view text)
{
    // Keeps a count larger than the table from reading past its last row.
    count = std::min(count, REPLACEMENT_CODE_ROWS);
    for (int row = FIXED_CODE_ROWS; row < count; ++row)
        if (code_text(replacement_codes[static_cast<std::size_t>(row)]) == text)
            return row;
    return -1;
}

void report_too_many_codes()
{
    set_cursor(0, TOO_MANY_CODES_ROW);
    cprintf("%nSorry - too many codes to load or not enough memory for them\n\n%nPress any key ==>",
            colour_error, colour_question);
    await_key();
}

void report_code_memory_exhausted()
{
    end_on_failure("Not enough memory to load printer replacement codes", colour_error);
}

}  // namespace veldor
