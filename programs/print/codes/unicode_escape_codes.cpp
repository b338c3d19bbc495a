#include "codes/unicode_escape_codes.h"

#include "state/entry_buffer.h"
#include "options/layout_options.h"
#include "state/output_state.h"

#include "indexdata/unicode_codes.h"
#include "indexdata/unicode_table.h"

#include <algorithm>
#include <charconv>
#include <cstring>
#include <functional>
#include <limits>
#include <span>
#include <type_traits>

namespace veldor {

namespace {

std::span<ReplacementCode> user_rows(int end)
{
    return {replacement_codes.data() + FIXED_CODE_ROWS,
            static_cast<std::size_t>(std::max(end - FIXED_CODE_ROWS, 0))};
}

// The first byte behind the code store and behind the pool's texts when the pool is in the
// entry buffer.
std::int64_t first_unused_byte()
{
    std::int64_t first = output_entry_buffer.free;
    const TextPool& pool = output_state.text_pool;
    if (pool.block.data() == output_entry_buffer.start() && pool.block.data() != nullptr)
        first = std::max(first, static_cast<std::int64_t>(pool.next_free));
    return first;
}

// Empties rows `from` to `to` - 1 in one pass: a row of zero bytes is an empty row.
void clear_rows(int from, int to)
{
    static_assert(std::is_trivially_copyable_v<ReplacementCode>);
    if (from < to)
        std::memset(static_cast<void*>(replacement_codes.data() + from), 0,
                    static_cast<std::size_t>(to - from) * sizeof(ReplacementCode));
}

// Puts `bytes` at `at` in the entry buffer; their offset.
std::int32_t place(std::int64_t& at, std::string_view bytes)
{
    const auto offset = static_cast<std::int32_t>(at);
    std::memcpy(output_entry_buffer.start() + at, bytes.data(), bytes.size());
    at += static_cast<std::int64_t>(bytes.size());
    return offset;
}

std::string_view record_code(const UnicodeCode& record)
{
    if (!record.code)
        return {};
    return {record.code, strnlen(record.code, UNICODE_LINE_LIMIT)};
}

void borrow_for_escape(ReplacementCode& row, std::int64_t& at, std::string_view escape)
{
    UnicodeEscapeState& state = unicode_escape_state;
    const bool already = std::any_of(state.borrowed.begin(), state.borrowed.end(),
                                     [&](const auto& b) { return b.text == row.text; });
    if (!already)
        state.borrowed.push_back({row.text, row.wp_codes, row.wp_length});
    row.wp_codes = place(at, escape);
    row.wp_length = static_cast<std::int16_t>(escape.size());
}

// One add's input, what it made of it, and what the remove after it made.
struct KeptResult {
    bool valid = false;
    // The input.
    int count = 0;
    ReplacementCode end_row;
    std::vector<ReplacementCode> user_rows;
    // The bytes from the first user's text to the end of the last (its NUL included): equal
    // bytes under equal rows give equal texts.
    std::int64_t texts_from = 0;
    std::string texts_bytes;
    std::int64_t store_free = 0;
    std::int64_t first_unused = 0;
    const char* buffer = nullptr;
    std::int64_t buffer_size = 0;
    std::string before_text;
    std::string after_text;
    std::int16_t hex = 0;
    std::int16_t precedence = 0;
    // Where the codes in use were (which built-in table, or the unicode table) and the count of
    // their changes then.
    const UnicodeCode* records_at = nullptr;
    std::uint64_t records_changes = 0;
    // The add's result: rows 4 to end - 1 and the bytes placed from first_unused on.
    int end = 0;
    std::vector<ReplacementCode> added_rows;
    std::string placed;
    // Which offsets of each added row point into the placed bytes.
    std::vector<std::uint8_t> placed_fields;
    // How far first_unused may move up with every room check still passing, or -1 when one
    // failed.
    std::int64_t room_slack = 0;
    UnicodeEscapeState state;
    CodeTexts texts;
    // Rows 4 to count - 1 after the remove that followed, once one has, and which added row
    // (from row 4 on) each of them came from.
    bool removed = false;
    std::vector<ReplacementCode> removed_rows;
    std::vector<std::size_t> removed_from;
};
KeptResult kept;
// Whether the temporary codes in the table are the kept result's.
bool kept_in_table = false;

KeptResult input_of_add(int count)
{
    KeptResult input;
    input.count = count;
    input.end_row = replacement_codes[static_cast<std::size_t>(count)];
    const std::span<ReplacementCode> users = user_rows(count);
    input.user_rows.assign(users.begin(), users.end());
    std::int64_t from = output_entry_buffer.size;
    std::int64_t to = 0;
    for (const ReplacementCode& row : users) {
        const std::string_view text = code_text(row);
        if (text.data() == nullptr)
            continue;
        const std::int64_t start = text.data() - output_entry_buffer.start();
        from = std::min(from, start);
        to = std::max(to, std::min(output_entry_buffer.size,
                                   start + static_cast<std::int64_t>(text.size()) + 1));
    }
    if (from < to) {
        input.texts_from = from;
        input.texts_bytes.assign(output_entry_buffer.start() + from, static_cast<std::size_t>(to - from));
    }
    input.store_free = output_entry_buffer.free;
    input.first_unused = first_unused_byte();
    input.buffer = output_entry_buffer.start();
    input.buffer_size = output_entry_buffer.size;
    input.before_text = UNICODE_BEFORE_TEXT;
    input.after_text = UNICODE_AFTER_TEXT;
    input.hex = UNICODE_HEX;
    input.precedence = UNICODE_PRECEDENCE;
    input.records_at = unicode_codes().data();
    input.records_changes = unicode_codes_changes;
    return input;
}

bool kept_at_same_place()
{
    return kept.store_free == output_entry_buffer.free && kept.first_unused == first_unused_byte();
}

// Whether an add now would have the kept result's input, but for where the code store and the
// pool end. The codes in use are unchanged while their count of changes is.
bool same_input_as_kept_elsewhere(int count)
{
    if (!kept.valid || kept.count != count || kept.buffer != output_entry_buffer.start() ||
        kept.buffer_size != output_entry_buffer.size)
        return false;
    if (kept.hex != UNICODE_HEX || kept.precedence != UNICODE_PRECEDENCE ||
        kept.before_text != UNICODE_BEFORE_TEXT || kept.after_text != UNICODE_AFTER_TEXT)
        return false;
    if (unicode_codes().data() != kept.records_at || unicode_codes_changes != kept.records_changes)
        return false;
    if (replacement_codes[static_cast<std::size_t>(count)] != kept.end_row)
        return false;
    const std::span<ReplacementCode> users = user_rows(count);
    if (!std::ranges::equal(users, kept.user_rows))
        return false;
    return kept.texts_bytes.empty() ||
           std::memcmp(output_entry_buffer.start() + kept.texts_from, kept.texts_bytes.data(),
                       kept.texts_bytes.size()) == 0;
}

bool same_input_as_kept(int count)
{
    return kept_at_same_place() && same_input_as_kept_elsewhere(count);
}

int add_kept_result()
{
    std::ranges::copy(kept.added_rows, user_rows(kept.end).begin());
    std::memcpy(output_entry_buffer.start() + kept.first_unused, kept.placed.data(),
                kept.placed.size());
    output_entry_buffer.free = kept.first_unused + static_cast<std::int64_t>(kept.placed.size());
    unicode_escape_state = kept.state;
    kept_in_table = true;
    return kept.end;
}

// Whether the table holds the kept result's codes as its add left them.
bool table_as_kept_add(int count, int n)
{
    if (!kept_in_table || !kept.valid || kept.count != count || kept.end != n)
        return false;
    const std::span<ReplacementCode> rows = user_rows(n);
    return rows.empty() || std::memcmp(rows.data(), kept.added_rows.data(), rows.size_bytes()) == 0;
}

// Offsets of a row that the add placed.
constexpr std::uint8_t PLACED_TEXT = 1;
constexpr std::uint8_t PLACED_WP_CODES = 2;

// What add_codes made besides the rows.
struct AddedCodes {
    int end = 0;
    std::vector<std::uint8_t> placed_fields;
    std::int64_t room_slack = std::numeric_limits<std::int64_t>::max();

    // Whether `room` holds `need`, noting how much was left.
    bool fits(std::int64_t room, std::int64_t need)
    {
        if (room < need) {
            room_slack = -1;
            return false;
        }
        if (room_slack >= 0)
            room_slack = std::min(room_slack, room - need);
        return true;
    }
};

AddedCodes add_codes(int count)
{
    UnicodeEscapeState& state = unicode_escape_state;
    state = {};
    state.added = true;
    state.end_row = replacement_codes[static_cast<std::size_t>(count)];
    state.store_free = output_entry_buffer.free;

    std::int64_t at = first_unused_byte();
    int end = count;
    AddedCodes added;
    added.placed_fields.assign(static_cast<std::size_t>(MAX_REPLACEMENT_CODES), 0);
    const auto fields_of = [&](int row) -> std::uint8_t& {
        return added.placed_fields[static_cast<std::size_t>(row)];
    };
    for (const UnicodeCode& record : unicode_codes()) {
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
        if (user >= 0) {
            if (UNICODE_PRECEDENCE == 1 &&
                added.fits(room, static_cast<std::int64_t>(escape.size()))) {
                borrow_for_escape(replacement_codes[static_cast<std::size_t>(user)], at, escape);
                fields_of(user) |= PLACED_WP_CODES;
            }
            continue;
        }
        if (end >= MAX_REPLACEMENT_CODES ||
            !added.fits(room, static_cast<std::int64_t>(text.size() + 1 + escape.size())))
            break;
        ReplacementCode code;
        code.text = place(at, text);
        place(at, std::string_view("", 1));
        code.printer_length = -1;
        code.printed_length = 1;
        code.wp_codes = place(at, escape);
        code.wp_length = static_cast<std::int16_t>(escape.size());
        replacement_codes[static_cast<std::size_t>(end)] = code;
        fields_of(end) = PLACED_TEXT | PLACED_WP_CODES;
        ++end;
    }
    output_entry_buffer.free = at;

    // Sorted with the marks of what was placed, in the order a stable sort of the rows gives.
    const std::span<ReplacementCode> rows = user_rows(end);
    std::vector<std::pair<ReplacementCode, std::uint8_t>> marked;
    for (std::size_t i = 0; i < rows.size(); ++i)
        marked.emplace_back(rows[i], fields_of(FIXED_CODE_ROWS + static_cast<int>(i)));
    std::ranges::stable_sort(marked, std::greater{},
                             [](const auto& row) { return code_text(row.first).size(); });
    added.placed_fields.clear();
    for (std::size_t i = 0; i < rows.size(); ++i) {
        rows[i] = marked[i].first;
        added.placed_fields.push_back(marked[i].second);
    }
    added.end = end;
    return added;
}

// Where the rows from 4 on go when the remove orders them by printer length, largest first
// (stably): for each place, the row from 4 on that lands there, for the first `count` - 4.
std::vector<std::size_t> order_after_remove(std::span<const ReplacementCode> rows, int count)
{
    std::vector<std::size_t> from(rows.size());
    for (std::size_t i = 0; i < from.size(); ++i)
        from[i] = i;
    std::ranges::stable_sort(from, std::greater{},
                             [&](std::size_t i) { return rows[i].printer_length; });
    from.resize(user_rows(count).size());
    return from;
}

// The user's rows a remove leaves from the kept add's rows in the order `from`: the borrowed
// codes' own word-processor codes back.
std::vector<ReplacementCode> rows_after_remove(const std::vector<std::size_t>& from)
{
    std::vector<ReplacementCode> rows;
    rows.reserve(from.size());
    for (std::size_t i : from) {
        ReplacementCode row = kept.added_rows[i];
        for (const UnicodeEscapeState::Borrowed& borrowed : kept.state.borrowed)
            if (borrowed.text == row.text) {
                row.wp_codes = borrowed.wp_codes;
                row.wp_length = borrowed.wp_length;
            }
        rows.push_back(row);
    }
    return rows;
}

// Moves the kept result's placed bytes to `first_unused`, where an add would place them now:
// every room check it made still passes when they move down, or up by no more than the room
// it had left, so that the add would make the same codes and bytes there.
bool shift_kept_result(std::int64_t first_unused)
{
    const std::int64_t shift = first_unused - kept.first_unused;
    if (kept.room_slack < 0 || shift > kept.room_slack ||
        first_unused + static_cast<std::int64_t>(kept.placed.size()) >
            std::numeric_limits<std::int32_t>::max())
        return false;
    const auto moved = [&](std::int32_t offset) { return static_cast<std::int32_t>(offset + shift); };
    for (std::size_t i = 0; i < kept.added_rows.size(); ++i) {
        ReplacementCode& row = kept.added_rows[i];
        if (kept.placed_fields[i] & PLACED_TEXT) {
            row.text = moved(row.text);
            // The texts follow the rows from 4 on, one for one.
            kept.texts.move_text(i, output_entry_buffer.start() + row.text);
        }
        if (kept.placed_fields[i] & PLACED_WP_CODES)
            row.wp_codes = moved(row.wp_codes);
    }
    kept.first_unused = first_unused;
    kept.store_free = output_entry_buffer.free;
    kept.state.store_free = output_entry_buffer.free;
    // A remove reads the rows' order by printer length, which the move keeps, and the rows
    // themselves, which it moved: its rows are the moved ones in the same order.
    if (kept.removed)
        kept.removed_rows = rows_after_remove(kept.removed_from);
    return true;
}

}  // namespace

void reset_unicode_escape_codes()
{
    unicode_escape_state = {};
    kept = {};
    kept_in_table = false;
}

std::string unicode_escape(std::uint16_t value)
{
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
    if (same_input_as_kept_elsewhere(count)) {
        if (kept_at_same_place())
            return add_kept_result();
        if (shift_kept_result(first_unused_byte()))
            return add_kept_result();
    }
    KeptResult result = input_of_add(count);
    AddedCodes added = add_codes(count);
    result.end = added.end;
    result.placed_fields = std::move(added.placed_fields);
    result.room_slack = added.room_slack;
    const std::span<ReplacementCode> rows = user_rows(result.end);
    result.added_rows.assign(rows.begin(), rows.end());
    result.placed.assign(output_entry_buffer.start() + result.first_unused,
                         static_cast<std::size_t>(output_entry_buffer.free - result.first_unused));
    result.state = unicode_escape_state;
    result.texts = CodeTexts(result.end);
    result.valid = true;
    kept = std::move(result);
    kept_in_table = true;
    return kept.end;
}

const CodeTexts* unicode_code_texts()
{
    return unicode_escape_state.added && kept_in_table ? &kept.texts : nullptr;
}

bool unicode_codes_needed(std::string_view line)
{
    const int count = replacement_code_count;
    if (unicode_escape_state.added || count < FIXED_CODE_ROWS || count > MAX_REPLACEMENT_CODES ||
        !output_entry_buffer.start() || !same_input_as_kept(count) || !kept.removed ||
        !std::ranges::equal(kept.removed_rows, kept.user_rows))
        return true;
    return line.find(CODE_ESCAPE) != std::string_view::npos || kept.texts.may_begin_in(line);
}

void remove_unicode_codes(int n)
{
    UnicodeEscapeState& state = unicode_escape_state;
    if (!state.added)
        return;
    const int count = replacement_code_count;
    n = std::clamp(n, count, MAX_REPLACEMENT_CODES);
    const bool as_kept = table_as_kept_add(count, n);
    kept_in_table = false;
    if (as_kept) {
        if (!kept.removed) {
            kept.removed_from = order_after_remove(kept.added_rows, count);
            kept.removed_rows = rows_after_remove(kept.removed_from);
            kept.removed = true;
        }
        std::ranges::copy(kept.removed_rows, user_rows(count).begin());
        clear_rows(count + 1, n);
        replacement_codes[static_cast<std::size_t>(count)] = state.end_row;
        output_entry_buffer.free = state.store_free;
        state = {};
        return;
    }
    std::ranges::stable_sort(user_rows(n), std::greater{}, &ReplacementCode::printer_length);
    for (ReplacementCode& row : user_rows(count))
        for (const UnicodeEscapeState::Borrowed& borrowed : state.borrowed)
            if (borrowed.text == row.text) {
                row.wp_codes = borrowed.wp_codes;
                row.wp_length = borrowed.wp_length;
            }
    // The temporary rows behind the end row are freed.
    clear_rows(count + 1, n);
    replacement_codes[static_cast<std::size_t>(count)] = state.end_row;
    output_entry_buffer.free = state.store_free;
    state = {};
}

}  // namespace veldor
