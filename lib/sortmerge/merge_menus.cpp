/*
 * Runs the menus of the merge subprogram: a top menu that either starts the merge or opens two
 * screens of options kept in shared settings. Each option screen is a table of rows; a loop draws
 * it, waits for a key and passes the key to a common handler, which runs a row's action or loads
 * or saves a merge definition. The whole screen is drawn again on each pass, so actions may clear
 * it and new values show at once. A row's place in its table picks its letter, so the order of
 * rows matters.
 */
#include "sortmerge/merge_menus.h"

#include "console/error_display.h"
#include "console/file_dialogs.h"
#include "console/formatted_output.h"
#include "console/help_pages.h"
#include "console/keyboard_macros.h"
#include "console/key_codes.h"
#include "console/message_box.h"
#include "console/option_dialogs.h"
#include "console/option_keys.h"
#include "console/option_menu.h"
#include "console/prompt.h"
#include "console/report_lines.h"
#include "console/screen.h"
#include "console/yes_no.h"
#include "indexdata/case_tables.h"
#include "indexdata/colours.h"
#include "indexdata/index_definition.h"
#include "indexdata/message_codes.h"
#include "indexdata/word_list_screens.h"
#include "sortmerge/merge_definition.h"
#include "sortmerge/collation_tables.h"
#include "sortmerge/merge_driver.h"
#include "sortmerge/merge_settings.h"
#include "sortmerge/sort_menus.h"
#include "sortmerge/sort_settings.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <limits>

namespace veldor {

using namespace std::string_view_literals;

// Each item ends in a NUL and the sv suffix keeps the embedded NULs in the length, which a plain C
// string conversion would cut at the first one. A setting holds the item's position, so reordering
// a list changes the meaning of values already set: here 0 is None, 1 Full and 2 Tag only.
const std::string_view xref_tagging_items = "\rNone\0\rFull\0\rTag only\0"sv;
const std::string_view xref_check_items = "\rNone\0\rPresent\0\rMatched\0"sv;
// Shared by the annotated, roman, bold and underlined settings, so a change here alters all four:
// 0 is Float before, 1 To start, 2 To end and 3 Float after.
const std::string_view position_items = "Float \rbefore\0To \rstart\0To \rend\0Float \rafter\0"sv;
// Position 0 has to stay None, because the clash tests between page and volume renumbering take
// any value other than 0 as renumbering switched on.
const std::string_view renumbering_items =
    "\rNone\0\rArabic only\0\rRoman only\0Arabic\r+Roman\0"sv;
const std::string_view see_also_placement_items = "\rSeparate\0To \rbeginning\0To \rend\0"sv;
// An item that began with a digit from 0 to 7 would be swallowed by the \0 before it, which would
// be read as a longer octal escape; the last item avoids this by starting with a word.
const std::string_view squash_type_items =
    "\rMaximum\0\rOxford Guide to Style\0\rChicago Manual\0\rUnsquash\0Mo\rdified Chicago\0"
    "\rPenguin\0Chicago 15th \rEdition 2003\0"sv;
// Position 2 is the removing choice and position 0 means no change; the action for this setting
// tests both numbers directly, so they must move together with the list.
const std::string_view volume_insertion_items =
    "\rNo\0\rYes\0\rRemove!!\0Insert before annotations\0"sv;

namespace {

// The two limits leave an entry box open-ended. The lower one is used for the "change by" amounts,
// which may be negative; page and volume numbers start from 0 or 1 instead.
constexpr std::int64_t i64min = std::numeric_limits<std::int64_t>::min();
constexpr std::int64_t i64max = std::numeric_limits<std::int64_t>::max();
constexpr std::string_view MERGE_HELP = "merge_options.htm";
// The box in which the see and see-also texts are edited, across the screen.
constexpr int XREF_TEXT_BOX_WIDTH = 76;
// The column and the width go together: a box starting at column 4 and 76 wide takes up columns 4
// to 79.
constexpr int XREF_TEXT_BOX_COLUMN = 4;
constexpr int SEE_ALSO_BOX_ROW = 20;
constexpr int SEE_BOX_ROW = 11;

// This stops in the middle of a sentence after "if there is a", and each caller supplies the rest.
// One adds " normal number" with a leading space, another "n arabic number" to turn "a" into "an",
// so a change to the ending must be matched in all three callers.
const char* const position_text =
    "If you set it to \"float\" the merge will arrange them\nsolely by their numerical value.  "
    "\"Float before\" and \"float after\"\ndetermine what happens if there is a";

// Clears the whole screen, prints the explanation and returns what the menu picks, starting from
// the current value. Nothing is put back afterwards, as the option screens redraw themselves on
// their next pass.
int choose(std::string_view explanation, std::string_view items, int current)
{
    clear_screen();
    // The copy into a string supplies the terminating NUL that %s needs and a string_view doesn't
    // promise; the temporary lives until the call has finished. Passing the text as an argument
    // also keeps a percent sign in it from being read as a format.
    cprintf("%n%s", colour_information, std::string(explanation).c_str());
    return pick_from_menu(items, current, 10, 10);
}

// The setting gives the default answer, reduced to 0 or 1 first, so a setting of 2 or -1 also
// counts as yes. Callers take any result other than 0 as yes.
int ask(int current, std::string_view question)
{
    return ask_yes_no(current != 0 ? 1 : 0, question, colour_popup, colour_menu_selected,
                      colour_menu_hot_letter, HELP_PAGE_NOT_READY);
}

// The settings are 16 bits wide while the menus and questions return int, so the narrowing is
// written out once here; the values passed are small choices.
std::int16_t as_short(int value) { return static_cast<std::int16_t>(value); }

void show_number(std::int64_t value) { cprintf("%w", value); }

void show_item(std::string_view items, int n) { show_nth_string(items, n); }

void edit_text(std::string_view name, std::string& text, int maximum)
{
    edit_field(name, text, maximum);
}

// A new see or see-also text: edited in a titled box on `row` until it holds a letter, then
// offered as the macro of Alt+F1 (`slot` 0) or Alt+F2 (`slot` 1). Esc or Ctrl-Q in the box
// ends the action. The setting changes only once a text is accepted, so that a refused text
// never stays behind; the box offers the refused text again for mending.
void new_cross_reference_text(std::string& text, int slot, std::string_view title, int row,
                              std::string_view macro_question)
{
    // Work is done on a copy, so leaving the box at any time keeps the old text.
    std::string edited = text;
    for (;;) {
        if (prompt_once(edited, title, XREF_TEXT_BOX_WIDTH, colour_popup, XREF_TEXT_BOX_COLUMN,
                        row) != PROMPT_ENTER)
            return;
        // This comes before the check because it may alter the text, and it is the altered text
        // that must pass and be stored.
        offer_spaces_at_ends(edited);
        // A result of 0 means accepted. A refusal has already shown its own error, so the loop
        // simply goes round again with the text as typed.
        if (check_cross_reference_text(edited) == 0) {
            text = edited;
            break;
        }
    }
    // The new text is already in force here; answering no only leaves the macro as it was.
    if (ask(1, macro_question) == 0)
        return;
    MacroSlot& keys = macro_table[static_cast<std::size_t>(slot)];
    // Clearing the whole slot first removes the tail of a longer earlier macro. If "see under"
    // were replaced by "see" without this, the slot would read "see under" still.
    keys.fill(0);
    // One place is held back so that the macro always ends in a zero: a slot of 20 entries would
    // take at most 19 characters, and a longer text is cut for the macro but not for the setting.
    const std::size_t count = std::min(text.size(), keys.size() - 1);
    for (std::size_t i = 0; i < count; ++i)
        keys[i] = static_cast<std::uint8_t>(text[i]);
}

// Shows why the choice can't stand, waits for a key and then switches the setting off. The earlier
// value isn't restored: going from 1 to 2 while the other kind of renumbering is on ends at 0.
void refuse_renumbering(std::string_view text, std::int16_t& setting)
{
    MessageBox box;
    message_box_create(box, text, colour_information_box, -1, -1);
    {
        // The inner block limits the guard to the wait, so its destructor has run before the
        // setting changes and control returns to the option screen.
        const MessageBoxGuard guard{box};
        message_box_wait(box);
    }
    setting = 0;
}

// One line of an option screen. The functions are plain pointers, so the lambdas in the tables
// can't capture anything and work on the shared settings directly.
struct OptionRow {
    // The fixed part of the line; the current value is printed by show, which may also finish the
    // wording.
    const char* line;
    void (*show)();
    // Run when the row's letter is pressed. A null pointer makes the common handler ignore the
    // letter, which suits a row whose key is dealt with before the handler is called.
    void (*act)();
};

// Some messages name rows by letter: J here is row 9, page renumbering, and N is row 13, the
// volume to renumber. Moving a row means correcting those messages. The size must follow the
// number of rows too, since a spare entry would be filled with null pointers.
const std::array<OptionRow, 36> menu_1_rows = {{
    {"First letter to be merged ", [] { show_option_key(static_cast<KeyCode>(FIRST)); },
     [] { FIRST = static_cast<std::int16_t>(ask_letter(static_cast<char>(FIRST), "first", "merged", 'Z')); }},
    {"Last letter to be merged ", [] { show_option_key(static_cast<KeyCode>(LAST)); },
     [] { LAST = static_cast<std::int16_t>(ask_letter(static_cast<char>(LAST), "last", "merged", 'Z')); }},
    {"Messages on printer? ", [] { show_yes_no(PRINT_MESSAGE); },
     [] { PRINT_MESSAGE = as_short(ask(PRINT_MESSAGE, "Do you want messages about the progress\nof the merge echoed on the printer?")); }},
    {"Merge to a new file? ", [] { show_yes_no(NEW_FILE); },
     [] { NEW_FILE = as_short(ask(NEW_FILE, "Do you want each batch merged to a new file?\nAnswer \"Yes\"unless your disk is overfull")); }},
    {"Compress page references? ", [] { show_yes_no(COMPRESS); },
     [] { COMPRESS = as_short(ask(COMPRESS, "Do you want runs of consecutive page numbers compressed?\nFor example \"1, 2, 3\" converted to \"1-3\"")); }},
    {"Squash page references? ", [] { show_yes_no(SQUASH); },
     [] {
         // Squashing and repeating the volume number shorten and lengthen the same references, so
         // switching one on switches the other off. Answering no here leaves the other setting
         // alone.
         SQUASH = as_short(ask(SQUASH, "Do you want page numbers squashed?\nFor example 23-27 converted to 23-7"));
         if (SQUASH != 0)
             PRESERVE_VOLUME = 0;
     }},
    {"Type of squash ", [] { show_item(squash_type_items, SQUASH_TYPE); },
     [] { SQUASH_TYPE = as_short(choose_squash_type(SQUASH_TYPE)); }},
    {"Consume internal references? ", [] { show_yes_no(CONSUME); },
     [] { CONSUME = as_short(ask(CONSUME, "Do you want internal page references consumed?\nEg \"23-31, 25\" converted to \"23-31\"")); }},
    {"Insert second volume number? ", [] { show_yes_no(PRESERVE_VOLUME); },
     [] {
         // The counterpart of the squash option: a yes clears SQUASH, so whichever of the two was
         // switched on last wins.
         PRESERVE_VOLUME = as_short(ask(PRESERVE_VOLUME, "Do you want volume numbers repeated in concatenated page references?\nEg \"19.4-19.7\" instead of \"19.4-7\""));
         if (PRESERVE_VOLUME != 0)
             SQUASH = 0;
     }},
    {"Page refs to renumber ", [] { show_item(renumbering_items, RENUM); },
     [] {
         // The choice is stored first and then tested, because the refusal works on the setting
         // itself and puts it to 0.
         RENUM = as_short(choose_renumbering(RENUM));
         if (RENUM != 0 && VOL_RENUM != 0)
             refuse_renumbering("Can't renumber pages at the same time as volumes\nSet Merge Options Menu 2, Option N to \"None\"\nPress any key ==>", RENUM);
     }},
    {"First page to renumber ", [] { show_number(FROM); },
     [] { FROM = ask_number_box("page number from which renumbering is to start", FROM, 0, i64max, -1, -1, colour_information_box); }},
    {"Last page to renumber ", [] { show_number(TO); },
     [] { TO = ask_number_box("Page at which the renumbering is to finish", TO, 0, i64max, -1, -1, colour_information_box); }},
    {"Change renumbered pages by ", [] { cprintf("\x02%w\x01", BY); },
     [] { BY = ask_number_box("amount (+ or -) by which page numbers should be changed", BY, i64min, i64max, -1, -1, colour_information_box); }},
    {"Volume number to renumber ", [] { show_number(VOLUME_TO_RENUMBER); },
     [] { VOLUME_TO_RENUMBER = ask_number_box("Enter the volume within which the pages should be renumbered ", VOLUME_TO_RENUMBER, 0, i64max, -1, -1, colour_information_box); }},
    {"{Annotated }page references ", [] { show_item(position_items, ANNOTATE); },
     [] { ANNOTATE = as_short(choose_annotated_position(ANNOTATE)); }},
    {"Ignore case when merging? ", [] { show_yes_no(RESPECT_CASE == 0); },
     [] { RESPECT_CASE = as_short(ask(RESPECT_CASE == 0, "Do you want the upper and lower case ignored when merging?") != 0 ? 0 : 1); }},
    {"Placement of ",
     [] {
         // The label is completed with the user's own cross-reference text, so the line follows
         // any change made to SEE_TEXT.
         cprintf("\x04%s\x05", SEE_TEXT.c_str());
         show_item(see_also_placement_items, SEE_TYPE);
     },
     [] { SEE_TYPE = as_short(choose_see_also_placement(SEE_TYPE)); }},
    {"Re-merge  ",
     [] {
         cprintf("\x04%s\x05? ", SEE_TEXT.c_str());
         show_yes_no(RE_MERGE);
     },
     [] { RE_MERGE = as_short(ask(RE_MERGE, "Set this option to \"Yes\" if you are moving\n\"See also\" from the end to the start of page references")); }},
    {"\"See also\" text ", [] { write_inverse_text(SEE_TEXT); },
     [] { new_cross_reference_text(SEE_TEXT, 0, "Enter the new \"see also\" text", SEE_ALSO_BOX_ROW, "Do you want the macro <ALT>F1 to produce this text?"); }},
    {"\"See also\" separator ", [] { write_inverse_text(SEE_SEPARATOR); },
     [] { edit_text("separator between multiple \"See also\" references", SEE_SEPARATOR, 9); }},
    {"Text before \"See also\" ", [] { write_inverse_text(BEFORE_SEE_ALSO); },
     [] { edit_text("punctuation before \"See also\" text", BEFORE_SEE_ALSO, 9); }},
    {"Posn of roman page refs ", [] { show_item(position_items, ROMAN_POS); },
     [] { ROMAN_POS = as_short(choose_roman_position(ROMAN_POS)); }},
    {"Posn of bold page refs? ", [] { show_item(position_items, BOLD_POS); },
     [] { BOLD_POS = as_short(choose_bold_position(BOLD_POS)); }},
    {"Italic/underlined refs? ", [] { show_item(position_items, UNL_POS); },
     [] { UNL_POS = as_short(choose_underlined_position(UNL_POS)); }},
    {"Check text in { }? ", [] { show_yes_no(SORT_WIGGLE); },
     [] { SORT_WIGGLE = as_short(ask(SORT_WIGGLE, "Do you want the merge to account for text\nin curly brackets when the page numbers are the same?")); }},
    {"Text for \"see\" references ", [] { write_inverse_text(SEE); },
     [] { new_cross_reference_text(SEE, 1, "Enter the new \"see\" text", SEE_BOX_ROW, "Do you want the macro <ALT>F2 to produce this text?"); }},
    {"Cross-reference check ", [] { show_item(xref_check_items, CROSS_REFERENCE); },
     [] { CROSS_REFERENCE = as_short(choose_xref_check(CROSS_REFERENCE)); }},
    {"Bad cross-reference tagging ", [] { show_item(xref_tagging_items, TAG_XREF); },
     [] { TAG_XREF = as_short(choose_xref_tagging(TAG_XREF)); }},
    {"Cross-ref/page range tag text ", [] { write_inverse_text(XREF_TAG); },
     [] { edit_text("text with which to tag cross-references or bad page ranges", XREF_TAG, 9); }},
    {"Insert a volume number ", [] { show_item(volume_insertion_items, INSERT_VOLUME_NUMBER); },
     [] {
         // Removing clears the stored number. The two inserting choices, 1 and 3, ask for a number
         // only when none is held, so switching between them keeps the one already typed; the next
         // row is there to change it.
         INSERT_VOLUME_NUMBER = as_short(choose_volume_insertion(INSERT_VOLUME_NUMBER));
         if (INSERT_VOLUME_NUMBER == 2)
             NEW_VOLUME_TEXT.clear();
         else if (INSERT_VOLUME_NUMBER != 0 && NEW_VOLUME_TEXT.empty())
             edit_text("new volume number to be inserted", NEW_VOLUME_TEXT, 78);
     }},
    {"Vol number to insert ", [] { write_inverse_text(NEW_VOLUME_TEXT); },
     [] { edit_text("new volume number to be inserted", NEW_VOLUME_TEXT, 78); }},
    {"Edit capitalization table ", [] {},
     [] {
         clear_screen();
         edit_character_table(caps_table);
     }},
    {"Sort {-} as negative number ", [] { show_yes_no(ACCOUNT_FOR_MINUS); },
     [] { ACCOUNT_FOR_MINUS = as_short(ask(ACCOUNT_FOR_MINUS, "Do you want page/volume numbers preceded by {-} to be treated\nas negative numbers?")); }},
    {"Tag bad page ranges ", [] { show_yes_no(TAG_BAD_PAGE_RANGES); },
     [] { TAG_BAD_PAGE_RANGES = as_short(ask(TAG_BAD_PAGE_RANGES, "Do you want bad page ranges (eg 66-64) tagged?")); }},
    {"Insert missing ^ and \\ in vols ", [] { show_yes_no(insert_missing_volume_markup); },
     [] { insert_missing_volume_markup = as_short(ask(insert_missing_volume_markup, "Use to change an old volume numbers with eg ^10.10^ to ^10^.^10^?")); }},
    {"Merge Options Menu 2 ", [] {}, nullptr},
}};

// The acceptable ranges are asked for in a box beside their line.
std::int64_t range_box(std::string_view question, std::int64_t current, std::int64_t minimum,
                       int row)
{
    // Only the lower limit is left to the caller; the upper one is open. The row puts the box
    // level with the option being changed.
    return ask_number_box(question, current, minimum, i64max, 36, row, colour_information_box);
}

// Brings an answer from the 64-bit box down to the 32-bit roman settings by keeping the lower
// half. Values up to 2147483647 come through unchanged, while 4294967297 would become 1.
std::int32_t low_32_bits(std::int64_t value)
{
    // Going through unsigned types makes the cut a plain modulo 2^32 step before the bits are
    // taken as signed.
    return static_cast<std::int32_t>(static_cast<std::uint32_t>(static_cast<std::uint64_t>(value)));
}

// The last argument of each range_box call, 1 to 8, equals the row's index in this table, so a row
// inserted above them means raising those numbers. Volume renumbering must stay at index 13, since
// a message on menu 1 calls it Option N.
const std::array<OptionRow, 17> menu_2_rows = {{
    {"Insert hypertext xref links ", [] { show_yes_no(insert_xref_links); },
     [] { insert_xref_links = as_short(ask(insert_xref_links, "Do you want to insert hypertext (eg html) cross reference tags?")); }},
    {"Lowest acceptable page number ", [] { show_number(LOWEST_ACCEPTABLE_PAGE); },
     [] { LOWEST_ACCEPTABLE_PAGE = range_box("Lowest acceptable page number for this index", LOWEST_ACCEPTABLE_PAGE, 1, 1); }},
    {"Highest acceptable page number ", [] { show_number(HIGHEST_ACCEPTABLE_PAGE); },
     [] { HIGHEST_ACCEPTABLE_PAGE = range_box("Highest acceptable page number for this index", HIGHEST_ACCEPTABLE_PAGE, 1, 2); }},
    {"Lowest acceptable volume number ", [] { show_number(LOWEST_ACCEPTABLE_VOLUME); },
     [] { LOWEST_ACCEPTABLE_VOLUME = range_box("Lowest acceptable volume number for this index", LOWEST_ACCEPTABLE_VOLUME, 1, 3); }},
    {"Highest acceptable volume number ", [] { show_number(HIGHEST_ACCEPTABLE_VOLUME); },
     [] { HIGHEST_ACCEPTABLE_VOLUME = range_box("Highest acceptable volume number for this index", HIGHEST_ACCEPTABLE_VOLUME, 0, 4); }},
    {"Lowest acceptable roman page number ", [] { show_number(LOWEST_ACCEPTABLE_ROMAN_PAGE); },
     [] { LOWEST_ACCEPTABLE_ROMAN_PAGE = low_32_bits(range_box("Lowest acceptable roman page number for this index", LOWEST_ACCEPTABLE_ROMAN_PAGE, 1, 5)); }},
    {"Highest acceptable roman page number ", [] { show_number(HIGHEST_ACCEPTABLE_ROMAN_PAGE); },
     [] { HIGHEST_ACCEPTABLE_ROMAN_PAGE = low_32_bits(range_box("Highest acceptable roman page number for this index", HIGHEST_ACCEPTABLE_ROMAN_PAGE, 1, 6)); }},
    {"Lowest acceptable roman volume number ", [] { show_number(LOWEST_ACCEPTABLE_ROMAN_VOLUME); },
     [] { LOWEST_ACCEPTABLE_ROMAN_VOLUME = low_32_bits(range_box("Lowest acceptable roman volume number for this index", LOWEST_ACCEPTABLE_ROMAN_VOLUME, 1, 7)); }},
    {"Highest acceptable roman volume number ", [] { show_number(HIGHEST_ACCEPTABLE_ROMAN_VOLUME); },
     [] { HIGHEST_ACCEPTABLE_ROMAN_VOLUME = low_32_bits(range_box("Highest acceptable roman volume number for this index", HIGHEST_ACCEPTABLE_ROMAN_VOLUME, 1, 8)); }},
    {"Index uses volume numbers? ", [] { show_yes_no(USING_VOLUME_NUMBERS == 1); },
     [] { USING_VOLUME_NUMBERS = as_short(ask(USING_VOLUME_NUMBERS == 1, "Does your index use volume numbers?") != 0 ? 1 : 2); }},
    {"Tag pages out of range ", [] { show_yes_no(TAG_PAGES_OUT_OF_RANGE); },
     [] { TAG_PAGES_OUT_OF_RANGE = as_short(ask(TAG_PAGES_OUT_OF_RANGE, "Do you want to tag entries with page/volume numbers\noutside the acceptable range?")); }},
    {"Load Version 8 Merge Definition ", [] {},
     [] { load_from_file("Select the merge definition to load ==>", [](plat::fs::Stream& stream) { load_v8_merge_definition(stream); return 0; }, "*.MRG", 0); }},
    {"Help on page range settings ", [] {}, [] { show_help("page_range_checking_help.htm"); }},
    {"Volume numbers to renumber ", [] { show_item(renumbering_items, VOL_RENUM); },
     [] {
         // Stored before the tests for the same reason as on menu 1: a refusal resets the setting
         // in place.
         VOL_RENUM = as_short(choose_renumbering(VOL_RENUM));
         // Switching volume renumbering off can't clash with anything, so no test is needed.
         if (VOL_RENUM == 0)
             return;
         // Page renumbering is tested first, so if both clashes exist the user hears of that one,
         // and of the single-volume setting only on a later try.
         if (RENUM != 0)
             refuse_renumbering("Can't renumber volumes at the same time as pages\nSet Merge Options Menu 1, Option J to \"None\"\nPress any key ==>", VOL_RENUM);
         else if (VOLUME_TO_RENUMBER != 0)
             refuse_renumbering("Can't renumber pages with a volume at the same time as volumes\nSet Merge Options Menu 1, Option N to \"None\"\nPress any key ==>", VOL_RENUM);
     }},
    {"First volume number to renumber ", [] { show_number(VOL_FROM); },
     [] { VOL_FROM = ask_number_box("Volume number from which renumbering is to start", VOL_FROM, 0, i64max, -1, -1, colour_information_box); }},
    {"Last volume number to renumber ", [] { show_number(VOL_TO); },
     [] { VOL_TO = ask_number_box("Volume number at which the renumbering is to finish", VOL_TO, 0, i64max, -1, -1, colour_information_box); }},
    {"Change renumbered volumes by ", [] { cprintf("\x02%w\x01", VOLBY); },
     [] { VOLBY = ask_number_box("amount (+ or -) by which volume numbers should be changed", VOLBY, i64min, i64max, -1, -1, colour_information_box); }},
}};

// Draws everything from the tables and settings and reads no keys. The order counts at the end:
// the prompt is printed last so that the cursor is left waiting after it.
void draw_option_screen(std::string_view title, std::span<const OptionRow> rows)
{
    select_palette(two_column_menus_palette);
    clear_screen();
    // The last argument is how many rows to move down after printing, not a row number; 0 leaves
    // the cursor on the title's row.
    centred_line(colour_menu_inverted, title, 0);
    const int lines = static_cast<int>(rows.size());
    // The total is passed with each index because the layout of a line can depend on how many
    // lines there are; the two menus have 36 and 17.
    for (int i = 0; i < lines; ++i)
        option_item(i, lines, rows[static_cast<std::size_t>(i)].line,
                    rows[static_cast<std::size_t>(i)].show);
    // The position is packed into one number with the row in the high byte and the column in the
    // low one, so 21 << 8 means row 21, column 0.
    cprintf("%h%n\x02<ESC>\x01 - Save settings, ^L to load, $ to save merge definition, \x02?\x01 for help",
            21 << 8, colour_information);
    // The row is counted from the bottom of the screen, so it follows a taller screen, whereas the
    // help line and the prompt stay on rows 21 and 22.
    cprintf("%h%nCurrent merge definition: \x02%s\x01", (screen_rows - 1) << 8, colour_information,
            MERGE_DESCRIPTION.c_str());
    cprintf("%h%nChange options as needed then press <ENTER> ==> ", 22 << 8, colour_question);
}

// What the calling loop does next: draw the same screen again, go back one level, or give up the
// option screens altogether. Menu 1 treats the last two alike, and only menu 2 has to tell them
// apart.
enum class ScreenStep { stay, leave, abandon };

// The keys every option screen shares; a letter of one of `rows` runs its action.
ScreenStep option_screen_key(KeyCode key, std::span<const OptionRow> rows,
                             std::string_view load_prompt)
{
    switch (key) {
    case KEY_ENTER:
        return ScreenStep::leave;
    case KEY_ABANDON:
        return ScreenStep::abandon;
    // The loader returns nothing, so the lambda wraps it to supply the result of 0 that the
    // dialog's callback returns. The next pass of the loop then shows the loaded settings.
    case KEY_WORD_LEFT:
        load_from_file(load_prompt, [](plat::fs::Stream& stream) { load_merge_definition(stream); return 0; },
                       "*.MR9", 0);
        return ScreenStep::stay;
    case '$':
    case '~':
        save_with_description("Name the merge definition to save ==>", save_merge_definition, "MR9",
                              MERGE_DESCRIPTION, "merge definition file", "*.MR9", 0);
        return ScreenStep::stay;
    case KEY_ESCAPE:
        // Esc saves to the standing definition file and stays on the screen, unlike $ and ~, which
        // ask for a name and description; it doesn't leave the menu.
        save_configuration_dialog(MERGE_DEFINITION_FILE,
                                  [](std::string_view path) { save_merge_definition(path); });
        return ScreenStep::stay;
    default:
        break;
    }
    // The position of the letter is the row number. For a key that isn't in the list, find gives
    // npos, which is larger than any row count, so the one comparison below covers both unknown
    // keys and letters past the last row.
    const std::size_t line = option_letters.find(static_cast<char>(key));
    if (line < rows.size() && rows[line].act != nullptr)
        rows[line].act();
    return ScreenStep::stay;
}

std::string allowed_keys(std::size_t lines)
{
    // Only as many letters as there are rows are let through, so the 17 rows of menu 2 accept the
    // first 17. The added keys are Ctrl-L, $, ~, Esc, Enter and Ctrl-Q, and each needs its case in
    // option_screen_key.
    return std::string(option_letters.substr(0, lines)) + "\x0c$~\x1b\r\x11";
}

}  // namespace

int choose_xref_tagging(int current)
{
    // The literal is split after \x02 because a hex escape takes in every hex digit that follows:
    // joined to "Full", the F would become part of the code. "Tag" needs no split, as T isn't a
    // hex digit.
    return choose("This option determines the way in which cross-references will be checked tagged\n"
                  "\x02" "Full\x01 will tag missing references with the tag text and with the term which\n"
                  "can't be found.  \x02Tag only\x01 will add only the tag text.",
                  xref_tagging_items, current);
}

int choose_xref_check(int current)
{
    return choose("This option determines the way in which cross-references will be checked\n"
                  "\x02Present\x01 will check for the presence of the target reference in any form while\n"
                  "\x02Matched\x01 will ensure that the cross-reference term matches the whole heading.",
                  xref_check_items, current);
}

int choose_annotated_position(int current)
{
    return choose("This option allows you to control the sorting of page references which are\n"
                  "annotated by text in {} either before or after the page number.  If you set\n"
                  "it to \"float\" the merge will arrange them solely by the page number.\n"
                  "\"Float before\" and \"float after\" determine what happens if there is an\n"
                  "un-annotated page reference of the same number.\n"
                  "Otherwise they will be forced to the beginning or the end of the list.",
                  position_items, current);
}

int choose_bold_position(int current)
{
    // The first piece is made a std::string so that + joins text; two bare literals and a pointer
    // can't be added.
    return choose(std::string("This option allows you to control the sorting of page references which are\n"
                              "emboldened by \\..\\.  ") + position_text +
                      " normal number of the same value\nOtherwise they will be forced to the beginning or to the end of the list.",
                  position_items, current);
}

int choose_roman_position(int current)
{
    return choose(std::string("This option allows you to control the sorting of page references which are\n"
                              "in roman numerals.  ") + position_text +
                      "n arabic number of the same value\nOtherwise they will be forced to the beginning or to the end of the list.",
                  position_items, current);
}

int choose_underlined_position(int current)
{
    return choose(std::string("This option allows you to control the sorting of page references which are\n"
                              "underlined by ^..^.  ") + position_text +
                      " normal number of the same value\nOtherwise they will be forced to the beginning or to the end of the list.",
                  position_items, current);
}

// Used for both pages and volumes. It only returns the choice, and each caller makes its own clash
// test, since each has to look at a different setting.
int choose_renumbering(int current)
{
    // "Arabic" and "both" begin with hex digits and so are split from the escape, while "Roman"
    // and "neither" can follow it directly.
    return choose("You can renumber either \x02" "Arabic\x01 (normal) page references only, \x02Roman\x01\n"
                  "only, \x02" "both\x01 or \x02neither\x01",
                  renumbering_items, current);
}

int choose_see_also_placement(int current)
{
    return choose("\"See also\" references may be placed as a separate subheading or at the\n"
                  "beginning or end of the page references",
                  see_also_placement_items, current);
}

// Picks the style only; whether squashing is done at all is the separate SQUASH setting, which
// this leaves as it is.
int choose_squash_type(int current)
{
    return choose("This option determines the way in which concatenated page references will\n"
                  "be treated.  Eg \"111-117\" will be squashed to \"111-7\" on maximum but to\n"
                  "\"111-17\" on the Oxford Guide to Style",
                  squash_type_items, current);
}

int choose_volume_insertion(int current)
{
    return choose("This option allows you to insert a new volume number or remove existing\n"
                  "volume numbers.",
                  volume_insertion_items, current);
}

// Returns 0 as soon as one character counts as a letter, otherwise shows the error and returns -1.
// An empty text, or one of spaces and punctuation alone, is refused.
int check_cross_reference_text(std::string_view text)
{
    for (const char c : text) {
        // The cast to an unsigned byte is needed because char may be signed, and a character above
        // 127 would then index before the start of the table.
        const std::uint8_t letter = FIRST_LETTER_TABLE[static_cast<std::uint8_t>(c)];
        if (letter >= 'A' && letter <= 'Z')
            return 0;
    }
    show_error(MSG_XREF_TEXT_REQUIRED, ERROR_BOX);
    return -1;
}

// Returns KEY_ENTER to go back to menu 1 or KEY_ABANDON to leave both option screens; the caller
// tells them apart by these values.
int merge_options_menu_2(std::string_view)
{
    for (;;) {
        draw_option_screen(" VELDOR MERGE OPTIONS MENU 2", menu_2_rows);
        const KeyCode key = option_menu_keys(allowed_keys(menu_2_rows.size()), KEY_ENTER,
                                             "merge_options.htm#VELDOR_MERGE_OPTIONS_MENU_2");
        switch (option_screen_key(key, menu_2_rows, "Select the merge definition to load ==>")) {
        case ScreenStep::stay:
            break;
        case ScreenStep::leave:
            return KEY_ENTER;
        case ScreenStep::abandon:
            return KEY_ABANDON;
        }
    }
}

// Returns nothing because the options are changed in place: both Enter and Ctrl-Q lead back to the
// merge menu with the changes kept.
void merge_options_menu_1(std::string_view index_path)
{
    // The index of the last row of menu_1_rows, which has no action of its own. It must be changed
    // if rows are added or removed, or the wrong letter will open menu 2.
    constexpr std::size_t menu_2_line = 35;
    for (;;) {
        draw_option_screen(" VELDOR MERGE OPTIONS MENU 1", menu_1_rows);
        const KeyCode key = option_menu_keys(allowed_keys(menu_1_rows.size()), KEY_ENTER,
                                             "merge_options.htm#VELDOR_MERGE_OPTIONS_MENU_");
        // Tested before the common handler, which would find the null action and do nothing.
        if (key == static_cast<KeyCode>(option_letters[menu_2_line])) {
            // Ctrl-Q on menu 2 passes through here and closes menu 1 as well, while Enter falls to
            // the continue and draws menu 1 again.
            if (merge_options_menu_2(index_path) == KEY_ABANDON)
                return;
            continue;
        }
        if (option_screen_key(key, menu_1_rows, "Select the merge definition file to load ==>") !=
            ScreenStep::stay)
            return;
    }
}

// Returns 0 when merging is to start and MERGE_MENU_LEAVE when the user goes back; it doesn't run
// the merge itself.
int merge_subprogram_menu(std::string_view index_path)
{
    for (;;) {
        // The cursor shape and palette are set on each pass, because the option screens choose a
        // palette of their own and would otherwise leave it behind.
        set_cursor_shape(8192);
        select_palette(submenus_palette);
        clear_screen();
        cprintf("%h%nCurrent merge definition: \x02%s\x01", (screen_rows - 2) << 8,
                colour_information, MERGE_DESCRIPTION.c_str());
        cprintf("%h%nMaximum number of page references is \x02%d\x01 per entry",
                (screen_rows - 1) << 8, colour_information, merge_page_ref_capacity);
        // The items stand on rows 6, 8, 10 and 12, where the menu keys take their clicks.
        set_cursor(0, 2);
        // Starting on row 2 and moving down 2 after each line puts this title on row 2, the build
        // time on 4 and the four choices on 6, 8, 10 and 12. Adding a line above the choices would
        // shift them away from their click rows.
        centred_line(colour_information, "VELDOR MERGE SUBPROGRAM", 2);
        // The compiler fills these in when this source is compiled, so the time shown doesn't move
        // when only other sources are rebuilt.
        centred_line(colour_information, __DATE__ " " __TIME__, 2);
        centred_line(colour_information, "C - Change merge options", 2);
        centred_line(colour_information, "S - Start merging", 2);
        centred_line(colour_information, "H - Merge Help", 2);
        centred_line(colour_information, "M - Main menu", 2);
        // F1 and Ctrl-Q leave as M does.
        const KeyCode key = option_menu_keys_spaced("CSHM\r\x11", 'M', MERGE_HELP);
        switch (key) {
        case 'C':
            merge_options_menu_1(index_path);
            break;
        case 'H':
            show_help(MERGE_HELP);
            break;
        case 'S':
            return 0;
        // Takes M together with Enter and Ctrl-Q, the remaining keys in the accepted list.
        default:
            return MERGE_MENU_LEAVE;
        }
    }
}

}  // namespace veldor
