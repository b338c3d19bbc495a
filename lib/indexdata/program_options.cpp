/*
 * Ties the program's option variables to a table that reads and writes them as one option file,
 * and finds the folders from which configuration files are opened. Loading and saving pass the
 * same table to the option file routines, so a row added there takes part in both. Resetting works
 * from a separate list of variables captured in program_options_start_values. The two open
 * functions look beside the current index first and then in default_dir. default_folder_of and
 * env_default_folder find a default folder, preferring default_dir to the environment.
 */
#include "indexdata/program_options.h"

#include "console/error_display.h"
#include "console/start_values.h"
#include "indexdata/folders.h"
#include "indexdata/index_definition.h"
#include "indexdata/message_codes.h"
#include "indexdata/option_text_file.h"

#include <array>
#include <cctype>
#include <cstdlib>

namespace veldor {

namespace {

// The upper limit in the OPTION_LONG rows below; the OPTION_SHORT rows stay at 32767 or less.
constexpr std::int64_t i32max = 2147483647;

// The guillemet is byte 174 of the console code page.
const std::array<OptionDef, 39> rows = {{
    {"MEGA_DEF", 0, "9.00 Option Definition", 256, &MEGA_DEF},
    {"MEGA_DESCRIPTION", 0, "VELDOR Version 9 Default Options", 255, &MEGA_DESCRIPTION},
    {"INSERT_FLAG", 1, "If 1 text inserted when typing", OPTION_SHORT, &INSERT_FLAG, 0, 1},
    {"FLIP_CAP", 0, "If 1 capitalise flips", OPTION_SHORT, &FLIP_CAP, 0, 1},
    {"QUERY_DELETE", 1, "If 1 Qery when deleting entry", OPTION_SHORT, &QUERY_DELETE, 0, 1},
    {"NO_ROMAN", 1, "If 0 roman page nos recognized", OPTION_SHORT, &NO_ROMAN, 0, 1},
    {"TRACKING", 1, "If 1 Tracks last entry", OPTION_SHORT, &TRACKING, 0, 1},
    {"BEEP_ON", 0, "If 1 enables beep", OPTION_SHORT, &BEEP_ON, 0, 1},
    {"PAGE_INCREMENT", 0, "Increment for automatic page nos", OPTION_SHORT, &PAGE_INCREMENT, 0,
     32767},
    {"INSTAMERGE", 1, "If 1 Automatically merges", OPTION_SHORT, &INSTAMERGE, 0, 1},
    {"INTELIFLIP", 1, "If 1 intelligent flips", OPTION_SHORT, &INTELIFLIP, 0, 1},
    {"FORMATTED_LIST", 2, "0 complete, 1 set out, 2 wrap", OPTION_SHORT, &FORMATTED_LIST, 0, 2},
    {"SAVE_INTERVAL", 0, "Interval between auto saves", OPTION_LONG, &SAVE_INTERVAL, 0, i32max},
    {"KEEP_SCROLL_BUFFER", 1, "If 1 Keep the scroll buffer", OPTION_SHORT, &KEEP_SCROLL_BUFFER, 0,
     1},
    {"CHECK_PAGE_RANGES", 0, "If 1 checks for bad page ranges", OPTION_SHORT, &CHECK_PAGE_RANGES,
     0, 1},
    {"CUMULATIVE_BACKUP", 1, "If 1 does cumulative backups", OPTION_SHORT, &CUMULATIVE_BACKUP, 0,
     1},
    {"CAPS_LOCK_CORRECTION", 0, "Caps lock", OPTION_SHORT, &CAPS_LOCK_CORRECTION, 0, 1},
    {"COUNTRY_CODE", 1, "Country code 1 UK, 2 USA", OPTION_SHORT, &COUNTRY_CODE, 0, 1},
    {"GROUP_NUMBERS", 1, "If 1 allows grouping of numbers", OPTION_SHORT, &GROUP_NUMBERS, 0, 1},
    {"BACKUP_ON_EXIT", 1, "If 1 auto backup on exit", OPTION_SHORT, &BACKUP_ON_EXIT, 0, 1},
    {"NUMBER_OF_CUMULATIVE_BACKUPS", 5, "Number of cumulative backup", OPTION_SHORT,
     &NUMBER_OF_CUMULATIVE_BACKUPS, 0, 32767},
    {"CHANGE_IDENTICAL_HEADINGS", 2, "0 no change, 1 all, 2 ask", OPTION_SHORT,
     &CHANGE_IDENTICAL_HEADINGS, 0, 2},
    {"HELP_BROWSER", 0, "Name of browser for help files", 256, &HELP_BROWSER},
    {"FLAG_TEXT", 0, "Flag text for find/replace", 10, &FLAG_TEXT},
    {"FUNCTION_KEY_SWAP", 0, "if 1 swaps F9/F11", OPTION_SHORT, &FUNCTION_KEY_SWAP, 0, 1},
    {"BLOCK_DELETE", 0, "0 no block del, 1 query, 2 delete", OPTION_SHORT, &BLOCK_DELETE, 0, 2},
    {"REPLACE_PRCS", 1, "If 1 char codes replaced", OPTION_SHORT, &REPLACE_PRCS, 0, 1},
    {"BLOCK_DELETE_WARNING_THRESHOLD", 10, "Threshold to warn of block delete", OPTION_LONG,
     &BLOCK_DELETE_WARNING_THRESHOLD, 0, i32max},
    {"CHANGED_HEADINGS_TO_SCROLL_BUFFER", 0, "If 1 changed headings to buffer", OPTION_SHORT,
     &CHANGED_HEADINGS_TO_SCROLL_BUFFER, 0, 1},
    {"IGNORE_NUM_LOCK", 1, "If 1 uses CTRL-SH-N not num lock", OPTION_SHORT, &IGNORE_NUM_LOCK, 0,
     1},
    {"TRANSLATE_TO_ANSI_FOR_CLIPBOARD", 1, "If 1 translates clipboard to ANSI", OPTION_SHORT,
     &TRANSLATE_TO_ANSI_FOR_CLIPBOARD, 0, 1},
    {"USE_END_TO_SELECT", 0, "If 1 use END key for autocomplete", OPTION_SHORT,
     &USE_END_TO_SELECT, 0, 1},
    {"IGNORE_DIACRITICS", 0, "If 1 searches ignore diacritics", OPTION_SHORT, &IGNORE_DIACRITICS,
     0, 1},
    {"WARN_FOR_GREEK_CHARS", 0, "If 1 warns when greek mode on", OPTION_SHORT,
     &WARN_FOR_GREEK_CHARS, 0, 1},
    {"WARN_FOR_NUMLOCK", 0, "If 1 warns when CTRL-SH-N pressed", OPTION_SHORT, &WARN_FOR_NUMLOCK,
     0, 1},
    {"EXPAND_PRCS", 0, "If 1 char codes exapnded", OPTION_SHORT, &EXPAND_PRCS, 0, 1},
    {"YANK_CURSOR", 1, "If 1 cursor to end of yanked text", OPTION_SHORT, &YANK_CURSOR, 0, 1},
    {"LONG_REPLACE", 1, "Allows long search / replace strings", OPTION_SHORT, &LONG_REPLACE, 0,
     1},
    {"CHECK_MATCHED_BRACKETS", 1, "Checks for mismatched (<[\xAE", OPTION_SHORT,
     &CHECK_MATCHED_BRACKETS, 0, 1},
}};

// Repeats the 255 given in the MEGA_DESCRIPTION row; the two have to be changed together.
constexpr std::size_t MEGA_DESCRIPTION_SIZE = 255;

// Any failure to open the file in the index's folder, not just its absence, leads to the second
// attempt. index_folder() returns its path with the separator still on it, so the name is appended
// directly, while default_dir has a "/" put in between. With the index at "/books/a.idx", the name
// "x.cfg" is tried as "/books/x.cfg" first. The stream from the second attempt is returned as it
// is, so callers must test it.
plat::fs::Stream open_config(std::string_view name, std::string_view mode, plat::fs::Share share)
{
    if (const auto folder = index_folder()) {
        plat::fs::Stream stream = plat::fs::fopen(*folder + std::string(name), mode, share);
        if (stream)
            return stream;
    }
    return plat::fs::fopen(default_dir + "/" + std::string(name), mode, share);
}

}  // namespace

// Hands out the same rows that loading and saving use; they hold the addresses of the option
// variables, not copies of their values.
OptionTable mega_options() { return rows; }

// This list is separate from the table above: a table row alone does not bring a variable under
// reset_program_options(), it has to be named here too.
const StartValues program_options_start_values{MEGA_DEF, MEGA_DESCRIPTION, INSERT_FLAG, FLIP_CAP,
    QUERY_DELETE, TRACKING, BEEP_ON, INTELIFLIP, FORMATTED_LIST, SAVE_INTERVAL, KEEP_SCROLL_BUFFER,
    CHECK_PAGE_RANGES, CUMULATIVE_BACKUP, CAPS_LOCK_CORRECTION, COUNTRY_CODE, GROUP_NUMBERS,
    BACKUP_ON_EXIT, NUMBER_OF_CUMULATIVE_BACKUPS, CHANGE_IDENTICAL_HEADINGS, HELP_BROWSER,
    FLAG_TEXT, FUNCTION_KEY_SWAP, BLOCK_DELETE, REPLACE_PRCS, BLOCK_DELETE_WARNING_THRESHOLD,
    CHANGED_HEADINGS_TO_SCROLL_BUFFER, IGNORE_NUM_LOCK, TRANSLATE_TO_ANSI_FOR_CLIPBOARD,
    USE_END_TO_SELECT, IGNORE_DIACRITICS, WARN_FOR_GREEK_CHARS, WARN_FOR_NUMLOCK, EXPAND_PRCS,
    YANK_CURSOR, LONG_REPLACE, CHECK_MATCHED_BRACKETS};

void reset_program_options()
{
    program_options_start_values.restore();
}

// Reads from a stream the caller has already opened, whereas saving takes a file name. The result
// of option_def_read is passed on unchanged.
int load_program_options(plat::fs::Stream& stream)
{
    return option_def_read(stream, rows, MEGA_DESCRIPTION, MEGA_DESCRIPTION_SIZE);
}

int save_program_options(std::string_view file_name)
{
    return option_def_write(file_name, rows, MEGA_DESCRIPTION);
}

// Returns everything up to and including the last separator, so "work/ab.idx" gives "work/". None
// means that index_path has no separator or is empty, and open_config then goes straight to
// default_dir.
std::optional<std::string> index_folder()
{
    // i is one more than the index examined, so the unsigned counter can stop at 0 without
    // wrapping, and it is also the length to keep once a separator is found.
    for (std::size_t i = index_path.size(); i > 0; --i)
        if (plat::fs::is_path_separator(index_path[i - 1]))
            return index_path.substr(0, i);
    return std::nullopt;
}

// Asks for exclusive sharing, unlike open_config_text, which denies nothing to others; the order
// of folders is the same for both.
plat::fs::Stream open_config_binary(std::string_view name)
{
    return open_config(name, "rb", plat::fs::Share::deny_all);
}

plat::fs::Stream open_config_text(std::string_view name)
{
    return open_config(name, "rt", plat::fs::Share::deny_none);
}

// A default_dir that is set wins, and the environment is not consulted. The folder is not checked
// for existence here; env_default_folder does that for its own use.
std::optional<std::string> default_folder_of(std::string_view name)
{
    if (!default_dir.empty())
        return default_dir;
    std::string key(name);
    const char* value = std::getenv(key.c_str());
    if (!value) {
        // Environment names are case-sensitive on POSIX systems, so "VELDOR9" is followed by a try
        // at "veldor9". This happens only if the first name is not set at all; a value that is set
        // but cannot be converted gives none.
        for (char& c : key)
            c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        value = std::getenv(key.c_str());
    }
    std::string folder;
    if (!value || !plat::fs::from_native(value, folder))
        return std::nullopt;
    return folder;
}

// Returns 1 with `folder` filled in, or -1 with `folder` untouched. Modes 0, 3 and 4 return -1
// silently, before any lookup; in other modes a -1 comes after an error box.
int env_default_folder(int mode, std::string& folder)
{
    if (mode == 0 || mode == 3 || mode == 4)
        return -1;
    // The result may come from default_dir as well as from the variable, and both go through the
    // same checks. The test for an empty string must stay ahead of the look at the first
    // character.
    const auto found = default_folder_of("VELDOR9");
    // An absolute path to an existing folder stands where a drive letter was required.
    if (!found || found->empty() || !plat::fs::is_path_separator((*found)[0]) ||
        !plat::fs::is_directory(*found)) {
        show_error(MSG_VELDOR_VARIABLE_NOT_DEFINED, ERROR_BOX);
        return -1;
    }
    folder = *found;
    return 1;
}

}  // namespace veldor
