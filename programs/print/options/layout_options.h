#pragma once
// The layout options: every setting that shapes the printed or written index, described by one
// table in the order of the quick setup file, with their defaults, and the few layout values
// that have no row but are saved and reset with them.
//
// Each row tells a loader or a menu what it needs: the type code (n > 0 a text of at most n - 1
// bytes; -1 a 16-bit number, FILLER one byte; -2 a table of texts; -3 the custom translations;
// -4 the volume mappings; -5 nine 16-bit numbers), the storage to reach, the default, whether a
// reset keeps the value, the comment of the quick setup file and where and within which limits
// the menus edit it. Texts are std::string and never hold more than `room` - 1 bytes; whoever
// stores one cuts it so.

#include "indexdata/index_definition.h"

#include <array>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <variant>

namespace veldor {

inline constexpr std::int32_t LAYOUT_NUMBER = -1;
inline constexpr std::int32_t LAYOUT_TEXT_TABLE = -2;
inline constexpr std::int32_t LAYOUT_CUSTOM = -3;
inline constexpr std::int32_t LAYOUT_MAPPING = -4;
inline constexpr std::int32_t LAYOUT_NUMBER_LIST = -5;

inline constexpr int LAYOUT_OPTION_COUNT = 119;

inline constexpr std::size_t HEADING_LEVELS = 20;
// Tables per heading level: rows 0-19 for levels 0-19, rows 20-39 for their wrap-over lines.
inline constexpr std::size_t LEVEL_TABLE_ROWS = 40;
inline constexpr std::size_t LEVEL_TABLE_ROOM = 80;
// SPLIT_TABLE: rows 0-8 the text before each part of a split volume number, 9-17 after it.
inline constexpr std::size_t SPLIT_TABLE_ROWS = 18;
// HEAD_PUNCT and INS_HEAD_PUNCT: one row per heading level.
inline constexpr std::size_t PUNCT_TABLE_ROWS = HEADING_LEVELS;
inline constexpr std::size_t PUNCT_TABLE_ROOM = 10;
inline constexpr std::size_t VOLUME_SPLITS = 9;

inline constexpr std::size_t CUSTOM_TABLES = 10;
inline constexpr std::size_t CUSTOM_ITEMS = 1000;
inline constexpr std::size_t CUSTOM_ITEM_ROOM = 15;
inline constexpr std::size_t MAPPING_TABLES = 10;
inline constexpr std::size_t MAPPING_ITEMS = 1000;
inline constexpr std::size_t MAPPING_TEXT_ROOM = 20;

// NEW_LETTER_PUNCT is typed 80 (the quick setup file's limit) but holds as much as
// CANCEL_NEW_LETTER.
inline constexpr std::size_t NEW_LETTER_PUNCT_ROOM = 256;

using LevelTable = std::array<std::string, LEVEL_TABLE_ROWS>;
using PunctTable = std::array<std::string, PUNCT_TABLE_ROWS>;
using SplitNumbers = std::array<std::int16_t, VOLUME_SPLITS>;
using CustomTable = std::array<std::string, CUSTOM_ITEMS>;
using CustomTables = std::array<CustomTable, CUSTOM_TABLES>;

// One user mapping: item k maps numbers[k] to texts[k] for k below count.
struct VolumeMapping {
    std::int16_t count = 0;
    std::array<std::int32_t, MAPPING_ITEMS> numbers{};
    std::array<std::string, MAPPING_ITEMS> texts;
};
using VolumeMappings = std::array<VolumeMapping, MAPPING_TABLES>;

// Row L (0-19) is " - " L times; row 20 + L one blank and then three blanks L times.
LevelTable default_indentation_table();

template <std::size_t N>
std::array<std::string, N> rows_of(std::string_view text)
{
    std::array<std::string, N> rows;
    rows.fill(std::string(text));
    return rows;
}

// The options, in table order. Their initial values are the defaults of the table below (a
// test holds the two together).
inline std::string LAY_DESC = "Default";
inline std::string DEVICE = "LPT1";
inline std::string RUNSEP = "; ";
inline std::string CONTINUED_TEXT = " (continued)";
inline std::string NEW_LETTER_PUNCT;
inline std::string CANCEL_NEW_LETTER;
inline std::string END_TEXT;
inline std::string END_PUNCT = " ";
inline std::string VOLUME_SEPARATOR = ".";
inline std::string PAGE_SEPARATOR = ", ";
inline std::string PAGE_CONCATENATOR = "\xC4";
inline std::int16_t PAGE_LENGTH = 66;
inline std::int16_t TOP_MARGIN = 0;
inline std::int16_t BOTTOM_MARGIN = 0;
inline std::int16_t LEFT_MARGIN = 0;
inline std::int16_t RIGHT_MARGIN = 75;
inline std::int16_t NO_HEAD = 20;
inline std::int16_t HEAD_INDENT = 3;
inline std::int16_t PAGE_GAP = 1;
inline std::int16_t HEAD_LETTER = 0;
inline std::int16_t RUNON = 0;
inline std::int16_t ROMAN = 0;
inline std::int16_t NON_REPEATED = 0;
inline std::int16_t LINE_GAP = 1;
inline std::int16_t WRAP_INDENT = 1;
inline std::int16_t LINE_SPACE = 1;
inline std::int16_t PAGE_NUMBER = 0;
inline std::int16_t FIRST_PAGE_NUMBER = 1;
inline std::int16_t PN_GAP = 0;
inline std::int16_t WS_PAGE = 3;
inline std::int16_t MIN_SORT_LEVEL = 1;
inline std::int16_t FORM_FEED = 0;
inline std::int16_t RIGHT_JUSTIFY_PAGES = 0;
inline std::int16_t PGNO_SORT = 0;
inline std::int16_t TWO_COLUMN = 0;
inline std::int16_t HEAD_RUN_ON = 0;
inline std::int16_t PAPER_PAUSE = 0;
inline std::int16_t CONTINUED_FLAG = 0;
inline std::int16_t RUNON_LEVEL = 0;
inline std::uint8_t FILLER = ' ';
inline std::int16_t IND_CODE = 0;
inline std::int16_t BL_BEFORE_HEADING = 0;
inline std::int16_t NO_SPLITS = 0;
inline std::int16_t SUPRESS_VOLUME = 0;
inline std::string LNFD = "\r\n";
inline std::string LM_TEXT;
inline std::string TBV;
inline std::string TAV;
inline std::string TBP;
inline std::string TAP;
inline std::int16_t VOL_ROMAN = 9;
inline std::string DATE_STYLE = "0987654321";
inline std::int16_t FIRST_SUB_RUN = 0;
inline std::int16_t RMPN = 75;
inline std::int16_t FRPN = 1;
inline std::int16_t RMPNMAX = 75;
inline std::int16_t HARD_HYPHEN = 0;
inline std::string TEXT_ENTRY_SEE;
inline std::string BEGIN_TEXT;
inline std::string END_OF_PRINT;
inline std::string END_OF_SEE_ALSO;
inline std::string SEE_ALSO_TO_RUN_ON = ": ";
inline std::int16_t SEE_P_SUB = 0;
inline std::int16_t REP_VOL_NUM = 0;
inline std::string LINE_BREAK = " -,";
inline std::int16_t REVERSE_ORDER = 0;
inline std::string NEW_PAGE = "\f";
inline std::int16_t CASE_SENSITIVE = 0;
inline std::int16_t SWAP_QUOTES = 0;
inline std::int16_t SWAP_APOSTROPHE = 0;
inline std::int16_t SWAP_CARAT = 0;
inline std::int16_t SWAP_BACKSLASH = 0;
inline std::string END_OF_VOLUMES;
inline std::string WPLNFD = "\r\n";
inline std::int16_t MERGE_PAGE_NUMBERS = 1;
inline LevelTable IND_TABLE = default_indentation_table();
inline std::array<std::string, SPLIT_TABLE_ROWS> SPLIT_TABLE;
inline LevelTable END_TABLE;
inline PunctTable HEAD_PUNCT;
inline CustomTables CUSTOM;
inline std::array<std::int16_t, CUSTOM_TABLES> custom_counts{};
// Kept for the whole run, as if allocated once at start.
inline VolumeMappings MAPPING;
inline std::int16_t PRINT_GROUP = 0;
// SELECT_PATTERN (row 82) is the index definition's, handed over by the editing program.
inline SplitNumbers SPLIT_SIZE{};
inline SplitNumbers TRAN_SPLIT{9, 9, 9, 9, 9, 9, 9, 9, 9};
inline std::string SFIRST_LETTER = "A";
inline std::string SLAST_LETTER = "Z";
inline PunctTable INS_HEAD_PUNCT = rows_of<PUNCT_TABLE_ROWS>(", ");
inline std::int16_t HTML_CODES = 0;
inline std::int16_t DATABASE_STYLE = 0;
inline std::int16_t OMIT_FIRST_HEADING = 0;
inline std::int16_t TRANSLATE_PRE_V8 = 0;
inline std::int16_t FILL_OUT_FIELDS = 0;
inline std::int16_t NUMBER_OF_FIELDS = 0;
inline std::string LOCATOR_END_PUNCT;
inline std::string TITLE_LINEFEED;
inline std::string HEADING_LINEFEED;
inline std::string LETTER_LINEFEED;
inline std::string XREF_END_PUNCT;
inline std::int16_t AUTOMATIC_UNICODE = 1;
inline std::string UNICODE_BEFORE_TEXT = "{\\f2 \\u";
inline std::string UNICODE_AFTER_TEXT = "\\'20}";
inline std::int16_t UNICODE_HEX = 0;
inline std::int16_t AUTO_BOLD_VOLUME = 1;
inline std::int16_t AUTO_ITALIC_VOLUME = 1;
inline std::string TEXT_AFTER_SEE_ALSO;
inline std::int16_t REPLACE_TILDES = 0;
inline std::string TEXT_FOR_OPENING_TILDE;
inline std::string TEXT_FOR_CLOSING_TILDE;
inline std::int16_t REPLACE_CURLY_BRACKETS = 0;
inline std::string TEXT_FOR_OPENING_CURLY;
inline std::string TEXT_FOR_CLOSING_CURLY;
inline std::string TEXT_BEFORE_SEE_ALSO;
inline std::string TEXT_AFTER_SEE;
inline std::int16_t INSERT_LETTER_LINEFEED = 0;
inline std::int16_t UNICODE_PRECEDENCE = 1;
inline LevelTable ENTRY_PAGE_TABLE;
inline std::int16_t USE_ENTRY_PAGE_TABLE = 0;
inline std::string BETWEEN_HEADER_LETTERS_TEXT;

// The layout values without a row: saved in the layout file and reset with the options.
// The print range as letters, 'A' to 'Z' or '[' (the batch of queries and keywords).
inline std::int16_t first_print_letter = 'A';
inline std::int16_t last_print_letter = 'Z';
// The page reference text goes in front of the last subheading.
inline std::int16_t page_refs_before_last_subheading = 0;
// Written for each space of an indentation.
inline std::string space_text = " ";
inline constexpr std::size_t SPACE_TEXT_ROOM = 10;
// PAGE_GAP as it was when USE_ENTRY_PAGE_TABLE was switched on.
inline std::int16_t saved_page_gap = 1;

// Where a row's value lives. A text table is a span of rows of `room` bytes each.
using LayoutStorage =
    std::variant<std::string*, std::int16_t*, std::uint8_t*, std::span<std::string>,
                 std::span<std::int16_t>, CustomTables*, VolumeMappings*>;

// The menu that edits an option; files_only: only layout and quick setup files set it.
enum class LayoutMenu : std::uint8_t { files_only, menu_1, menu_2, menu_3, volume_page };

// How that menu edits it: yes_no (0 or 1), number or choice (a value within the limits), field
// (typed text), codes (text in code notation), print_range (a text that must begin with a
// sortable letter), character (one byte), sequence (the ten digits 0-9, each once), rows (each row or item of a table, the limits
// giving a row's bytes).
enum class MenuEdit : std::uint8_t {
    none, yes_no, number, choice, field, codes, print_range, character, sequence, rows
};

struct NumberRange {
    std::int32_t minimum = 0;
    std::int32_t maximum = 0;
    bool operator==(const NumberRange&) const = default;
};

// How a reset treats a row.
enum class ResetRule : std::uint8_t {
    to_default,       // texts, numbers, every row or item of a table to the default
    indentation,      // IND_TABLE: built by default_indentation_table
    emptied,          // CUSTOM: every item empty, every count 0
    counts_cleared,   // MAPPING: every count 0; numbers and texts stay, out of use
    kept,             // keeps its value; the default is its value at program start
    handed_over,      // SELECT_PATTERN: kept; its start value comes with the hand-over file
};

struct LayoutOption {
    const char* mnemonic = "";
    std::int32_t type = 0;
    LayoutStorage storage;
    // Bytes of a text or of each row or item of a table, terminator included.
    std::size_t room = 0;
    // Rows of a text table, tables of CUSTOM and MAPPING, items of a number list.
    std::size_t rows = 0;
    ResetRule reset = ResetRule::to_default;
    std::string_view default_text;  // texts, and every row of a text table
    std::int16_t default_number = 0;  // numbers, FILLER, every item of a number list
    std::string_view comment;
    LayoutMenu menu = LayoutMenu::files_only;
    char menu_key = 0;  // the item's key in that menu
    MenuEdit edit = MenuEdit::none;
    // Numbers: the values the menu allows (for a list, each item's). Texts and tables: 0 and
    // the bytes the menu accepts. Zero for rows whose limits follow other options.
    NumberRange limits;
    // Limits that follow the values of other options (margins), read when asked.
    NumberRange (*current_limits)() = nullptr;
};

// The 119 rows in table (and quick setup file) order.
std::span<const LayoutOption> layout_options();

// The row number (0-118) of the option named exactly `mnemonic` (case-sensitive), or -1.
int find_layout_option(std::string_view mnemonic);

// The limits a menu keeps the row's value in now.
NumberRange menu_limits(const LayoutOption& option);

// The values a layout or quick setup file may leave in a number (in each item of a number
// list). A file's numbers are kept as they are, margins and page length too, except:
// - numbers that pick a row of a table (NO_HEAD, RUNON_LEVEL, NO_SPLITS, VOL_ROMAN, TRAN_SPLIT,
//   NUMBER_OF_FIELDS) keep to the limits their menus allow;
// - LINE_SPACE is at least 1: every line end must move the page on, or a page never ends, its
//   lines are written over one another and its count of lines runs down without bound.
NumberRange file_number_limits(const LayoutOption& option);

// Every option and layout value to its default; options marked kept keep their values.
void reset_layout();

// Layouts written before version 8 use "%" where later ones use the byte 254.
void translate_pre_v8_text(std::string& text);

// Every option and layout value back to its start value, kept ones too (SELECT_PATTERN stays
// the index definition's), and every mapping item emptied: the state a run starts in.
void reset_layout_options();

}  // namespace veldor
