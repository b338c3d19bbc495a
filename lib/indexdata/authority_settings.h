#pragma once
// The switches of the table of authorities (the headings autocomplete offers), which the
// hand-over file carries from one program to the next; the ".au9" option file sets them.

#include <cstdint>

namespace veldor {

inline std::int16_t USE_AUTHORITY_TABLE = 1;
// Shown and carried: set at start from the three switches that keep the table alive.
inline std::int16_t AUTOCOMPLETE_ON = 1;
inline std::int16_t ADD_TO_AUTHORITY_TABLE = 0;
inline std::int16_t REGENERATE_AUTHORITY_TABLE = 1;
inline std::int16_t NON_HIERARCHICAL_LIST = 0;
inline std::int16_t DISPLAY_ON_LINE = 0;
inline std::int16_t LINK_CURRENT_TABLE_OF_AUTHORITIES = 1;

inline void reset_authority_settings()
{
    USE_AUTHORITY_TABLE = 1;
    AUTOCOMPLETE_ON = 1;
    ADD_TO_AUTHORITY_TABLE = 0;
    REGENERATE_AUTHORITY_TABLE = 1;
    NON_HIERARCHICAL_LIST = 0;
    DISPLAY_ON_LINE = 0;
    LINK_CURRENT_TABLE_OF_AUTHORITIES = 1;
}

}  // namespace veldor
