#pragma once
// The comparison of sort keys through the active collation table, and the state that chooses
// the table and the key builder. The state is set between sorts (set_sort_comparison), so a
// changed option takes effect at the next sort.

#include "sortmerge/collation_tables.h"
#include "sortmerge/sort_keys.h"

#include <cstdint>
#include <string>
#include <string_view>

namespace veldor {

// The table of the current order: LBL_TABLE for letter by letter, else WBW_TABLE.
inline const ByteTable* collate_table = &WBW_TABLE;
// The key builder of the current settings.
inline SortKeyFn sort_key_fn = make_sort_key_simple;
// What the see-also text becomes in keys.
inline std::string see_also_sort_text;

// Before the first set_sort_comparison: word by word, simple keys, see-also text dropped.
void reset_sort_comparison();

// Chooses the table by SORT_FLAG, the full key builder when WIGGLY_MOVE, SORT_ROMAN or
// SORT_NUMBERS is on, and the see-also text by SEE_POS: with 0 a blank, NUM_LENGTH zeros and
// ".000000 " (so it sorts like a number 0, before every subheading), else
// SEE_ALSO_REPLACEMENT_TEXT.
void set_sort_comparison();

// 0 when the keys weigh the same under collate_table; otherwise the weight of `key_a` less that
// of `key_b` where they first differ, so negative means `key_a` sorts first. A key ends at the
// end of its text (or at a byte of weight 0); a key that ends first sorts first.
int collate_compare(std::string_view key_a, std::string_view key_b);

// Appends to `weights` the weights collate_compare meets in `key`, up to its end (skipped bytes
// left out, separators weighed). Two keys compare under collate_compare as their weight strings
// compare byte by byte, unsigned, a string that ends first sorting first; so a sort can weigh
// each key once.
void append_key_weights(std::string_view key, std::string& weights);
// The same weights written to `out`, which has room for key.size() bytes (a key never has more
// weights than bytes); returns how many were written.
std::size_t write_key_weights(std::string_view key, char* out);

// The same, except that a first key that ends compares equal to whatever follows in the second:
// the output program's print range, where the limit 'Smith' takes in 'Smithson'.
int print_collate_compare(std::string_view key_a, std::string_view key_b);

// 0 as soon as `key_b` ends (so 0 means: `key_a` begins with `key_b`); else the weight of
// `key_a` less that of `key_b` where they first differ.
int key_begins_with(std::string_view key_a, std::string_view key_b);

// What the autocomplete search needs to know of two keys: PREFIX_EQUAL when they weigh the
// same, PREFIX_BEGINS when `key_a` ends where `key_b` goes on (typed text that a heading
// completes), PREFIX_BEFORE or PREFIX_AFTER where they first differ.
inline constexpr int PREFIX_EQUAL = -1;
inline constexpr int PREFIX_BEGINS = 0;
inline constexpr int PREFIX_BEFORE = -2;
inline constexpr int PREFIX_AFTER = 1;
int collate_compare_prefix(std::string_view key_a, std::string_view key_b);

// The most a byte can weigh in a key under collate_table: its weight, the larger of a
// separator's two (a separator weighs as what follows it), 0 for a byte that is skipped.
int most_byte_weight(std::uint8_t byte);
// The least weight collate_compare meets in `key`; 256, more than any, when it meets none.
int least_key_weight(std::string_view key);

using KeyCompareFn = int (*)(std::string_view key_a, std::string_view key_b);

// Builds both entries' keys with sort_key_fn and compares them (print_collate_compare for the
// output program's range).
int compare_entries(std::string_view entry_a, std::string_view entry_b,
                    KeyCompareFn compare = collate_compare);

}  // namespace veldor
