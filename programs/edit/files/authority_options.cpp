/*
 * Ties the names used in option text files to the global variables that hold the settings, and
 * reads the older binary file into some of the same variables. The binary file has no names, so
 * the order of reading alone decides which switch a number goes to. Resetting brings back start
 * values, not the defaults in the rows: REMOVE_SELECTING_TEXT starts at 1 while its row says 0.
 */
#include "files/authority_options.h"

#include "console/start_values.h"
#include "indexdata/authority_settings.h"
#include "indexdata/file_primitives.h"
#include "indexdata/program_options.h"

#include <algorithm>
#include <array>

namespace veldor {

namespace {

// The descriptions are the files' comments, as files written before have them.
const std::array<OptionDef, 13> rows = {{
    {"AUTHORITY_DEF", 0, "Definition of Version Number of authorities", 255, &AUTHORITY_DEF},
    {"AUTHORITY_DESCRIPTION", 0, "Description of the utlities settings", 255,
     &AUTHORITY_DESCRIPTION},
    {"USE_AUTHORITY_TABLE", 1, "If non-zero authority table is used if present", OPTION_SHORT,
     &USE_AUTHORITY_TABLE, 0, 1},
    {"ADD_TO_AUTHORITY_TABLE", 0, "If non-zero new entries will be added to the table",
     OPTION_SHORT, &ADD_TO_AUTHORITY_TABLE, 0, 1},
    {"DISPLAY_ON_LINE", 0, "If non-zero autocomplete text will be shown on edit line",
     OPTION_SHORT, &DISPLAY_ON_LINE, 0, 1},
    {"LINK_CURRENT_TABLE_OF_AUTHORITIES", 0,
     "If non-zero will always open the table when index opened", OPTION_SHORT,
     &LINK_CURRENT_TABLE_OF_AUTHORITIES, 0, 1},
    {"REGENERATE_AUTHORITY_TABLE", 1, "If non-zero regenerates table after each entry",
     OPTION_SHORT, &REGENERATE_AUTHORITY_TABLE, 0, 1},
    {"NON_HIERARCHICAL_LIST", 0, "If non-zero generates a non-hierarchical list", OPTION_SHORT,
     &NON_HIERARCHICAL_LIST, 0, 1},
    {"AUTOCOMPLETE_ON", 0, "shows autcomplete on or off", OPTION_SHORT, &AUTOCOMPLETE_ON, 0, 1},
    {"INSERT_AT_CURSOR", 0, "If non-zero inserts autocomplete text at cursor point", OPTION_LONG,
     &INSERT_AT_CURSOR, 0, 1},
    {"USE_AUTOCOMPLETE_ON_EDIT", 0, "If non-zero uses autocomplete on edit screen", OPTION_LONG,
     &USE_AUTOCOMPLETE_ON_EDIT, 0, 1},
    {"USE_END_TO_SELECT", 0, "If non-zero <END> will select from autcomplete", OPTION_SHORT,
     &USE_END_TO_SELECT, 0, 1},
    {"REMOVE_SELECTING_TEXT", 0, "If non-zero, text that broought up the box will be removed",
     OPTION_LONG, &REMOVE_SELECTING_TEXT, 0, 1},
}};

// The switches of an ".AUT" file, in file order.
const std::array<std::int16_t*, 7> v8_switches = {&USE_AUTHORITY_TABLE, &ADD_TO_AUTHORITY_TABLE,
    &DISPLAY_ON_LINE, &LINK_CURRENT_TABLE_OF_AUTHORITIES, &REGENERATE_AUTHORITY_TABLE,
    &NON_HIERARCHICAL_LIST, &AUTOCOMPLETE_ON};

// Reads into a local first, so a description that is cut off leaves the current one in place.
bool read_v8_description(plat::fs::File& file)
{
    std::string text;
    if (!read_counted_string_to(file, text, AUTHORITY_DESCRIPTION_SIZE))
        return false;
    // Without the cast, where char is signed, characters above 127 would be negative, compare
    // below the space and be erased too.
    std::erase_if(text, [](char c) { return static_cast<unsigned char>(c) < ' '; });
    AUTHORITY_DESCRIPTION = std::move(text);
    return true;
}

}  // namespace

OptionTable authority_options() { return rows; }

// Covers just the five values defined in this module's header; the 16-bit switches in the rows
// belong to the library and are not put back here.
const StartValues authority_options_start_values{AUTHORITY_DEF, AUTHORITY_DESCRIPTION,
    INSERT_AT_CURSOR, USE_AUTOCOMPLETE_ON_EDIT, REMOVE_SELECTING_TEXT};

void reset_authority_options()
{
    authority_options_start_values.restore();
}

void read_v8_authority_options(plat::fs::File& file)
{
    std::string version;
    // The version is not used but has to be read to reach the description, so the order of the two
    // calls must follow the file.
    if (read_counted_string(file, version, ENTRY_BUFFER_SIZE) < 0 || !read_v8_description(file))
        return;
    for (std::int16_t* value : v8_switches) {
        // A number cut in half ends the reading like a missing one: two switches and one stray
        // byte set the first two and leave the other five.
        const auto number = read_i16(file);
        if (!number)
            return;
        *value = std::clamp<std::int16_t>(*number, 0, 1);
    }
}

}  // namespace veldor
