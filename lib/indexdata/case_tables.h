#pragma once
// The case table behind every case-blind comparison, a setting that option files and the
// hand-over file may replace. Its lower half pairs a-z with A-Z in every code page; its upper
// half pairs the accented letters of the code page in force. (The first-letter table is one of
// the collation tables.)

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

namespace veldor {

using ByteTable = std::array<std::uint8_t, 256>;

inline ByteTable caps_table;

// The table as it is before any file sets it: the pairs of code page 437.
ByteTable initial_caps_table();
void reset_case_tables();

// `table` with the upper half (128 to 255) that pairs the small and capital letters of `page`
// (437 or 850), its lower half as it stands.
ByteTable caps_table_with_pairs_of(const ByteTable& table, int page);

// The case table takes the pairs of `page` (437 or 850; another page changes nothing) while
// its upper half is that of 437 or 850: the program's code page was set, or the table was read
// from a file or handed over, made under another page. An upper half that was edited stays.
void case_table_follows_code_page(int page);

int is_upper_case(std::uint8_t c);
std::uint8_t to_upper(std::uint8_t c);
void str_to_upper(std::string& text);
int is_lower_case(std::uint8_t c);
std::uint8_t to_lower(std::uint8_t c);
void str_to_lower(std::string& text);
// Negative, 0 or positive as `a` sorts before, with or after `b` ignoring case.
int compare_nocase(std::string_view a, std::string_view b);

// The code pages the code-page menu may offer.
inline constexpr std::array<int, 23> allowed_code_pages = {
    437, 737, 775, 850, 852, 855, 857, 860, 861, 863, 865, 866,
    869, 874, 1250, 1251, 1252, 1253, 1254, 1255, 1256, 1257, 1258};
int is_allowed_code_page(int number);

}  // namespace veldor
