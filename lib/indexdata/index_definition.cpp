/*
 * Reads, writes and resets the settings kept in an index's definition file, and checks or
 * completes the names such files go by. A single table ties each key in the file to the global
 * variable that holds its value, so reading and writing work on the same variables and a caller
 * finds the result there, not in a returned object. Loading first finishes or clears a change a
 * killed program left, then picks a reader by extension. Reading does not reset the variables, so
 * a caller that wants none of the previous index's values resets first, as the open marker's
 * update does.
 */
#include "indexdata/index_definition.h"

#include "console/error_display.h"
#include "console/formatted_output.h"
#include "console/keyboard_macros.h"
#include "console/message_printer.h"
#include "console/program_exit.h"
#include "indexdata/colours.h"
#include "console/resolve_path.h"
#include "console/start_values.h"
#include "indexdata/case_tables.h"
#include "indexdata/char_pickers.h"
#include "indexdata/file_failure.h"
#include "indexdata/index_change.h"
#include "indexdata/memory_pool.h"
#include "indexdata/message_codes.h"
#include "indexdata/option_text_file.h"
#include "indexdata/program_options.h"
#include "indexdata/session.h"
#include "platform/files.h"

#include <array>
#include <cerrno>
#include <charconv>
#include <vector>

namespace veldor {

namespace {

// A failure to make a file that lies in its name: a folder of its path missing or not a folder,
// or a name too long.
bool is_name_failure(int error)
{
    // Refused permission and a full disk are not in this list, so they are reported with their own
    // text and not as a bad name.
    return error == ENOENT || error == ENOTDIR || error == ENAMETOOLONG || error == EINVAL ||
           error == EISDIR || error == ELOOP;
}

// A definition file is the index's path with its extension: a change of the index that a killed
// program left is dealt with before the file is read.
void recover_change_of(std::string_view file_name)
{
    // The last dot counts only when no slash follows it: "/x/book.vd9" gives the index "/x/book",
    // while "/a.b/book" has its dot in a folder name and nothing is recovered.
    const std::size_t dot = file_name.rfind('.');
    if (dot != std::string_view::npos && file_name.find('/', dot) == std::string_view::npos)
        recover_index_change(file_name.substr(0, dot));
}

constexpr std::int64_t i64max = std::numeric_limits<std::int64_t>::max();
constexpr std::int64_t i32max = std::numeric_limits<std::int32_t>::max();
// The same size as the INDEX_DESCRIPTION row of the table; change both together.
constexpr std::size_t DESCRIPTION_SIZE = 255;

// Each row holds the key, a number, a describing text, the value's type (for texts, a size
// instead) and the variable's address; number rows end with the lowest and highest value accepted.
// Keep the array's size in step with the rows: a size too large compiles and leaves blank rows at
// the end.
const std::array<OptionDef, 46> settings_rows = {{
    {"INF_DEF9", 0, "text describing veldor version", 255, &INF_DEF9},
    {"INDEX_DESCRIPTION", 0, "user's description of index", 255, &INDEX_DESCRIPTION},
    {"CURRENTLY_OPEN_STRING", 0, "line to say if index is open", 256, &CURRENTLY_OPEN_STRING},
    {"RECSIZE", 300, "record length for the index", OPTION_SHORT, &RECSIZE, SMALLEST_RECSIZE,
     LARGEST_RECSIZE},
    {"FILE_FLAG", 1, "If 1 entries are listed in a file", OPTION_SHORT, &FILE_FLAG, 0, 1},
    {"LIST_NAME", 0, "Name of list file", 256, &LIST_NAME},
    {"INSTASORT", 1, "If 1 auto sort is ON", OPTION_SHORT, &INSTASORT, 0, 1},
    {"AV_LENGTH", 50, "* Average length of entries", OPTION_SHORT, &AV_LENGTH, 17,
     LARGEST_RECSIZE},
    {"INSTAMERGE", 1, "If 1 Automatic Merging is ON", OPTION_SHORT, &INSTAMERGE, 0, 1},
    {"STORE_PAGES", 0, "* Stores page num for auto increment", OPTION_INT64, &STORE_PAGES, 0,
     i64max},
    {"NO_ROMAN", 0, "If 1 roman page numbers are ignored", OPTION_SHORT, &NO_ROMAN, 0, 1},
    {"SELECT_PATTERN", 0, "stores expression for selective list", 80, &SELECT_PATTERN},
    {"TIME_SO_FAR", 0, "Stores the time worked on the index", OPTION_INT64, &TIME_SO_FAR, 0,
     i64max},
    {"FORMATTED_LIST", 2, "Type of screen listing", OPTION_SHORT, &FORMATTED_LIST, 0, 2},
    {"ALLOW_SORT", 1, "prevents sort for page order", OPTION_SHORT, &ALLOW_SORT, 0, 3},
    {"VERSION5_PAGE_CHECK", 0, "Allows lax v5 page checks", OPTION_SHORT, &VERSION5_PAGE_CHECK, 0,
     1},
    {"FIELD_COUNT", 0, "Limit to the number of fields", OPTION_SHORT, &FIELD_COUNT, 0, 20},
    {"ADD_HYPERTEXT_MARKINGS", 0, "If 1 hypertext markings added", OPTION_SHORT,
     &ADD_HYPERTEXT_MARKINGS, 0, 1},
    {"HTEXT_BEFORE", 0, "hypertext before", 100, &HTEXT_BEFORE},
    {"HTEXT_AFTER", 0, "hypertext after", 100, &HTEXT_AFTER},
    {"CLIP_HTEXT_BEFORE", 0, "clip htext before", 100, &CLIP_HTEXT_BEFORE},
    {"CLIP_HTEXT_AFTER", 0, "clip htext after", 100, &CLIP_HTEXT_AFTER},
    {"NUMERICAL_FIELD_WIDTH", 0, "field width for hypertext", OPTION_SHORT, &NUMERICAL_FIELD_WIDTH,
     0, 20},
    {"PAGE_INCREMENT", 0, "Increment autmatic page no increase", OPTION_SHORT, &PAGE_INCREMENT, 0,
     1000},
    {"VERSION6_PAGE_CHECK", 0, "Allows lax V6 page checks", OPTION_SHORT, &VERSION6_PAGE_CHECK, 0,
     1},
    {"OLD_INSTASORT", 0, "Stores previous autosort setting", OPTION_SHORT, &OLD_INSTASORT, 0, 1},
    {"OLD_INSTAMERGE", 0, "Stores previous auto merge setting", OPTION_SHORT, &OLD_INSTAMERGE, 0,
     1},
    {"LOWEST_ACCEPTABLE_PAGE", 0, "Lowest accetpable page number", OPTION_INT64,
     &LOWEST_ACCEPTABLE_PAGE, 0, i64max},
    {"HIGHEST_ACCEPTABLE_PAGE", 0, "Highest accetpable page number", OPTION_INT64,
     &HIGHEST_ACCEPTABLE_PAGE, 0, i64max},
    {"LOWEST_ACCEPTABLE_VOLUME", 0, "Lowest accetpable volume number", OPTION_INT64,
     &LOWEST_ACCEPTABLE_VOLUME, 0, i64max},
    {"HIGHEST_ACCEPTABLE_VOLUME", 0, "Highest accetpable volume number", OPTION_INT64,
     &HIGHEST_ACCEPTABLE_VOLUME, 0, i64max},
    {"LOWEST_ACCEPTABLE_ROMAN_PAGE", 0, "Lowest accetpable roman page number", OPTION_INT,
     &LOWEST_ACCEPTABLE_ROMAN_PAGE, 0, i32max},
    {"HIGHEST_ACCEPTABLE_ROMAN_PAGE", 0, "Lowest accetpable roman page number", OPTION_INT,
     &HIGHEST_ACCEPTABLE_ROMAN_PAGE, 0, i32max},
    {"LOWEST_ACCEPTABLE_ROMAN_VOLUME", 0, "Lowest accetpable roman page number", OPTION_INT,
     &LOWEST_ACCEPTABLE_ROMAN_VOLUME, 0, i32max},
    {"HIGHEST_ACCEPTABLE_ROMAN_VOLUME", 0, "Lowest accetpable roman page number", OPTION_INT,
     &HIGHEST_ACCEPTABLE_ROMAN_VOLUME, 0, i32max},
    {"STORE_LINE_NUMBER", 0, "Stores line number", OPTION_LONG, &STORE_LINE_NUMBER, 0, i32max},
    {"HTML_INDEX", 0, "If 1 supresses display of HTML codes", OPTION_SHORT, &HTML_INDEX, 0, 2},
    {"HTML_FOLDER", 0, "Folder where html files are", 256, &HTML_FOLDER},
    // 2 ("no") is a value the program itself stores, so the file may hold it.
    {"USING_VOLUME_NUMBERS", 0, "Info for page range checks", OPTION_SHORT, &USING_VOLUME_NUMBERS,
     0, 2},
    {"AUTOCOMPLETE_BOX_X", 0, "Horizontal Pos of autocomplete box", OPTION_INT,
     &AUTOCOMPLETE_BOX_X, 1, 200},
    {"AUTOCOMPLETE_BOX_Y", 0, "Vertical Pos of autocomplete box", OPTION_INT, &AUTOCOMPLETE_BOX_Y,
     1, 200},
    {"AUTOCOMPLETE_BOX_W", 0, "Width of autocomplete box", OPTION_INT, &AUTOCOMPLETE_BOX_W, 1, 200},
    {"AUTOCOMPLETE_BOX_H", 0, "Height of autocomplete box", OPTION_INT, &AUTOCOMPLETE_BOX_H, 1,
     200},
    {"USE_UNICODE_TABLE", 1, "If default character map unicode", OPTION_INT, &unicode_picker_first,
     0, 1},
    {"PREVIOUS_UNICODE_CHAR", 256, "Value for last unicode char used", OPTION_INT,
     &last_unicode_char, 128, 65535},
    {"PREVIOUS_CODEPAGE_CHAR", 128, "Value for last codepage char", OPTION_INT,
     &last_codepage_char, 32, 255},
}};

// The macro rows' keys: slot n is ALT, SHIFT, ALT_SHIFT or CTRL_SHIFT with the key's number.
std::array<std::string, MACRO_SLOTS> macro_keys()
{
    // Twelve keys to a group: slot 0 is "ALT1", slot 11 "ALT12", slot 12 "SHIFT1" and slot 47
    // "CTRL_SHIFT12". The four names cover 48 slots, so more slots need another group here.
    constexpr std::array<const char*, 4> groups = {"ALT", "SHIFT", "ALT_SHIFT", "CTRL_SHIFT"};
    std::array<std::string, MACRO_SLOTS> keys;
    for (int slot = 0; slot < MACRO_SLOTS; ++slot)
        keys[static_cast<std::size_t>(slot)] =
            groups[static_cast<std::size_t>(slot / 12)] + std::to_string(slot % 12 + 1);
    return keys;
}

std::vector<OptionDef> all_rows()
{
    // Static because the rows keep bare pointers into these strings; a local array would leave
    // them dangling once the function returned.
    static const std::array<std::string, MACRO_SLOTS> keys = macro_keys();
    std::vector<OptionDef> rows(settings_rows.begin(), settings_rows.end());
    for (int slot = 0; slot < MACRO_SLOTS; ++slot) {
        const auto n = static_cast<std::size_t>(slot);
        // The row points straight at the slot in the macro table, so reading a definition fills
        // the live macros.
        rows.push_back({keys[n].c_str(), 0, "List of macros, hex format", OPTION_WIDE_STRING,
                        macro_table[n].data(), 48, MACRO_SLOT_KEYS});
    }
    return rows;
}

}  // namespace

// Leading blanks and tabs are skipped and the number ends at the first character that cannot
// belong to it: "9.1 beta" gives 9.1. Text that does not start with a number, or is empty, gives
// 0, which counts as older than any real version.
double version_number(std::string_view text)
{
    double value = 0;
    const auto start = text.find_first_not_of(" \t");
    // The conversion does not depend on the locale, so the decimal sign is a point wherever the
    // program runs.
    if (start != std::string_view::npos)
        std::from_chars(text.data() + start, text.data() + text.size(), value);
    return value;
}

// This list is separate from the table above and has to be kept by hand. A setting missing from
// it, such as INSTASORT or FORMATTED_LIST, is not put back by a reset; index_path is in it though
// it has no row in the file.
const StartValues index_definition_start_values{INF_DEF9, INDEX_DESCRIPTION, CURRENTLY_OPEN_STRING,
    RECSIZE, FILE_FLAG, LIST_NAME, AV_LENGTH, INSTAMERGE, STORE_PAGES, NO_ROMAN, SELECT_PATTERN,
    TIME_SO_FAR, ALLOW_SORT, VERSION5_PAGE_CHECK, VERSION6_PAGE_CHECK, FIELD_COUNT,
    ADD_HYPERTEXT_MARKINGS, HTEXT_BEFORE, HTEXT_AFTER, CLIP_HTEXT_BEFORE, CLIP_HTEXT_AFTER,
    NUMERICAL_FIELD_WIDTH, PAGE_INCREMENT, OLD_INSTASORT, OLD_INSTAMERGE, LOWEST_ACCEPTABLE_PAGE,
    HIGHEST_ACCEPTABLE_PAGE, LOWEST_ACCEPTABLE_VOLUME, HIGHEST_ACCEPTABLE_VOLUME,
    LOWEST_ACCEPTABLE_ROMAN_PAGE, HIGHEST_ACCEPTABLE_ROMAN_PAGE, LOWEST_ACCEPTABLE_ROMAN_VOLUME,
    HIGHEST_ACCEPTABLE_ROMAN_VOLUME, STORE_LINE_NUMBER, HTML_INDEX, HTML_FOLDER,
    USING_VOLUME_NUMBERS, AUTOCOMPLETE_BOX_X, AUTOCOMPLETE_BOX_Y, AUTOCOMPLETE_BOX_W,
    AUTOCOMPLETE_BOX_H, index_path};

// `extension` is given without its dot and case is ignored, so "BOOK.VD9" matches "vd9".
// Everything after the last dot is compared: "book.vd9.bak" does not match.
bool ends_with_extension(std::string_view name, std::string_view extension)
{
    const auto dot = name.rfind('.');
    return dot != std::string_view::npos &&
           compare_nocase(name.substr(dot + 1), extension) == 0;
}

// Call it before reading another index's definition: a row that file lacks would otherwise keep
// the value of the index read before.
void reset_index_definition()
{
    index_definition_start_values.restore();
}

OptionTable index_definition_options()
{
    // Built at the first call and kept for the rest of the run, so a table handed out does not
    // rest on a local vector. The values are not copied here, only the addresses of their
    // variables.
    static const std::vector<OptionDef> rows = all_rows();
    return rows;
}

// Gives an empty string on success and otherwise the message to show, leaving it to the caller
// whether to go on.
std::string try_write_index_definition(std::string_view file_name)
{
    const int written = option_def_write(file_name, index_definition_options(), INDEX_DESCRIPTION);
    // Taken at once, as building the strings below may change errno.
    const int error = errno;
    if (written == 0)
        return {};
    const std::string name(file_name);
    // This code means the file was opened and the writing failed; other failures fall through to
    // the messages about creating it.
    if (written == MSG_DISK_FULL) {
        // The name made the file; writing it failed.
        if (is_full_disk_failure(error, FileStep::write))
            return "Can't write |" + name + "|, the disk is probably full";
        return "Can't write |" + name + "|\n" + file_failure_text(error, FileStep::write);
    }
    // Only a name that leads nowhere is a bad name: a folder that refuses the file, or has no
    // room for it, is said to.
    if (is_name_failure(error))
        return "Can't create |" + name + "|, ? bad index name";
    return "Can't create |" + name + "|\n" + file_failure_text(error, FileStep::create);
}

void write_index_definition(std::string_view file_name)
{
    // For callers that cannot go on without the file: a failure goes to end_on_failure with its
    // message.
    const std::string failure = try_write_index_definition(file_name);
    if (!failure.empty())
        end_on_failure(failure, colour_error);
}

// Gives what the chosen reader returns, or -1 for an extension that is neither "vd9" nor "vd8". A
// program may install its own reader for either kind; the built-in one is used when the pointer is
// null.
int load_index_definition(std::string_view file_name)
{
    // Must come before a reader opens the file: a journal left behind may still have a new
    // definition to rename over this one.
    recover_change_of(file_name);
    if (ends_with_extension(file_name, "vd9"))
        return index_definition_text_reader ? index_definition_text_reader(file_name)
                                            : read_index_definition_text(file_name);
    if (ends_with_extension(file_name, "vd8"))
        return old_index_definition_reader ? old_index_definition_reader(file_name)
                                           : read_old_definition(file_name);
    return -1;
}

// Returns 0 for a whole definition, -1 when the file cannot be opened and DEFINITION_DAMAGED when
// it was cut short or names no record length. In the damaged case the rows that were read have
// already been stored in their variables, so a caller must not take those for a complete set.
int read_index_definition_text(std::string_view file_name)
{
    // Opened in binary, so the last byte is seen as it is on disk, and shared with nobody while it
    // is read.
    plat::fs::Stream stream = plat::fs::fopen(file_name, "rb", plat::fs::Share::deny_all);
    if (!stream)
        return -1;
    // Every definition written ends its last line; one that does not was cut short.
    const int last = stream.seek(-1, plat::fs::Origin::end) ? stream.get() : -1;
    // An empty file has no last byte to step back to: `last` is then -1 and the file counts as
    // damaged. A lone carriage return is accepted as a line end too.
    const bool ends_a_line = last == '\n' || last == '\r';
    // The look at the last byte left the stream at its end; without this the reader would find no
    // rows.
    stream.seek(0, plat::fs::Origin::begin);
    const OptionTable table = index_definition_options();
    std::vector<bool> rows_taken;
    option_def_read(stream, table, INDEX_DESCRIPTION, DESCRIPTION_SIZE, &rows_taken);
    // INF_DEF9 was filled by the read just above, so the check has to follow it. A file that says
    // "8.5" is refused here, one that says "9.0" passes.
    if (version_number(INF_DEF9) < 9.0)
        fatal_error(MSG_WRONG_VERSION, ERROR_BOX);
    // The lookup is used as an index unchecked, so the RECSIZE row must stay in the table under
    // that key. Without the row in the file, the variable would hold a record length that did not
    // come from this index.
    const bool record_length_read = rows_taken[static_cast<std::size_t>(find_option("RECSIZE", table))];
    return ends_a_line && record_length_read ? 0 : DEFINITION_DAMAGED;
}

void set_open_marker(std::string_view file_name, std::string_view marker)
{
    // Needed here because the text reader called below does no recovery itself; otherwise the
    // marker could go into an old definition that a pending change is about to replace.
    recover_change_of(file_name);
    // The whole definition is read, whatever reader the program installed (the launcher's takes
    // only the marker), so that writing it back keeps every setting; a definition that cannot be
    // read, or did not read whole, is left alone rather than replaced by one of defaults.
    reset_index_definition();
    // A damaged definition stops here as well as one that cannot be opened. Either way the
    // settings in memory have been reset and may be partly filled.
    if (read_index_definition_text(file_name) != 0)
        return;
    CURRENTLY_OPEN_STRING = marker;
    // Writes the whole table back, not the marker alone; a failure to write is handled as in any
    // other use of write_index_definition.
    write_index_definition(file_name);
}

// Changes `name` in place: a "vd9" extension is dropped and the path resolved. Returns 0 when the
// name will do, the negative result of the path's resolution, or the code of the message to show.
int check_index_name(std::string& name, bool check_digit)
{
    if (ends_with_extension(name, "vd9"))
        name.erase(name.rfind('.'));
    if (const int resolved = resolve_path(name); resolved < 0)
        return resolved;
    // Steps back from the end to just after the last separator. The loop has no stop at the start
    // of the string, so it relies on the resolved path containing a separator.
    std::size_t name_start = name.size();
    while (!plat::fs::is_path_separator(name[name_start - 1]))
        --name_start;
    // The limit applies to the file name alone; the folder's length does not count.
    if (name.size() - name_start > static_cast<std::size_t>(INDEX_NAME_LIMIT))
        return MSG_INDEX_NAME_TOO_LONG;
    // Batch numbers are appended to the index name, so batch 2 of an index "book1" would share the
    // file name "book12.IND" with batch 12 of "book".
    if (check_digit && name.back() >= '0' && name.back() <= '9')
        return MSG_DIGIT_LAST_IN_INDEX_NAME;
    return 0;
}

// Adds the extension unless the name already has it in either case, and never replaces another:
// with "vd9", "book" becomes "book.vd9", "book.VD9" stays and "book.txt" becomes "book.txt.vd9".
// Returns the string it was given.
std::string& set_file_extension(std::string& name, std::string_view extension)
{
    std::size_t name_start = name.size();
    // Unlike a resolved path, this name may have no folder, hence the check against the start.
    while (name_start > 0 && !plat::fs::is_path_separator(name[name_start - 1]))
        --name_start;
    // Cut to the file name so that a dot in a folder is not taken for an extension. The view looks
    // into `name` and must not be used once text is appended.
    const std::string_view file_part = std::string_view(name).substr(name_start);
    if (file_part.find('.') == std::string_view::npos || !ends_with_extension(file_part, extension)) {
        name += '.';
        name += extension;
    }
    return name;
}

}  // namespace veldor
