#pragma once
// The switches of the table of authorities (the headings autocomplete offers), which the
// hand-over file carries from one program to the next; the ".au9" option file sets them.

#include "console/start_values.h"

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

inline const StartValues authority_settings_start_values{USE_AUTHORITY_TABLE, AUTOCOMPLETE_ON,
    ADD_TO_AUTHORITY_TABLE, REGENERATE_AUTHORITY_TABLE, NON_HIERARCHICAL_LIST, DISPLAY_ON_LINE,
    LINK_CURRENT_TABLE_OF_AUTHORITIES};

inline void reset_authority_settings()
{
    authority_settings_start_values.restore();
}

}  // namespace veldor
