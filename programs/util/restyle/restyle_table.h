#pragma once
// The restyling choices: for each heading level, the cross-reference targets and the page
// references, a change of case or of bold and underline marks, and the restyle file (".RSY")
// they are saved in.

#include "platform/files.h"

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

namespace veldor {

// Columns: 0 unused, 1 to 19 heading levels, the cross-reference targets, the page references.
inline constexpr int RESTYLE_COLUMNS = 22;
inline constexpr int RESTYLE_LEVELS = 19;
inline constexpr int RESTYLE_XR = 20;
inline constexpr int RESTYLE_PAGES = 21;
inline constexpr int RESTYLE_CELLS = 12;  // in each column; rows 4 to 11 are unused
// Rows.
inline constexpr int ROW_CAPITALS = 0;
inline constexpr int ROW_LOWER_CASE = 1;
inline constexpr int ROW_BOLD = 2;
inline constexpr int ROW_UNDERLINED = 3;
inline constexpr int RESTYLE_ROWS = 4;

// Codes of the heading and cross-reference columns.
inline constexpr int STYLE_NONE = 0;
inline constexpr int STYLE_LETTER = 1;
inline constexpr int STYLE_WORD = 2;
inline constexpr int STYLE_HEADING = 3;
inline constexpr int UNSTYLE_LETTER = 4;
inline constexpr int UNSTYLE_WORD = 5;
inline constexpr int UNSTYLE_HEADING = 6;
inline constexpr int STYLE_TO_COMMA = 7;
inline constexpr int UNSTYLE_TO_COMMA = 8;
// Codes of the page column.
inline constexpr int MARK_PAGE = 1;
inline constexpr int MARK_VOLUME = 2;
inline constexpr int MARK_BOTH = 3;
inline constexpr int UNMARK_PAGE = 4;
inline constexpr int UNMARK_VOLUME = 5;
inline constexpr int UNMARK_ALL = 6;

// The letters the cells show, by code.
inline constexpr std::string_view HEADING_CODE_LETTERS = "NLWHlwhCc";
inline constexpr std::string_view PAGE_CODE_LETTERS = "NPVBpvb";

using RestyleTable = std::array<std::array<std::int32_t, RESTYLE_CELLS>, RESTYLE_COLUMNS>;

inline constexpr std::string_view RESTYLE_VERSION = "utilities subprogramme version 5";
inline constexpr std::string_view NO_RESTYLING = "no restyling";
inline constexpr std::size_t RESTYLE_TEXT_MAX = 256;  // the buffers of the two texts
inline constexpr std::size_t RESTYLE_TABLE_BYTES = RESTYLE_COLUMNS * RESTYLE_CELLS * 4;

inline RestyleTable restyle_table{};
inline std::string restyle_description{NO_RESTYLING};
void reset_restyle_table();

// Whether `code` is one the cell of `row` in `column` may hold.
bool restyle_code_allowed(int column, int row, std::int32_t code);
// The letter a cell shows.
char restyle_code_letter(int column, std::int32_t code);

// The bytes of a restyle file of the table and its description.
std::string restyle_file_bytes(const RestyleTable& table, std::string_view description);
// Reads a restyle file's bytes: 0 with `table` and `description` set, or MSG_CANT_LOAD_FILE
// (both unchanged) for a file too short, a text too long, or a code its cell may not hold.
int parse_restyle_file(std::string_view bytes, RestyleTable& table, std::string& description);

// The restyle file reader of the load dialogs: the whole stream into the table in use, which
// a refused file leaves as it was (error -110 is shown).
int load_restyle_table(plat::fs::Stream& file);
// Writes the table in use under `name`, replacing a file of that name only when written
// whole. 0, or -1 (nothing replaced).
int save_restyle_table(std::string_view name);

}  // namespace veldor
