#pragma once
// The open index's settings kept in its definition file (the index path and ".vd9"): an option
// text file written and read through the table index_definition_options (key INF_DEF9). Indexes
// of the previous version have a binary ".vd8" definition instead, which is read and converted.
// Also here: the checks on an index name and putting an extension on a file name.

#include "console/program_hooks.h"
#include "indexdata/batch_file.h"
#include "indexdata/file_primitives.h"
#include "indexdata/option_def.h"

#include <cstdint>
#include <limits>
#include <string>
#include <string_view>

namespace veldor {

// The largest record length the system creates, with its terminator.
inline constexpr std::int64_t LARGEST_RECSIZE = ENTRY_BUFFER_SIZE;
// The shortest record length: record 0 of a batch holds its whole header.
inline constexpr std::int64_t SMALLEST_RECSIZE = BATCH_HEADER_SIZE;
inline constexpr std::int64_t INDEX_NAME_LIMIT = 250;

inline constexpr const char* INDEX_VERSION_TEXT = "9.10R046 VELDOR Index definition file";

// The version text; the version is the number it starts with.
inline std::string INF_DEF9 = INDEX_VERSION_TEXT;
// The user's description, also the file's first line.
inline std::string INDEX_DESCRIPTION = "Created ";
// "OPEN: " while a session has the index open, "CLOSED: " after it was closed.
inline std::string CURRENTLY_OPEN_STRING = "OPEN: ";
// The record length of the index: every batch record has this length, and no entry text is
// longer.
inline std::uint16_t RECSIZE = 300;
// Edits are listed in the list file.
inline std::int16_t FILE_FLAG = 1;
inline std::string LIST_NAME;
// The average length of the index's entries, which budgets the memory pool's table; 0 until
// known.
inline std::int16_t AV_LENGTH = 0;
// Automatic merge.
inline std::int16_t INSTAMERGE = 1;
// The page number automatic page numbering continues from.
inline std::int64_t STORE_PAGES = 1;
// Roman numerals are not taken as page references.
inline std::int16_t NO_ROMAN = 1;
// The last pattern of a selective listing.
inline std::string SELECT_PATTERN = "??";
// Seconds spent on the index over all sessions.
inline std::int64_t TIME_SO_FAR = 0;
// The sort state: 1 alphabetical, 0 page-number order, 2 and 3 just converted back.
inline std::int16_t ALLOW_SORT = 1;
// The laxer page-number checks of the fifth and sixth versions.
inline std::int16_t VERSION5_PAGE_CHECK = 0;
inline std::int16_t VERSION6_PAGE_CHECK = 0;
// When not 0, the number of comma-separated heading fields every entry must have.
inline std::int16_t FIELD_COUNT = 0;
// Hypertext markings: whether they are added, and the texts around links and anchors.
inline std::int16_t ADD_HYPERTEXT_MARKINGS = 0;
inline std::string HTEXT_BEFORE = "<a href=\"#";
inline std::string HTEXT_AFTER = "\">[*]</a>";
inline std::string CLIP_HTEXT_BEFORE = "<a NAME=\"";
inline std::string CLIP_HTEXT_AFTER = "\"></a>";
inline std::int16_t NUMERICAL_FIELD_WIDTH = 4;
// The step of automatic page numbering.
inline std::int16_t PAGE_INCREMENT = 0;
// INSTASORT and INSTAMERGE before the index was put into page-number order.
inline std::int16_t OLD_INSTASORT = 1;
inline std::int16_t OLD_INSTAMERGE = 1;
// The page and volume ranges the page checks accept.
inline std::int64_t LOWEST_ACCEPTABLE_PAGE = 0;
inline std::int64_t HIGHEST_ACCEPTABLE_PAGE = std::numeric_limits<std::int64_t>::max();
inline std::int64_t LOWEST_ACCEPTABLE_VOLUME = 0;
inline std::int64_t HIGHEST_ACCEPTABLE_VOLUME = 0;
inline std::int32_t LOWEST_ACCEPTABLE_ROMAN_PAGE = 0;
inline std::int32_t HIGHEST_ACCEPTABLE_ROMAN_PAGE = std::numeric_limits<std::int32_t>::max();
inline std::int32_t LOWEST_ACCEPTABLE_ROMAN_VOLUME = 0;
inline std::int32_t HIGHEST_ACCEPTABLE_ROMAN_VOLUME = std::numeric_limits<std::int32_t>::max();
// The entry bookmarked on the inspect screen.
inline std::int32_t STORE_LINE_NUMBER = 1;
// The index's entries carry hypertext links to its pages.
inline std::int16_t HTML_INDEX = 0;
inline std::string HTML_FOLDER;
// Whether the index uses volume numbers: 0 not asked, 1 yes, 2 no.
inline std::int16_t USING_VOLUME_NUMBERS = 0;
// The autocomplete box's place and size; start-up sets them.
inline std::int32_t AUTOCOMPLETE_BOX_X = 0;
inline std::int32_t AUTOCOMPLETE_BOX_Y = 0;
inline std::int32_t AUTOCOMPLETE_BOX_W = 0;
inline std::int32_t AUTOCOMPLETE_BOX_H = 0;

// Path and name of the open index without extension; empty with no index open.
inline std::string index_path;

// The settings above back to their values with no index open.
void reset_index_definition();

// The 94 rows of the definition file, in file order.
OptionTable index_definition_options();

// Writes the definition file; when it cannot be written, says so and ends the program (code 1).
void write_index_definition(std::string_view file_name);
// Writes the definition file. Empty when it was written, else what to say: that the file could
// not be made or written, with the cause on a line of its own (a full disk's, and a name that
// leads nowhere, in the line itself).
std::string try_write_index_definition(std::string_view file_name);
// Reads a ".vd9" or ".vd8" definition (by the extension, in any case) through the program's
// reader. -1 for a file that cannot be opened or another extension, else the reader's result.
int load_index_definition(std::string_view file_name);
// What read_index_definition_text gives for a file that did not read whole: no usable record
// length, or a last line cut off before its line end. The settings it did give are taken; the
// file must not be written over with them as if they were the index's.
inline constexpr int DEFINITION_DAMAGED = 1;

// Reads a ".vd9" file. -1 when it cannot be opened; a version below 9 shows message -53 and ends
// the program (code 1). DEFINITION_DAMAGED, else 0.
int read_index_definition_text(std::string_view file_name);
// Reads a ".vd8" file. -1 when it cannot be opened, else 0; an unknown early version ends the
// program with message -53.
int read_old_definition(std::string_view file_name);
// Reads the whole ".vd9" definition (not through the program's reader), sets the open marker and
// writes it back; nothing when the definition cannot be read or did not read whole.
void set_open_marker(std::string_view file_name, std::string_view marker);

// The number a version text starts with (after blanks); 0 when it starts with none.
double version_number(std::string_view text);

// Checks an index name: a ".vd9" extension is cut off and the name made absolute. 0, -33 for a
// file name of more than INDEX_NAME_LIMIT characters, -43 for a last digit when `check_digit`
// is set, or the error of making it absolute.
int check_index_name(std::string& name, bool check_digit);
// Whether the text after the name's last dot is `extension` (without its dot), in any case.
bool ends_with_extension(std::string_view name, std::string_view extension);
// Appends "." and `extension` unless the name's extension already is that (in any case).
std::string& set_file_extension(std::string& name, std::string_view extension);

}  // namespace veldor
