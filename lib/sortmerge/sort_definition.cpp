/*
 * Keeps the sort settings and collation tables in an option text file, through one table of rows
 * that points straight at the global variables. Loading and saving share those rows, so a row's
 * name, place and limits are part of the file format. A load writes into the live settings, then
 * corrects the tables, which must wait until they and their code page are read.
 */
#include "sortmerge/sort_definition.h"

#include "console/screen.h"
#include "indexdata/option_text_file.h"
#include "sortmerge/collation_tables.h"
#include "sortmerge/sort_settings.h"

#include <array>

namespace veldor {

namespace {

// Handed to the table rows as their length, since the data() pointers carry no size of their own.
constexpr std::int64_t TABLE_BYTES = 256;

// The descriptions are written into every file as they stand, spelling included.
const std::array<OptionDef, 22> rows = {{
    {"SORT_DEF", 0, "Version number for Sort", 256, &SORT_DEF},
    {"SORT_DESCRIPTION", 0, "Description of this sort definition",
     static_cast<std::int32_t>(SORT_DESCRIPTION_SIZE), &SORT_DESCRIPTION},
    {"SEE_POS", 0, "1 for end of list, 0 for beginning", OPTION_SHORT, &SEE_POS, 0, 1},
    {"FIRST", 65, "First letter to sort", OPTION_SHORT, &FIRST, 65, 90},
    {"LAST", 90, "Last letter to sort", OPTION_SHORT, &LAST, 65, 90},
    {"DRIVE", 67, "Drive for temporary files", OPTION_BYTE, &DRIVE, 67, 90},
    {"CHAIN_FLAG", 0, "If 1 merges following sort", OPTION_SHORT, &CHAIN_FLAG, 0, 1},
    {"PREP_FLAG", 0, "If 1 sorts prepositions", OPTION_SHORT, &PREP_FLAG, 0, 1},
    {"WIGGLY_MOVE", 0, "Allows for text in wigglies", OPTION_SHORT, &WIGGLY_MOVE, 0, 1},
    {"SORT_FLAG", 0, "0 word by word, 1 LBL", OPTION_SHORT, &SORT_FLAG, 0, 1},
    {"SORT_NUMBERS", 0, "Sort numbers within entry", OPTION_SHORT, &SORT_NUMBERS, 0, 1},
    {"NUM_LENGTH", 6, "Max length for sorted numbers", OPTION_SHORT, &NUM_LENGTH, 2, 10},
    {"RE_SORT", 0, "1 for unconditional re-sort", OPTION_SHORT, &RE_SORT, 0, 1},
    {"SORT_ROMAN", 0, "1 for sort roman numbers", OPTION_SHORT, &SORT_ROMAN, 0, 1},
    {"SORT_CODE_PAGE", 850, "Sort code page", OPTION_SHORT, &SORT_CODE_PAGE, 0, 2000},
    {"REPLACE_SOFT_COMMAS", 0, "Sorting of soft commas", OPTION_SHORT, &REPLACE_SOFT_COMMAS, 0,
     1},
    {"SOFT_COMMA_REPLACEMENT_TEXT", 0, "Text to replace soft commas",
     static_cast<std::int32_t>(SORT_TEXT_SIZE), &SOFT_COMMA_REPLACEMENT_TEXT},
    {"SEE_ALSO_REPLACEMENT_TEXT", 0, "Text to replace \"See also\"",
     static_cast<std::int32_t>(SORT_TEXT_SIZE), &SEE_ALSO_REPLACEMENT_TEXT},
    {"HYPHEN_FIX", 0, "Hyphen fix for Chicago", OPTION_SHORT, &HYPHEN_FIX, 0, 1},
    {"WBW_TABLE", 0, "Saves the tranlsation table wbw", OPTION_HEX_ARRAY, WBW_TABLE.data(), 0,
     TABLE_BYTES},
    {"LBL_TABLE", 0, "Saves the tranlsation table LBL", OPTION_HEX_ARRAY, LBL_TABLE.data(), 0,
     TABLE_BYTES},
    {"FIRST_LETTER_TABLE", 0, "Saves the first letter table", OPTION_HEX_ARRAY,
     FIRST_LETTER_TABLE.data(), 0, TABLE_BYTES},
}};

}  // namespace

// Leaves the collation tables and the settings of sort_settings.h as they are.
void reset_sort_definition()
{
    SORT_DEF = "9.00 sort definition";
    SORT_DESCRIPTION = "default";
    CHAIN_FLAG = 0;
    // Differs from the row's default of 0, which a number outside the limits takes.
    RE_SORT = 1;
    SORT_CODE_PAGE = 850;
}

OptionTable sort_options() { return rows; }

int load_sort_definition(plat::fs::Stream& stream)
{
    option_def_read(stream, rows, SORT_DESCRIPTION, SORT_DESCRIPTION_SIZE);
    // Must follow the read, which can bring in a table whose entry 0 is not 0; key comparisons
    // rely on that 0 to stop.
    repair_collation_tables();
    tables_follow_code_page(code_page);
    return 0;
}

int save_sort_definition(std::string_view file_name)
{
    // The description goes in twice, as the file's first line and as a row.
    return option_def_write(file_name, rows, SORT_DESCRIPTION);
}

}  // namespace veldor
