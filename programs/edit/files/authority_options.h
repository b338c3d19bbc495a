#pragma once
// The options of the table of authorities (the headings autocomplete offers) as an option table,
// AUTHORITY_DEF, kept in ".au9" option text files ("default9.au9" by default). The 16-bit
// switches are the library's (indexdata/authority_settings.h, and USE_END_TO_SELECT of the
// program options), because the hand-over file carries them; the version, the description and
// the 32-bit switches of the autocomplete box are this program's own.

#include "indexdata/option_def.h"
#include "platform/files.h"

#include <cstdint>
#include <string>

namespace veldor {

inline std::string AUTHORITY_DEF = "7.00 authority definition";
// The description: the first line of every ".au9" file.
inline std::string AUTHORITY_DESCRIPTION = "Default authorities";
inline std::int32_t INSERT_AT_CURSOR = 0;
inline std::int32_t USE_AUTOCOMPLETE_ON_EDIT = 0;
inline std::int32_t REMOVE_SELECTING_TEXT = 1;

// The description's buffer, terminator included.
inline constexpr std::size_t AUTHORITY_DESCRIPTION_SIZE = 255;

// The 13 rows, in file order.
OptionTable authority_options();

void reset_authority_options();

// Reads the older binary authority file (".AUT"): a counted version text (passed over), a
// counted description, then the 16-bit switches USE_AUTHORITY_TABLE, ADD_TO_AUTHORITY_TABLE,
// DISPLAY_ON_LINE, LINK_CURRENT_TABLE_OF_AUTHORITIES, REGENERATE_AUTHORITY_TABLE,
// NON_HIERARCHICAL_LIST and AUTOCOMPLETE_ON. The description is cut to its buffer, without
// control characters (it becomes the first line of an ".au9" file), and every switch is kept to
// 0 or 1. Reading stops at the first field the file does not hold whole; the fields after it
// keep their values.
void read_v8_authority_options(plat::fs::File& file);

}  // namespace veldor
