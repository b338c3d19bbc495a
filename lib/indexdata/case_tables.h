#pragma once
// The case table behind every case-blind comparison, a setting that option files and the
// hand-over file may replace. (The first-letter table is one of the collation tables.)

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

namespace veldor {

using ByteTable = std::array<std::uint8_t, 256>;

inline ByteTable caps_table;

// The table as it is before any file sets it.
ByteTable initial_caps_table();
void reset_case_tables();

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
