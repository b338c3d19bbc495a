#pragma once
// The open index's settings kept in its definition file.

#include <cstdint>
#include <limits>
#include <string>

namespace veldor {

// The record length of the index: every batch record has this length, and no entry text is
// longer.
inline std::uint16_t RECSIZE = 300;
// The average length of the index's entries, which budgets the memory pool's table; 0 until
// known.
inline std::int16_t AV_LENGTH = 0;
// Seconds spent on the index over all sessions.
inline std::int64_t TIME_SO_FAR = 0;
// Path and name of the open index without extension; empty with no index open.
inline std::string index_path;
// The index's entries carry hypertext links to its pages.
inline std::int16_t HTML_INDEX = 0;
// Roman numerals are not taken as page references.
inline std::int16_t NO_ROMAN = 0;
// The laxer page-number checks of the fifth and sixth versions.
inline std::int16_t VERSION5_PAGE_CHECK = 0;
inline std::int16_t VERSION6_PAGE_CHECK = 0;
// When not 0, the number of comma-separated heading fields every entry must have.
inline std::int16_t FIELD_COUNT = 0;
// The page and volume numbers the index accepts, arabic and roman.
inline std::int64_t LOWEST_ACCEPTABLE_PAGE = 0;
inline std::int64_t HIGHEST_ACCEPTABLE_PAGE = std::numeric_limits<std::int64_t>::max();
inline std::int64_t LOWEST_ACCEPTABLE_VOLUME = 0;
inline std::int64_t HIGHEST_ACCEPTABLE_VOLUME = 0;
inline std::int32_t LOWEST_ACCEPTABLE_ROMAN_PAGE = 0;
inline std::int32_t HIGHEST_ACCEPTABLE_ROMAN_PAGE = std::numeric_limits<std::int32_t>::max();
inline std::int32_t LOWEST_ACCEPTABLE_ROMAN_VOLUME = 0;
inline std::int32_t HIGHEST_ACCEPTABLE_ROMAN_VOLUME = std::numeric_limits<std::int32_t>::max();
// 1 the index uses volume numbers, 2 it does not, 0 not yet asked.
inline std::int16_t USING_VOLUME_NUMBERS = 0;

// The settings above back to their values with no index open.
inline void reset_index_definition()
{
    RECSIZE = 300;
    AV_LENGTH = 0;
    TIME_SO_FAR = 0;
    index_path.clear();
    HTML_INDEX = 0;
    NO_ROMAN = 0;
    VERSION5_PAGE_CHECK = 0;
    VERSION6_PAGE_CHECK = 0;
    FIELD_COUNT = 0;
    LOWEST_ACCEPTABLE_PAGE = 0;
    HIGHEST_ACCEPTABLE_PAGE = std::numeric_limits<std::int64_t>::max();
    LOWEST_ACCEPTABLE_VOLUME = 0;
    HIGHEST_ACCEPTABLE_VOLUME = 0;
    LOWEST_ACCEPTABLE_ROMAN_PAGE = 0;
    HIGHEST_ACCEPTABLE_ROMAN_PAGE = std::numeric_limits<std::int32_t>::max();
    LOWEST_ACCEPTABLE_ROMAN_VOLUME = 0;
    HIGHEST_ACCEPTABLE_ROMAN_VOLUME = std::numeric_limits<std::int32_t>::max();
    USING_VOLUME_NUMBERS = 0;
}

}  // namespace veldor
