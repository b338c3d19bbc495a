/*
 * Builds the table that describes the layout options and puts the options back to their defaults
 * from it. build_rows fills the table through small helpers: text, number, table and number_list
 * tie a row to its storage, while a Place says which menu edits it and within which limits.
 * layout_options builds the table on the first call and hands out a read-only view, which the
 * lookup and both resets walk. Rows hold pointers to the global options, not their values, so a
 * reset writes straight into those globals. The few values without a row are reset by
 * reset_layout_values, which both resets call last.
 */
#include "options/layout_options.h"

#include <algorithm>
#include <limits>
#include <type_traits>
#include <utility>
#include <vector>

namespace veldor {
namespace {

// Short names that keep the rows in build_rows readable; a row's menu is one of these or
// files_only.
constexpr LayoutMenu M1 = LayoutMenu::menu_1;
constexpr LayoutMenu M2 = LayoutMenu::menu_2;
constexpr LayoutMenu M3 = LayoutMenu::menu_3;
constexpr LayoutMenu VP = LayoutMenu::volume_page;

// Where and how a menu edits a row.
struct Place {
    // The defaults describe a row that no menu edits: no key, no way of editing and the limits 0
    // to 0.
    LayoutMenu menu = LayoutMenu::files_only;
    char key = 0;
    MenuEdit edit = MenuEdit::none;
    // For numbers these are the allowed values, for texts and tables the allowed bytes. They stay
    // 0 to 0 when current_limits is set, so read them through menu_limits unless the row is known
    // to have fixed limits.
    NumberRange limits;
    // A function rather than a pair of numbers because the table is built only once: limits worked
    // out at that moment would not follow later changes to the margins.
    NumberRange (*current_limits)() = nullptr;
};

// The limits are still recorded although no menu uses the row: 0 to 254 bytes for LAY_DESC, 0 to 1
// for TWO_COLUMN.
Place files_only(NumberRange limits) { return {LayoutMenu::files_only, 0, MenuEdit::none, limits}; }
Place yes_no(LayoutMenu menu, char key) { return {menu, key, MenuEdit::yes_no, {0, 1}}; }
Place within(LayoutMenu menu, char key, std::int32_t minimum, std::int32_t maximum)
{
    return {menu, key, MenuEdit::number, {minimum, maximum}};
}
// Differs from within only in the kind of edit; the limits mean the same, both ends included.
Place choice(LayoutMenu menu, char key, std::int32_t minimum, std::int32_t maximum)
{
    return {menu, key, MenuEdit::choice, {minimum, maximum}};
}
// For numbers whose range depends on other options. The function must need no arguments and read
// the globals itself, as it is called anew each time menu_limits is asked.
Place following(LayoutMenu menu, char key, NumberRange (*limits)())
{
    return {menu, key, MenuEdit::number, {}, limits};
}
// The byte count excludes the terminator, so it must be at most the row's room less 1. It may be
// smaller: RUNSEP has room 10, which holds 9 bytes, but its menu accepts 8.
Place field(LayoutMenu menu, char key, std::int32_t bytes)
{
    return {menu, key, MenuEdit::field, {0, bytes}};
}
Place codes(LayoutMenu menu, char key, std::int32_t bytes)
{
    return {menu, key, MenuEdit::codes, {0, bytes}};
}
// The byte limit is for one row or item of the table, not for the table as a whole.
Place rows_of_bytes(LayoutMenu menu, char key, std::int32_t bytes)
{
    return {menu, key, MenuEdit::rows, {0, bytes}};
}

// Copies the menu part of a row from a Place and returns the changed copy. A member added to Place
// has to be copied here too, or it never reaches the table.
LayoutOption placed(LayoutOption row, const Place& place)
{
    row.menu = place.menu;
    row.menu_key = place.key;
    row.edit = place.edit;
    row.limits = place.limits;
    row.current_limits = place.current_limits;
    return row;
}

// Makes a row for a single text. The default and the comment are kept as views, not copies, so
// they must outlive the table; string literals do.
LayoutOption text(const char* mnemonic, std::int32_t type, std::string* variable,
                  std::string_view default_text, std::string_view comment, const Place& place)
{
    LayoutOption row;
    row.mnemonic = mnemonic;
    row.type = type;
    row.storage = variable;
    // A positive type code is also the room in bytes, terminator included: type 10 holds up to 9
    // bytes. with_room replaces the room afterwards where the two must differ.
    row.room = static_cast<std::size_t>(type);
    row.default_text = default_text;
    row.comment = comment;
    return placed(row, place);
}

// Makes a row for one 16-bit number. FILLER is a single byte and cannot use this helper, so
// build_rows sets up its row by hand.
LayoutOption number(const char* mnemonic, std::int16_t* variable, std::int16_t default_number,
                    std::string_view comment, const Place& place)
{
    LayoutOption row;
    row.mnemonic = mnemonic;
    row.type = LAYOUT_NUMBER;
    row.storage = variable;
    row.room = sizeof(std::int16_t);
    row.default_number = default_number;
    row.comment = comment;
    return placed(row, place);
}

// Makes a row for a table of texts that share one room and one default. The span refers to the
// global array itself, so a reset through it changes the option.
LayoutOption table(const char* mnemonic, std::span<std::string> rows, std::size_t room,
                   std::string_view default_text, std::string_view comment, const Place& place)
{
    LayoutOption row;
    row.mnemonic = mnemonic;
    row.type = LAYOUT_TEXT_TABLE;
    row.storage = rows;
    row.room = room;
    // Taken from the array, so the row count follows the declaration: 18 for SPLIT_TABLE, 40 for
    // IND_TABLE.
    row.rows = rows.size();
    row.default_text = default_text;
    row.comment = comment;
    return placed(row, place);
}

// Makes a row for a list of 16-bit numbers. The default and the limits apply to each item, not to
// the list.
LayoutOption number_list(const char* mnemonic, SplitNumbers& items, std::int16_t default_number,
                         std::string_view comment, const Place& place)
{
    LayoutOption row;
    row.mnemonic = mnemonic;
    row.type = LAYOUT_NUMBER_LIST;
    row.storage = std::span<std::int16_t>(items);
    row.room = sizeof(std::int16_t);
    row.rows = items.size();
    row.default_number = default_number;
    row.comment = comment;
    return placed(row, place);
}

// Changes the room but leaves the type code alone. NEW_LETTER_PUNCT needs this: its type stays 80
// while its room becomes 256, which leaves space for the 254 bytes its menu accepts.
LayoutOption with_room(LayoutOption row, std::size_t room)
{
    row.room = room;
    return row;
}

// Takes and returns the row by value, like with_room and kept, so these helpers can be wrapped
// around any row inside the list in build_rows.
LayoutOption with_reset(LayoutOption row, ResetRule rule)
{
    row.reset = rule;
    return row;
}

// Marks a row that reset_layout passes over. reset_layout_options still sets it to its default.
LayoutOption kept(LayoutOption row) { return with_reset(std::move(row), ResetRule::kept); }

// The margins' limits follow one another.
NumberRange top_margin_limits() { return {0, PAGE_LENGTH - BOTTOM_MARGIN}; }
// The bottom margin cannot go below the page number gap, because the page number is placed within
// that margin. With PAGE_LENGTH 66, TOP_MARGIN 6 and PN_GAP 2 the range is 2 to 60.
NumberRange bottom_margin_limits() { return {PN_GAP, PAGE_LENGTH - TOP_MARGIN}; }
// This and the right margin's limits keep at least 15 character widths between the two margins.
// With RIGHT_MARGIN 75 the left margin may be 0 to 60.
NumberRange left_margin_limits() { return {0, RIGHT_MARGIN - 15}; }
// The upper end is the largest value a 16-bit option can hold. With LEFT_MARGIN 10 the range
// starts at 25.
NumberRange right_margin_limits() { return {LEFT_MARGIN + 15, 32767}; }
// The counterpart of the lower end in bottom_margin_limits. With the default BOTTOM_MARGIN of 0
// only 0 is allowed, so the bottom margin has to be raised before the gap can be.
NumberRange page_number_gap_limits() { return {0, BOTTOM_MARGIN}; }
// With the defaults both ends are 75, so RMPNMAX must be raised before the menu lets RMPN grow.
NumberRange page_margin_limits() { return {RIGHT_MARGIN, RMPNMAX}; }
// The lower end is the current RMPN, so the menu cannot pull the maximum below the value it
// bounds.
NumberRange page_margin_maximum_limits() { return {RMPN, 5000}; }

// Builds the rows in the order callers rely on, since find_layout_option returns positions in it.
// Nothing is read from the options here; only their addresses and array sizes are taken.
std::vector<LayoutOption> build_rows()
{
    // Typed as a number like the 16-bit options, but stored in one byte. Code that writes numbers
    // must therefore go by the kind of storage or the room, not by the type code alone.
    LayoutOption filler;
    filler.mnemonic = "FILLER";
    filler.type = LAYOUT_NUMBER;
    filler.storage = &FILLER;
    filler.room = 1;
    filler.default_number = ' ';
    filler.comment = "character value to fill right justification";
    filler = placed(filler, {M2, 'A', MenuEdit::character, {0, 255}});

    // The row count is the number of tables, 10; the 1000 items in each come from CUSTOM_ITEMS and
    // are not in the row. custom_counts is a separate global that cannot be reached through this
    // row's storage, which is why its reset has a rule of its own.
    LayoutOption custom;
    custom.mnemonic = "CUSTOM";
    custom.type = LAYOUT_CUSTOM;
    custom.storage = &CUSTOM;
    custom.room = CUSTOM_ITEM_ROOM;
    custom.rows = CUSTOM_TABLES;
    custom.reset = ResetRule::emptied;
    custom.comment = "Custom volume number translations";
    custom = placed(custom, rows_of_bytes(VP, 'L', CUSTOM_ITEM_ROOM - 1));

    // Built like the CUSTOM row, but each mapping carries its own count, so a reset can put the
    // entries out of use by clearing that count alone.
    LayoutOption mapping;
    mapping.mnemonic = "MAPPING";
    mapping.type = LAYOUT_MAPPING;
    mapping.storage = &MAPPING;
    mapping.room = MAPPING_TEXT_ROOM;
    mapping.rows = MAPPING_TABLES;
    mapping.reset = ResetRule::counts_cleared;
    mapping.comment = "User defined volume mappings";
    mapping = placed(mapping, rows_of_bytes(VP, 'O', MAPPING_TEXT_ROOM - 1));

    // Insert, remove or move a row only together with the file order and LAYOUT_OPTION_COUNT. A
    // menu and key do not name one row: HEAD_PUNCT and INS_HEAD_PUNCT share K in menu 1, PGNO_SORT
    // and REVERSE_ORDER share P there, and LETTER_LINEFEED and INSERT_LETTER_LINEFEED share R in
    // menu 3. Each default must equal the initial value of its global in the header.
    return {
        text("LAY_DESC", 255, &LAY_DESC, "Default", "Description of contents of QSU file",
             files_only({0, 254})),
        text("DEVICE", 256, &DEVICE, "LPT1", "Output device name for printing",
             files_only({0, 255})),
        text("RUNSEP", 10, &RUNSEP, "; ", "Separator for run-on subheadings", field(M1, 'N', 8)),
        text("CONTINUED_TEXT", 100, &CONTINUED_TEXT, " (continued)",
             "Text when a subheading is continued on a new page", field(M1, '9', 78)),
        with_room(text("NEW_LETTER_PUNCT", 80, &NEW_LETTER_PUNCT, "",
                       "Punctuation before a header letter", codes(M2, 'B', 254)),
                  NEW_LETTER_PUNCT_ROOM),
        text("CANCEL_NEW_LETTER", 256, &CANCEL_NEW_LETTER, "", "Punctuation after a header letter",
             codes(M2, 'C', 254)),
        text("END_TEXT", 256, &END_TEXT, "", "Text on end of entry", codes(M2, 'L', 255)),
        text("END_PUNCT", 80, &END_PUNCT, " ", "Text between end of entry and pages",
             field(M2, 'V', 78)),
        text("VOLUME_SEPARATOR", 10, &VOLUME_SEPARATOR, ".",
             "Separator between volume number and pages", field(M2, 'E', 9)),
        text("PAGE_SEPARATOR", 10, &PAGE_SEPARATOR, ", ", "Separator between page numbers",
             field(M2, 'G', 9)),
        text("PAGE_CONCATENATOR", 10, &PAGE_CONCATENATOR, "\xC4", "Concatenator for page runs",
             field(M2, 'H', 9)),
        number("PAGE_LENGTH", &PAGE_LENGTH, 66, "Number of lines per page",
               within(M1, 'C', 20, 600)),
        number("TOP_MARGIN", &TOP_MARGIN, 0, "Number of blank lines for top margin",
               following(M1, 'D', top_margin_limits)),
        number("BOTTOM_MARGIN", &BOTTOM_MARGIN, 0, "Number of blank lines for bottom margin",
               following(M1, 'E', bottom_margin_limits)),
        number("LEFT_MARGIN", &LEFT_MARGIN, 0, "Number of spaces for left margin",
               following(M1, 'F', left_margin_limits)),
        number("RIGHT_MARGIN", &RIGHT_MARGIN, 75, "Number of character widths to right margin",
               following(M1, 'G', right_margin_limits)),
        number("NO_HEAD", &NO_HEAD, 20, "Maximum number of headings", within(M1, 'H', 1, 20)),
        number("HEAD_INDENT", &HEAD_INDENT, 3, "Spaces of indentation per heading level",
               within(M1, 'I', 0, 10)),
        number("PAGE_GAP", &PAGE_GAP, 1, "Spaces between entry and page numbers",
               within(M1, 'S', 0, 10)),
        number("HEAD_LETTER", &HEAD_LETTER, 0, "1 if header letter required", yes_no(M1, 'Z')),
        number("RUNON", &RUNON, 0, "1 if run-on subheadings", yes_no(M1, 'M')),
        number("ROMAN", &ROMAN, 0, "1 if index page number are roman numerals", yes_no(M1, 'V')),
        number("NON_REPEATED", &NON_REPEATED, 0, "Level for forced subheading indentation",
               within(M1, 'J', 0, 20)),
        number("LINE_GAP", &LINE_GAP, 1, "Blank lines when a new letter starts",
               within(M1, 'Y', 0, 10)),
        number("WRAP_INDENT", &WRAP_INDENT, 1, "Indentation of wrap around lines",
               within(M1, '1', 0, 9)),
        number("LINE_SPACE", &LINE_SPACE, 1, "Line spacing", within(M1, 'R', 1, 9)),
        number("PAGE_NUMBER", &PAGE_NUMBER, 0, "1 if page number needed", yes_no(M1, 'U')),
        number("FIRST_PAGE_NUMBER", &FIRST_PAGE_NUMBER, 1, "First page number of index",
               within(M1, 'W', 1, 32767)),
        number("PN_GAP", &PN_GAP, 0, "Gap between index page number and bottom of page",
               following(M1, 'X', page_number_gap_limits)),
        number("WS_PAGE", &WS_PAGE, 3, "Page break handling for wp file", choice(M1, '5', 1, 3)),
        number("MIN_SORT_LEVEL", &MIN_SORT_LEVEL, 1, "Heading level for page number sort",
               within(M1, 'Q', 0, 20)),
        number("FORM_FEED", &FORM_FEED, 0, "1 if form feeds required", yes_no(M1, '7')),
        number("RIGHT_JUSTIFY_PAGES", &RIGHT_JUSTIFY_PAGES, 0, "1 to right justify page numbers",
               yes_no(M1, 'T')),
        number("PGNO_SORT", &PGNO_SORT, 0, "1 for subheadings in page order",
               choice(M1, 'P', 0, 2)),
        number("TWO_COLUMN", &TWO_COLUMN, 0, "1 for two colums printing", files_only({0, 1})),
        number("HEAD_RUN_ON", &HEAD_RUN_ON, 0, "1 to run on from main haeding", yes_no(M1, 'O')),
        number("PAPER_PAUSE", &PAPER_PAUSE, 0, "1 to pause paper between pages", yes_no(M1, '6')),
        number("CONTINUED_FLAG", &CONTINUED_FLAG, 0, "1 to print continued statements",
               yes_no(M1, '8')),
        number("RUNON_LEVEL", &RUNON_LEVEL, 0, "level of subheadings from which to run on",
               within(M2, 'D', 0, 9)),
        filler,
        number("IND_CODE", &IND_CODE, 0, "if 1 use code table for indents", yes_no(M2, 'M')),
        number("BL_BEFORE_HEADING", &BL_BEFORE_HEADING, 0,
               "if 1 insert blank line before main headings", yes_no(M2, 'K')),
        number("NO_SPLITS", &NO_SPLITS, 0, "Number of splits to be made from volume",
               within(VP, 'G', 0, 9)),
        number("SUPRESS_VOLUME", &SUPRESS_VOLUME, 0, "if 1 suppress volume number",
               yes_no(VP, 'A')),
        text("LNFD", 20, &LNFD, "\r\n", "line feed characters for printer", codes(M2, 'O', 19)),
        text("LM_TEXT", 256, &LM_TEXT, "", "text to fill left margin", codes(M2, 'Q', 255)),
        text("TBV", 256, &TBV, "", "Text before volume", codes(VP, 'B', 254)),
        text("TAV", 256, &TAV, "", "Text after volume", codes(VP, 'C', 254)),
        text("TBP", 256, &TBP, "", "Text before page", codes(VP, 'E', 254)),
        text("TAP", 256, &TAP, "", "Text after page", codes(VP, 'F', 254)),
        number("VOL_ROMAN", &VOL_ROMAN, 9, "Type of volume number translation",
               choice(VP, 'D', 0, 30)),
        text("DATE_STYLE", 12, &DATE_STYLE, "0987654321", "Translation sequence for split vols",
             {VP, 'H', MenuEdit::sequence, {0, 10}}),
        number("FIRST_SUB_RUN", &FIRST_SUB_RUN, 0, "1 if first subheading to run on",
               yes_no(M2, 'R')),
        number("RMPN", &RMPN, 75, "Right justified page margin",
               following(M2, 'S', page_margin_limits)),
        number("FRPN", &FRPN, 1, "1 if flush page nos to R margin", yes_no(M2, 'T')),
        number("RMPNMAX", &RMPNMAX, 75, "maximum R margin for R justified pages",
               following(M2, 'U', page_margin_maximum_limits)),
        number("HARD_HYPHEN", &HARD_HYPHEN, 0, "If 1 lines are not split on hyphens",
               yes_no(M2, 'I')),
        text("TEXT_ENTRY_SEE", 20, &TEXT_ENTRY_SEE, "", "Text between entry and see also",
             field(M2, 'W', 19)),
        text("BEGIN_TEXT", 256, &BEGIN_TEXT, "", "Text at start iof each entry",
             codes(M2, '1', 255)),
        text("END_OF_PRINT", 256, &END_OF_PRINT, "", "Text when printing is finished",
             codes(M2, '3', 255)),
        text("END_OF_SEE_ALSO", 10, &END_OF_SEE_ALSO, "",
             "Text on end of string of see also references", codes(M3, 'A', 9)),
        text("SEE_ALSO_TO_RUN_ON", 10, &SEE_ALSO_TO_RUN_ON, ": ",
             "Text after see alsos when run on follows", codes(M3, 'E', 9)),
        number("SEE_P_SUB", &SEE_P_SUB, 0, "1 if see also + page refs is a subheading",
               yes_no(M2, 'X')),
        number("REP_VOL_NUM", &REP_VOL_NUM, 0, "True if you want repeated volume numbers",
               yes_no(M2, 'F')),
        text("LINE_BREAK", 10, &LINE_BREAK, " -,", "List of line break characters",
             field(M2, 'Z', 9)),
        number("REVERSE_ORDER", &REVERSE_ORDER, 0, "1 to reverse page number sort",
               yes_no(M1, 'P')),
        text("NEW_PAGE", 256, &NEW_PAGE, "\f", "String for new page (form feed)",
             codes(M2, '2', 255)),
        number("CASE_SENSITIVE", &CASE_SENSITIVE, 0, "1 to respect case for subheadings",
               yes_no(M2, '4')),
        number("SWAP_QUOTES", &SWAP_QUOTES, 0, "1 to swap quotes and commas", yes_no(M2, '5')),
        number("SWAP_APOSTROPHE", &SWAP_APOSTROPHE, 0, "1 to swap apostrophes and commas",
               yes_no(M2, '6')),
        number("SWAP_CARAT", &SWAP_CARAT, 0, "1 to swap carats and commas", yes_no(M2, '7')),
        number("SWAP_BACKSLASH", &SWAP_BACKSLASH, 0, "1 to swap backslahes and commas",
               yes_no(M2, '8')),
        text("END_OF_VOLUMES", 10, &END_OF_VOLUMES, "",
             "Text on page numbers for vol number change", codes(VP, 'N', 9)),
        text("WPLNFD", 20, &WPLNFD, "\r\n", "Line feed characters for WP file",
             codes(M2, 'P', 19)),
        number("MERGE_PAGE_NUMBERS", &MERGE_PAGE_NUMBERS, 1, "1 to merge page numbers",
               yes_no(M3, 'D')),
        with_reset(table("IND_TABLE", IND_TABLE, LEVEL_TABLE_ROOM, "", "Table of indentations",
                         rows_of_bytes(M2, 'N', 78)),
                   ResetRule::indentation),
        table("SPLIT_TABLE", SPLIT_TABLE, LEVEL_TABLE_ROOM, "",
              "Text before and after each part of a split volume number",
              rows_of_bytes(VP, 'I', 78)),
        table("END_TABLE", END_TABLE, LEVEL_TABLE_ROOM, "",
              "Table of text for ends of lines at different heading levels",
              rows_of_bytes(M2, 'Y', 78)),
        table("HEAD_PUNCT", HEAD_PUNCT, PUNCT_TABLE_ROOM, "",
              "Table of punctuation for each heading level", rows_of_bytes(M1, 'K', 9)),
        custom,
        mapping,
        kept(number("PRINT_GROUP", &PRINT_GROUP, 0, "1 to print a group listing",
                    yes_no(M3, 'B'))),
        with_reset(text("SELECT_PATTERN", 80, &SELECT_PATTERN, "",
                        "regular expression select pattern for group", field(M3, 'C', 78)),
                   ResetRule::handed_over),
        number_list("SPLIT_SIZE", SPLIT_SIZE, 0, "Sizes of volume splits", within(VP, 'J', 1, 10)),
        number_list("TRAN_SPLIT", TRAN_SPLIT, 9, "Translation of split volumes",
                    choice(VP, 'K', 0, 30)),
        text("SFIRST_LETTER", 80, &SFIRST_LETTER, "A", "First entry to print from",
             {M1, 'A', MenuEdit::print_range, {0, 78}}),
        text("SLAST_LETTER", 80, &SLAST_LETTER, "Z", "Last entry to print",
             {M1, 'B', MenuEdit::print_range, {0, 78}}),
        table("INS_HEAD_PUNCT", INS_HEAD_PUNCT, PUNCT_TABLE_ROOM, ", ",
              "Table of punctuation each heading level inserted on same line",
              rows_of_bytes(M1, 'K', 9)),
        number("HTML_CODES", &HTML_CODES, 0, "1 to Insert HTML Codes in WP FIle", yes_no(M3, 'I')),
        number("DATABASE_STYLE", &DATABASE_STYLE, 0, "1 to create a database style file",
               yes_no(M3, 'J')),
        number("OMIT_FIRST_HEADING", &OMIT_FIRST_HEADING, 0, "1 omits 1st database style heading",
               yes_no(M3, 'K')),
        number("TRANSLATE_PRE_V8", &TRANSLATE_PRE_V8, 0, "1 translates % to 254 from layout file",
               yes_no(M3, 'L')),
        number("FILL_OUT_FIELDS", &FILL_OUT_FIELDS, 0,
               "1 fills out to a fixed number of fields before page ref", yes_no(M3, 'M')),
        number("NUMBER_OF_FIELDS", &NUMBER_OF_FIELDS, 0, "sets the number of fields for above",
               within(M3, 'N', 0, 20)),
        text("LOCATOR_END_PUNCT", 256, &LOCATOR_END_PUNCT, "",
             "Text on the end of the string of pages", codes(M3, 'O', 255)),
        text("TITLE_LINEFEED", 80, &TITLE_LINEFEED, "", "Linefeed codes after title",
             codes(M3, 'P', 78)),
        text("HEADING_LINEFEED", 80, &HEADING_LINEFEED, "", "Linefeed codes after heading",
             codes(M3, 'Q', 78)),
        text("LETTER_LINEFEED", 80, &LETTER_LINEFEED, "", "Linefeed codes after letter",
             codes(M3, 'R', 78)),
        text("XREF_END_PUNCT", 256, &XREF_END_PUNCT, "", "Text on the end of the string of xrefs",
             codes(M3, 'S', 255)),
        number("AUTOMATIC_UNICODE", &AUTOMATIC_UNICODE, 1,
               "determiknes whether Unicode definitions will be used in rtf", yes_no(M3, 'T')),
        text("UNICODE_BEFORE_TEXT", 80, &UNICODE_BEFORE_TEXT, "{\\f2 \\u",
             "Text in a rtf before a unicode character", codes(M3, 'U', 78)),
        text("UNICODE_AFTER_TEXT", 80, &UNICODE_AFTER_TEXT, "\\'20}",
             "Text in a rtf after a unicode character", codes(M3, 'V', 78)),
        kept(number("UNICODE_HEX", &UNICODE_HEX, 0,
                    "set to 0 for unicode character to be decimal and 1 for hex",
                    choice(M3, 'W', 0, 1))),
        number("AUTO_BOLD_VOLUME", &AUTO_BOLD_VOLUME, 1,
               "1 to embolden vol seperator when page and vol are bold", yes_no(M1, '3')),
        number("AUTO_ITALIC_VOLUME", &AUTO_ITALIC_VOLUME, 1,
               "1 to italicize vol seperator when page and vol are bold", yes_no(M1, '4')),
        text("TEXT_AFTER_SEE_ALSO", 80, &TEXT_AFTER_SEE_ALSO, "",
             "Text in a rtf before a see also ", codes(M3, 'X', 78)),
        kept(number("REPLACE_TILDES", &REPLACE_TILDES, 0,
                    "Repalces tildes and leaves the text between them", yes_no(M3, 'Y'))),
        kept(text("TEXT_FOR_OPENING_TILDE", 80, &TEXT_FOR_OPENING_TILDE, "",
                  "Text to replace an opening tilde ", codes(M3, 'Z', 78))),
        kept(text("TEXT_FOR_CLOSING_TILDE", 80, &TEXT_FOR_CLOSING_TILDE, "",
                  "Text to replace an opening tilde ", codes(M3, '1', 78))),
        kept(number("REPLACE_CURLY_BRACKETS", &REPLACE_CURLY_BRACKETS, 0,
                    "Repalces curly brackets on output", yes_no(M3, '2'))),
        kept(text("TEXT_FOR_OPENING_CURLY", 80, &TEXT_FOR_OPENING_CURLY, "",
                  "Text to replace an opening curly bracket ", codes(M3, '3', 78))),
        kept(text("TEXT_FOR_CLOSING_CURLY", 80, &TEXT_FOR_CLOSING_CURLY, "",
                  "Text to replace a closing curly bracket ", codes(M3, '4', 78))),
        kept(text("TEXT_BEFORE_SEE_ALSO", 80, &TEXT_BEFORE_SEE_ALSO, "",
                  "Text before see also text for cross reference", files_only({0, 79}))),
        kept(text("TEXT_AFTER_SEE", 80, &TEXT_AFTER_SEE, "", "text to insert after see reference",
                  files_only({0, 79}))),
        number("INSERT_LETTER_LINEFEED", &INSERT_LETTER_LINEFEED, 0,
               "forces letter_linefeed to be inserted even if no header letter", yes_no(M3, 'R')),
        kept(number("UNICODE_PRECEDENCE", &UNICODE_PRECEDENCE, 1,
                    "IF 1 unicode characterS defined in unicode.ini take precendence",
                    yes_no(M3, '5'))),
        table("ENTRY_PAGE_TABLE", ENTRY_PAGE_TABLE, LEVEL_TABLE_ROOM, "",
              "Text between entry and pages", rows_of_bytes(M3, '7', 78)),
        kept(number("USE_ENTRY_PAGE_TABLE", &USE_ENTRY_PAGE_TABLE, 0,
                    "use table of text between entry and pages", yes_no(M3, '6'))),
        text("BETWEEN_HEADER_LETTERS_TEXT", 256, &BETWEEN_HEADER_LETTERS_TEXT, "",
             "Text between duplicate header letters ", codes(M3, '8', 255)),
    };
}

// Writes one row's default into its global. It does not spare kept rows: the caller decides that,
// which is how reset_layout and reset_layout_options differ.
void apply_default(const LayoutOption& row)
{
    switch (row.reset) {
    // The rows of this table differ from each other, so a single default text cannot describe
    // them. The table is assigned by name, so this rule fits only the IND_TABLE row.
    case ResetRule::indentation:
        IND_TABLE = default_indentation_table();
        return;
    case ResetRule::emptied:
        // Clears the item texts and then the separate counts; both must go together, or a count
        // would still cover items that are now empty.
        for (CustomTable& items : CUSTOM)
            items.fill({});
        custom_counts.fill(0);
        return;
    case ResetRule::counts_cleared:
        // Clearing the count is enough, as only items below it are in use. reset_layout_options
        // wipes the numbers and texts afterwards.
        for (VolumeMapping& mapping : MAPPING)
            mapping.count = 0;
        return;
    // Leaves the value alone in both resets, as the pattern belongs to the index definition.
    case ResetRule::handed_over:
        return;
    case ResetRule::to_default:
    // Handled like to_default, since a kept row only gets this far when its start value is wanted
    // back.
    case ResetRule::kept:
        break;
    }
    // Picks the write by the kind of storage. The target is a copy of a pointer or span, so
    // writing through it reaches the option itself. CUSTOM and MAPPING match no branch, but their
    // rules have already returned above. A new kind of storage would compile without a branch and
    // be silently left unset, so add one here.
    std::visit(
        [&row](auto target) {
            using Target = decltype(target);
            if constexpr (std::is_same_v<Target, std::string*>)
                *target = row.default_text;
            else if constexpr (std::is_same_v<Target, std::int16_t*>)
                *target = row.default_number;
            else if constexpr (std::is_same_v<Target, std::uint8_t*>)
                *target = static_cast<std::uint8_t>(row.default_number);
            else if constexpr (std::is_same_v<Target, std::span<std::string>>)
                std::fill(target.begin(), target.end(), std::string(row.default_text));
            else if constexpr (std::is_same_v<Target, std::span<std::int16_t>>)
                std::fill(target.begin(), target.end(), row.default_number);
        },
        row.storage);
}

// Resets the values that no row describes, so a value added to that group must be added here as
// well. These must match the initial values in the header, and the letters A and Z must match the
// defaults of SFIRST_LETTER and SLAST_LETTER.
void reset_layout_values()
{
    first_print_letter = 'A';
    last_print_letter = 'Z';
    saved_page_gap = 1;
    page_refs_before_last_subheading = 0;
    space_text = " ";
}

}  // namespace

// Builds both halves of the table in one pass, the heading row and its wrap row 20 places further
// on. It uses constants only, so it can also run while IND_TABLE is being initialised at program
// start.
LevelTable default_indentation_table()
{
    LevelTable rows;
    for (std::size_t level = 0; level < HEADING_LEVELS; ++level) {
        // For level 2 the heading row is index 2 and the wrap row index 22.
        std::string& wrap = rows[HEADING_LEVELS + level];
        wrap = " ";
        // Level 0 adds nothing, leaving row 0 empty and row 20 a single blank. Level 2 gives 6
        // bytes in row 2 and 1 + 6 = 7 in row 22, so wrapped text starts one place further in.
        // Level 19 gives 57 and 58 bytes, within the 79 that fit.
        for (std::size_t step = 0; step < level; ++step) {
            rows[level] += " - ";
            wrap += "   ";
        }
    }
    return rows;
}

std::span<const LayoutOption> layout_options()
{
    // Built on the first call and kept until the program ends, so the returned span and pointers
    // to its rows stay valid. The language makes this first initialisation happen once even if
    // threads call at the same time.
    static const std::vector<LayoutOption> rows = build_rows();
    return rows;
}

// Searches from the top and compares whole names: "FILLER" gives 39, while "filler" or "FILL"
// gives -1. Check for -1 before using the result as an index.
int find_layout_option(std::string_view mnemonic)
{
    const auto rows = layout_options();
    for (std::size_t i = 0; i < rows.size(); ++i) {
        if (mnemonic == rows[i].mnemonic)
            return static_cast<int>(i);
    }
    return -1;
}

NumberRange menu_limits(const LayoutOption& option)
{
    // The function, if there is one, takes precedence, because the fixed limits of such a row are
    // just 0 to 0. The answer can change as soon as another margin does, so do not store it.
    return option.current_limits ? option.current_limits() : option.limits;
}

// Tells options apart by the address of their storage, not by name or row number, so moving rows
// does not affect it.
NumberRange file_number_limits(const LayoutOption& option)
{
    constexpr NumberRange any_number{std::numeric_limits<std::int16_t>::min(),
                                     std::numeric_limits<std::int16_t>::max()};
    // Of the two number lists only TRAN_SPLIT is held to its menu's 0 to 30. SPLIT_SIZE may take
    // any 16-bit value from a file, although its menu allows 1 to 10 for each item.
    if (const auto* items = std::get_if<std::span<std::int16_t>>(&option.storage))
        return items->data() == TRAN_SPLIT.data() ? option.limits : any_number;
    const auto* number = std::get_if<std::int16_t*>(&option.storage);
    // Rows not stored as a 16-bit number end here, among them the texts, the tables and FILLER
    // with its single byte.
    if (!number)
        return any_number;
    // Only the lower end is held; a file may go beyond the menu's upper limit of 9.
    if (*number == &LINE_SPACE)
        return {1, any_number.maximum};
    // These rows use their fixed limits, for example 1 to 20 for NO_HEAD and 0 to 30 for
    // VOL_ROMAN. An option added here must have fixed limits too: one made with following would
    // yield 0 to 0.
    for (const std::int16_t* picks_row :
         {&NO_HEAD, &RUNON_LEVEL, &NO_SPLITS, &VOL_ROMAN, &NUMBER_OF_FIELDS})
        if (*number == picks_row)
            return option.limits;
    return any_number;
}

void reset_layout()
{
    for (const LayoutOption& row : layout_options()) {
        // Kept rows have to be filtered out here because apply_default would overwrite them.
        // SELECT_PATTERN passes this test but is left alone by its own rule.
        if (row.reset != ResetRule::kept)
            apply_default(row);
    }
    reset_layout_values();
}

// Replaces one byte by one byte, so the length and the room limit are unaffected: "50%" becomes 5,
// 0 and the byte 254. Every percent sign is changed, with no way to escape one, so use it only on
// text from the older layouts.
void translate_pre_v8_text(std::string& text)
{
    std::replace(text.begin(), text.end(), '%', '\xFE');
}

void reset_layout_options()
{
    // No test for kept rows, unlike reset_layout, so options such as UNICODE_PRECEDENCE return to
    // their default, here 1.
    for (const LayoutOption& row : layout_options())
        apply_default(row);
    // The MAPPING row's rule has only set the counts to 0, so the old numbers and texts are still
    // there and are wiped here, all 1000 entries in each of the 10 mappings.
    for (VolumeMapping& mapping : MAPPING) {
        mapping.numbers.fill(0);
        mapping.texts.fill({});
    }
    reset_layout_values();
}

}  // namespace veldor
