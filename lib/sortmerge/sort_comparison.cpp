#include "sortmerge/sort_comparison.h"

#include "sortmerge/sort_settings.h"

#include <algorithm>
#include <array>
#include <cstdint>

namespace veldor {

namespace {

// The weights with a fixed meaning.
constexpr int END_WEIGHT = 0;
constexpr int SKIPPED = 1;
constexpr int SEPARATOR = 32;
// A separator before a number weighs as the colon that ends a heading with page references.
constexpr int SEPARATOR_BEFORE_NUMBER = 58;
constexpr int SEPARATOR_BEFORE_WORD = 62;

std::uint8_t byte_at(std::string_view key, std::size_t i)
{
    return i < key.size() ? static_cast<std::uint8_t>(key[i]) : 0;
}

bool is_digit(std::uint8_t c) { return c >= '0' && c <= '9'; }

// The weight of a word separator whose following raw bytes start at `next` in `key`: before a
// digit (also after a marker ^, \ or ~ before a digit) as the colon that ends a heading with
// page references weighs; otherwise, also at the key's end, after it.
int space_weight(std::string_view key, std::size_t next)
{
    const std::uint8_t c = byte_at(key, next);
    const bool marker = c == '^' || c == '\\' || c == '~';
    return is_digit(c) || (marker && is_digit(byte_at(key, next + 1))) ? SEPARATOR_BEFORE_NUMBER
                                                                      : SEPARATOR_BEFORE_WORD;
}

// The weight of the next byte of `key` that counts, from `i` on; `i` moves past it.
int next_weight(const ByteTable& table, std::string_view key, std::size_t& i)
{
    while (i < key.size()) {
        const int weight = table[static_cast<std::uint8_t>(key[i++])];
        if (weight == SEPARATOR)
            return space_weight(key, i);
        if (weight != SKIPPED)
            return weight;
    }
    return END_WEIGHT;
}

template <bool first_end_matches>
int compare_keys(std::string_view key_a, std::string_view key_b)
{
    const ByteTable& table = *collate_table;
    std::size_t a = 0;
    std::size_t b = 0;
    for (;;) {
        const int weight_a = next_weight(table, key_a, a);
        const int weight_b = next_weight(table, key_b, b);
        if (first_end_matches && weight_a == END_WEIGHT)
            return 0;
        if (weight_a != weight_b)
            return weight_a - weight_b;
        if (weight_a == END_WEIGHT)
            return 0;
    }
}

}  // namespace

void append_key_weights(std::string_view key, std::string& weights)
{
    const ByteTable& table = *collate_table;
    // Weighed into a buffer on the stack and appended a buffer's worth at a time: growing the
    // string first would clear its room for nothing.
    std::array<char, 512> buffer;
    std::size_t filled = 0;
    std::size_t i = 0;
    for (int weight = next_weight(table, key, i); weight != END_WEIGHT;
         weight = next_weight(table, key, i)) {
        if (filled == buffer.size()) {
            weights.append(buffer.data(), filled);
            filled = 0;
        }
        buffer[filled++] = static_cast<char>(weight);
    }
    weights.append(buffer.data(), filled);
}

std::size_t write_key_weights(std::string_view key, char* out)
{
    const ByteTable& table = *collate_table;
    std::size_t written = 0;
    std::size_t i = 0;
    for (int weight = next_weight(table, key, i); weight != END_WEIGHT;
         weight = next_weight(table, key, i))
        out[written++] = static_cast<char>(weight);
    return written;
}

void reset_sort_comparison()
{
    collate_table = &WBW_TABLE;
    sort_key_fn = make_sort_key_simple;
    see_also_sort_text.clear();
}

void set_sort_comparison()
{
    collate_table = SORT_FLAG == 1 ? &LBL_TABLE : &WBW_TABLE;
    sort_key_fn = WIGGLY_MOVE != 0 || SORT_ROMAN != 0 || SORT_NUMBERS != 0 ? make_sort_key_full
                                                                           : make_sort_key_simple;
    if (SEE_POS == 0) {
        const auto zeros = static_cast<std::size_t>(std::max<int>(NUM_LENGTH, 0));
        see_also_sort_text.assign(1, ' ').append(zeros, '0').append(".000000 ");
    } else {
        see_also_sort_text = SEE_ALSO_REPLACEMENT_TEXT;
    }
}

int collate_compare(std::string_view key_a, std::string_view key_b)
{
    return compare_keys<false>(key_a, key_b);
}

int print_collate_compare(std::string_view key_a, std::string_view key_b)
{
    return compare_keys<true>(key_a, key_b);
}

int key_begins_with(std::string_view key_a, std::string_view key_b)
{
    // The comparison that stops where its first key ends, with the keys the other way round.
    return -compare_keys<true>(key_b, key_a);
}

int collate_compare_prefix(std::string_view key_a, std::string_view key_b)
{
    const ByteTable& table = *collate_table;
    std::size_t a = 0;
    std::size_t b = 0;
    for (;;) {
        const int weight_a = next_weight(table, key_a, a);
        const int weight_b = next_weight(table, key_b, b);
        if (weight_a == END_WEIGHT)
            return weight_b == END_WEIGHT ? PREFIX_EQUAL : PREFIX_BEGINS;
        if (weight_a != weight_b)
            return weight_a < weight_b ? PREFIX_BEFORE : PREFIX_AFTER;
    }
}

int most_byte_weight(std::uint8_t byte)
{
    const int weight = (*collate_table)[byte];
    if (weight == SEPARATOR)
        return std::max(SEPARATOR_BEFORE_NUMBER, SEPARATOR_BEFORE_WORD);
    return weight == SKIPPED ? 0 : weight;
}

int least_key_weight(std::string_view key)
{
    const ByteTable& table = *collate_table;
    int least = 256;
    std::size_t i = 0;
    for (int weight = next_weight(table, key, i); weight != END_WEIGHT;
         weight = next_weight(table, key, i))
        least = std::min(least, weight);
    return least;
}

int compare_entries(std::string_view entry_a, std::string_view entry_b, KeyCompareFn compare)
{
    SortKey key_a;
    SortKey key_b;
    return compare(sort_key_fn(entry_a, key_a), sort_key_fn(entry_b, key_b));
}

}  // namespace veldor
