/*
 * Ties the import's settings to their rows in an option file. One table gives each row its name,
 * default, description, variable and range, and both the reading and the writing go through it, so
 * a setting added there is covered both ways. The variables are globals, so a file read takes
 * effect at once.
 */
#include "importing/util_options.h"

#include "indexdata/load_correction.h"
#include "indexdata/option_text_file.h"
#include "sortmerge/merge_settings.h"

#include <array>

namespace veldor {

namespace {

// The option files name no widths, so the 16-bit switches shared with the loader and the merge
// stand in rows that earlier versions kept in 32 bits without a change to the files.
const std::array<OptionDef, 15>& rows()
{
    // The fourth field is the variable's type or, for a text, its size; the last two are the
    // lowest and highest number taken. The letters run from 63, '?', to 91, '[', so FIRST_LETTER
    // 200 in a file becomes its default, 'A'.
    static const std::array<OptionDef, 15> table = {{
        {"UTIL_DESC", 0, "Description of the utlities settings", 255, &UTIL_DESC, 0, 0},
        {"ASK_ABOUT_BRACKETS", 1, "If non zero ask about mismatched brackets", OPTION_SHORT,
         &ASK_ABOUT_BRACKETS, 0, 1},
        {"CHARACTER_ENCODING", 0, "0 = ANCI_C, 1 = CP850, 2 = CP437", OPTION_SHORT,
         &CHARACTER_ENCODING, 0, 2},
        {"FILE_TYPE", 0, "0 = text, 1 = comma/quote, 2 = tab", OPTION_INT, &FILE_TYPE, 0, 2},
        {"USE_CURRENT_KEYWORDS", 1, "If non zero will use current keywords", OPTION_SHORT,
         &USE_CURRENT_KEYWORDS, 0, 1},
        {"IGNORE_MISSING_PUNCT", 0, "If non zero won't check for ^xx.xx^", OPTION_SHORT,
         &IGNORE_MISSING_PUNCT, 0, 1},
        {"IGNORE_BAD_PAGE_RANGE", 0, "If non-zero won't check for bad page ranges",
         OPTION_SHORT, &IGNORE_BAD_PAGE_RANGE, 0, 1},
        {"MISMATCHED_BRACKETS", 1, "If 1 check for for mismatched ()<>[]\xae\xaf\"\"",
         OPTION_SHORT, &MISMATCHED_BRACKETS, 0, 1},
        {"MISMATCHED_CODE_PAIRS", 1, "If 1 check for predefined code pairs", OPTION_SHORT,
         &MISMATCHED_CODE_PAIRS, 0, 1},
        {"FIRST_LETTER", 'A', "First letter to be loaded", OPTION_BYTE, &FIRST_LETTER, 63, 91},
        {"LAST_LETTER", '[', "Last letter to be loaded", OPTION_BYTE, &LAST_LETTER, 63, 91},
        {"PRINT_MESSAGE", 0, "non zero for messages on printer", OPTION_SHORT, &PRINT_MESSAGE,
         0, 1},
        {"DATA_FILE_EXTENSION", 0, "Extension for the type of data file", 10,
         &DATA_FILE_EXTENSION, 0, 0},
        {"TOMEFIX", 0, "Tomefix conversions 1.2, 3 to 1.2, 1.3", OPTION_SHORT, &TOMEFIX, 0, 1},
        {"QUILB", 0, "Quilb mod for tomefix", OPTION_SHORT, &QUILB, 0, 1},
    }};
    return table;
}

}  // namespace

// Leaves the check switches and PRINT_MESSAGE alone, though they have rows in the table too.
void reset_util_options()
{
    UTIL_DESC = "Default settings";
    CHARACTER_ENCODING = 1;
    FILE_TYPE = 0;
    FIRST_LETTER = 'A';
    // Differs from the row's default, '[', which replaces a number out of range.
    LAST_LETTER = '?';
    DATA_FILE_EXTENSION = ".vbk";
    // This switch has no row, so reading an option file leaves it unchanged.
    cindex_conversion = false;
}

OptionTable util_options() { return rows(); }

int util_options_read(plat::fs::Stream& stream)
{
    return option_def_read(stream, util_options(), UTIL_DESC, UTIL_DESC_SIZE);
}

int util_options_write(std::string_view file_name)
{
    return option_def_write(file_name, util_options(), UTIL_DESC);
}

}  // namespace veldor
