/*
 * Lends the replacement code table extra rows for an output, so that Unicode codes come out as
 * escapes, and takes them back afterwards. Adding returns the new end of the rows, which the
 * caller passes to the removal; replacement_code_count itself stays unchanged. The texts and
 * escapes go into the entry buffer behind everything in use, and unicode_escape_state keeps what
 * is needed to undo it all.
 */
#include "unicode_escape_codes.h"

#include "entry_buffer.h"
#include "layout_options.h"
#include "output_state.h"

#include "indexdata/unicode_codes.h"
#include "indexdata/unicode_table.h"

#include <algorithm>
#include <charconv>
#include <cstring>
#include <functional>
#include <limits>
#include <span>

namespace veldor {

namespace {

// The rows behind the fixed ones; empty when `end` does not reach past them.
std::span<ReplacementCode> user_rows(int end)
{
    return {replacement_codes.data() + FIXED_CODE_ROWS,
            static_cast<std::size_t>(std::max(end - FIXED_CODE_ROWS, 0))};
}

// The first byte behind the code store and behind the pool's texts when the pool is in the
// entry buffer.
std::int64_t first_unused_byte()
{
    // With codes ending at 1200 and pool texts at 5000 the answer is 5000, so neither is
    // overwritten. A pool in other memory does not count.
    std::int64_t first = output_entry_buffer.free;
    const TextPool& pool = output_state.text_pool;
    if (pool.block.data() == output_entry_buffer.start() && pool.block.data() != nullptr)
        first = std::max(first, static_cast<std::int64_t>(pool.next_free));
    return first;
}

// Puts `bytes` at `at` in the entry buffer; their offset.
std::int32_t place(std::int64_t& at, std::string_view bytes)
{
    // Does not check the room: callers compare sizes first. Advances `at` past the bytes.
    const auto offset = static_cast<std::int32_t>(at);
    std::memcpy(output_entry_buffer.start() + at, bytes.data(), bytes.size());
    at += static_cast<std::int64_t>(bytes.size());
    return offset;
}

std::string_view record_code(const UnicodeCode& record)
{
    if (!record.code)
        return {};
    // The length is bounded, so a text without an end mark stops at the limit.
    return {record.code, strnlen(record.code, UNICODE_LINE_LIMIT)};
}

void borrow_for_escape(ReplacementCode& row, std::int64_t& at, std::string_view escape)
{
    UnicodeEscapeState& state = unicode_escape_state;
    // The originals are saved only once. If a code is listed twice, a second save would keep the
    // first escape as the original. The text offset identifies the row, because sorting moves
    // rows.
    const bool already = std::any_of(state.borrowed.begin(), state.borrowed.end(),
                                     [&](const auto& b) { return b.text == row.text; });
    if (!already)
        state.borrowed.push_back({row.text, row.wp_codes, row.wp_length});
    row.wp_codes = place(at, escape);
    row.wp_length = static_cast<std::int16_t>(escape.size());
}

}  // namespace

void reset_unicode_escape_codes() { unicode_escape_state = {}; }

std::string unicode_escape(std::uint16_t value)
{
    // Enough for 16 bits: 65535 takes five decimal digits or four hexadecimal ones.
    char digits[8];
    const auto result =
        std::to_chars(std::begin(digits), std::end(digits), value, UNICODE_HEX == 1 ? 16 : 10);
    return UNICODE_BEFORE_TEXT + std::string(digits, result.ptr) + UNICODE_AFTER_TEXT;
}

int add_unicode_codes()
{
    const int count = replacement_code_count;
    // Without the fixed rows the temporary codes would take their places.
    if (count < FIXED_CODE_ROWS || count > MAX_REPLACEMENT_CODES || !output_entry_buffer.start())
        return count;
    UnicodeEscapeState& state = unicode_escape_state;
    state = {};
    state.added = true;
    // This row is about to be overwritten. The count may equal MAX_REPLACEMENT_CODES, so the table
    // needs one row beyond that limit.
    state.end_row = replacement_codes[static_cast<std::size_t>(count)];
    state.store_free = output_entry_buffer.free;

    std::int64_t at = first_unused_byte();
    int end = count;
    for (const UnicodeCode& record : unicode_codes()) {
        // A value of 0 ends the list.
        if (record.value == 0)
            break;
        const std::string_view text = record_code(record);
        // An empty text would be found everywhere in a line.
        if (text.empty())
            continue;
        const std::string escape = unicode_escape(record.value);
        if (escape.size() > static_cast<std::size_t>(std::numeric_limits<std::int16_t>::max()))
            continue;
        const std::int64_t room = output_entry_buffer.size - at;
        const int user = find_replacement_code(count, text);
        // A text already in the table gets no second row. Its own codes give way to the escape
        // only when UNICODE_PRECEDENCE is 1 and the escape fits.
        if (user >= 0) {
            if (UNICODE_PRECEDENCE == 1 && room >= static_cast<std::int64_t>(escape.size()))
                borrow_for_escape(replacement_codes[static_cast<std::size_t>(user)], at, escape);
            continue;
        }
        // A text of 3 bytes with an escape of 6 needs 10, counting the end mark. The first one
        // that does not fit ends the adding.
        if (end >= MAX_REPLACEMENT_CODES ||
            room < static_cast<std::int64_t>(text.size() + 1 + escape.size()))
            break;
        ReplacementCode code;
        code.text = place(at, text);
        place(at, std::string_view("", 1));
        // Marks the row as temporary: the removal sorts by this length, largest first, which puts
        // -1 behind the user's rows as long as theirs are not negative.
        code.printer_length = -1;
        code.printed_length = 1;
        code.wp_codes = place(at, escape);
        code.wp_length = static_cast<std::int16_t>(escape.size());
        replacement_codes[static_cast<std::size_t>(end)] = code;
        ++end;
    }
    output_entry_buffer.free = at;

    // Longest text first, so a text stands before any shorter one that begins it.
    std::ranges::stable_sort(user_rows(end), std::greater{},
                             [](const ReplacementCode& row) { return code_text(row).size(); });
    return end;
}

void remove_unicode_codes(int n)
{
    UnicodeEscapeState& state = unicode_escape_state;
    // Without a preceding add there is nothing to undo, so a repeated call does nothing.
    if (!state.added)
        return;
    const int count = replacement_code_count;
    n = std::clamp(n, count, MAX_REPLACEMENT_CODES);
    // Moves the temporary rows behind the first `count` rows, which the steps below rely on.
    std::ranges::stable_sort(user_rows(n), std::greater{}, &ReplacementCode::printer_length);
    for (ReplacementCode& row : user_rows(count))
        for (const UnicodeEscapeState::Borrowed& borrowed : state.borrowed)
            if (borrowed.text == row.text) {
                row.wp_codes = borrowed.wp_codes;
                row.wp_length = borrowed.wp_length;
            }
    // The temporary rows behind the end row are freed.
    for (int row = count + 1; row < n; ++row)
        replacement_codes[static_cast<std::size_t>(row)] = {};
    replacement_codes[static_cast<std::size_t>(count)] = state.end_row;
    // Gives the bytes back by moving the free position; their contents stay until overwritten.
    output_entry_buffer.free = state.store_free;
    state = {};
}

}  // namespace veldor
