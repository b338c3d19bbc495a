/*
 * Runs the screens on which a user lists, adds, edits, deletes and loads the entries of a
 * translation or mapping table. Both editors ask for a table digit, then loop: draw one page, wait
 * for a command key, act on it and draw again. They work directly on the global tables, so a
 * change holds at once and leaving the screen does not undo it. In both kinds of table the entries
 * in use are numbers 0 to count - 1 without gaps, which adding and deleting must preserve.
 */
#include "layout_menus/user_tables.h"

#include "layout_menus/translation_files.h"
#include "options/layout_options.h"

#include "console/error_display.h"
#include "console/file_selector.h"
#include "console/formatted_output.h"
#include "console/index_descriptions.h"
#include "console/key_codes.h"
#include "console/line_editor.h"
#include "console/option_keys.h"
#include "console/read_number.h"
#include "console/screen.h"
#include "console/yes_no.h"
#include "indexdata/colours.h"
#include "indexdata/index_definition.h"
#include "indexdata/message_codes.h"

#include <charconv>
#include <climits>
#include <filesystem>
#include <string>

namespace veldor {

namespace {

// The same code as the \x0c in CHOICE_KEYS; the two have to change together, or the key is either
// not accepted or taken as a wish to leave.
constexpr KeyCode KEY_LOAD = 12;  // Ctrl-L
constexpr std::size_t TERMS_PER_PAGE = 40;
constexpr std::size_t TERMS_PER_COLUMN = 20;
// The list fills rows 2 to 21, so the choice line comes directly below it.
constexpr int TRANSLATION_CHOICE_ROW = 22;
constexpr int TRANSLATION_EDIT_ROW = 24;
constexpr int ENTRY_NUMBER_MAX = 4;
constexpr std::string_view CHOICE_KEYS = "ADEN\x0c\r\x11";
// Without dashes, so that the line and the key echoed after it fit an 80-column row.
constexpr std::string_view CHOICE_LINE =
    "A Add, D Delete, E Edit, N Next page, ^L Load table, <ENTER> when done ==> ";

// A table digit 0-9, or -1 when the user leaves.
int ask_table_number(std::string_view what)
{
    clear_screen();
    // The literal is split after \x02 because a hex escape takes in every hex digit that follows:
    // written in one piece, the 0 of 0-9 would become part of the escape.
    cprintf("%nSelect user %s table number (\x02" "0-9\x01) ==> ", colour_question, what);
    show_cursor();
    const KeyCode key = wait_option_key("0123456789\r\x11", KEY_ENTER, HELP_PAGE_NOT_READY);
    return key >= '0' && key <= '9' ? key - '0' : -1;
}

KeyCode ask_choice(int row)
{
    cprintf("%h%n%s", row << 8, colour_question, CHOICE_LINE);
    show_cursor();
    return wait_option_key(CHOICE_KEYS, KEY_ENTER, HELP_PAGE_NOT_READY);
}

// The entry number typed on `row`, or -1.
int ask_entry_number(int row)
{
    std::string typed;
    edit_line("Enter number to edit/delete ==>", typed, {.row = row, .maximum = ENTRY_NUMBER_MAX});
    int value = -1;
    // from_chars would accept a minus sign, so the first character must be a digit. Trailing
    // characters are ignored: 12x gives 12. Four characters at most cannot overflow an int.
    if (!typed.empty() && typed[0] >= '0' && typed[0] <= '9')
        std::from_chars(typed.data(), typed.data() + typed.size(), value);
    return value;
}

// Edits `text` on `row`; false (the text unchanged) after F1.
bool edit_text_at(std::string_view prompt, std::string& text, int row, int maximum)
{
    // The line editor works on a copy, so whatever was typed before F1 never reaches the caller's
    // text.
    std::string edited = text;
    if (edit_line(prompt, edited, {.row = row, .maximum = maximum}) == KEY_ABANDON)
        return false;
    text = edited;
    return true;
}

void draw_title(int table, int count, std::string_view defined)
{
    clear_screen();
    if (count == 0)
        cprintf("%nNo user %d translation terms defined", colour_information, table);
    else
        cprintf("%n%s%d", colour_information, defined, table);
}

// The first entry of the next page, or 0 after the last one.
std::size_t next_page(std::size_t first, int count)
{
    first += TERMS_PER_PAGE;
    return first < static_cast<std::size_t>(count) ? first : 0;
}

void place_entry(std::size_t i, std::size_t first)
{
    // Entry 65 on the page that starts at 40 is the 25th after the first, so it goes to column 40,
    // row 65 % 20 + 2 = 7. The row can be taken from i itself because a page start is a multiple
    // of 20.
    const std::size_t shown = i - first;
    set_cursor(static_cast<int>(shown / TERMS_PER_COLUMN * 40 % 80),
               static_cast<int>(i % TERMS_PER_COLUMN) + 2);
}

void add_term(CustomTable& terms, std::int16_t& count)
{
    if (static_cast<std::size_t>(count) >= CUSTOM_ITEMS)
        return;
    // The slot just past the entries in use may hold a text that was abandoned earlier, so it is
    // cleared before editing. It becomes an entry when the count goes up, which F1 prevents; an
    // empty text that is accepted does count.
    std::string& term = terms[static_cast<std::size_t>(count)];
    term.clear();
    if (edit_text_at("Enter new translation term ==>", term, TRANSLATION_EDIT_ROW,
                     static_cast<int>(TRANSLATION_TERM_MAX)))
        ++count;
}

void clear_row(int row)
{
    set_cursor(0, row);
    cprintf("\x06");
}

void add_mapping(VolumeMapping& mapping)
{
    if (static_cast<std::size_t>(mapping.count) >= MAPPING_ITEMS)
        return;
    const int last_row = screen_rows - 1;
    cprintf("%h%nEnter the value of the volume number or split to be mapped ==> ",
            last_row << 8, colour_question);
    // A negative result means that no number was given, and nothing has been stored by then.
    const int value = read_number(0, INT_MAX);
    if (value < 0)
        return;
    const auto at = static_cast<std::size_t>(mapping.count);
    // The number is written before the text is known. That does no harm, since the slot stays
    // outside the table until the count is raised.
    mapping.numbers[at] = value;
    mapping.texts[at].clear();
    // Number and text are asked for on the same row, so the first prompt has to go before the
    // second is drawn.
    clear_row(last_row);
    if (edit_text_at("Enter new translation term ==>", mapping.texts[at], last_row,
                     static_cast<int>(MAPPING_TEXT_MAX)))
        ++mapping.count;
}

void edit_mapping(VolumeMapping& mapping, std::size_t at)
{
    const int last_row = screen_rows - 1;
    cprintf("%h%nEnter number to be mapped (F1 to preserve original \x02%d\x01) ==> ",
            last_row << 8, colour_question, mapping.numbers[at]);
    // Number and text are kept or changed separately: leaving the number as it was still goes on
    // to the text.
    if (const int value = read_number(0, INT_MAX); value >= 0)
        mapping.numbers[at] = value;
    clear_row(last_row);
    edit_text_at("Edit then press <ENTER> ==>", mapping.texts[at], last_row,
                 static_cast<int>(MAPPING_TEXT_MAX));
}

void delete_mapping(VolumeMapping& mapping, std::size_t at)
{
    // Needs at < count, and so at least one entry, or count - 1 would wrap round; chosen_entry
    // sees to that. Deleting entry 1 of 4 moves 2 to 1 and 3 to 2, then empties slot 3.
    const auto count = static_cast<std::size_t>(mapping.count);
    for (std::size_t i = at; i + 1 < count; ++i) {
        mapping.numbers[i] = mapping.numbers[i + 1];
        mapping.texts[i] = mapping.texts[i + 1];
    }
    mapping.numbers[count - 1] = 0;
    mapping.texts[count - 1].clear();
    --mapping.count;
}

void delete_term(CustomTable& terms, std::int16_t& count, std::size_t at)
{
    // The same shift as in delete_mapping and the same precondition: with a count of 0, last would
    // wrap round to a huge index.
    const auto last = static_cast<std::size_t>(count) - 1;
    for (std::size_t i = at; i < last; ++i)
        terms[i] = terms[i + 1];
    terms[last].clear();
    --count;
}

// The entry a D or E names, cleared from its row: its number, or -1 for none.
int chosen_entry(int row, int count)
{
    const int entry = ask_entry_number(row);
    // This check is what the delete functions depend on. In an empty table it turns down every
    // number, as 0 >= 0 already holds.
    if (entry < 0 || entry >= count)
        return -1;
    clear_row(row);
    return entry;
}

// The folder whose files a table is loaded from: the index's, or the current one.
std::string table_file_folder()
{
    const std::string folder = std::filesystem::path(index_path).parent_path().string();
    return folder.empty() ? "." : folder;
}

}  // namespace

void edit_user_translation()
{
    const int table = ask_table_number("translation");
    if (table < 0)
        return;
    // References to the global table and its count, so a file loaded by table number shows at the
    // next redraw.
    CustomTable& terms = CUSTOM[static_cast<std::size_t>(table)];
    std::int16_t& count = custom_counts[static_cast<std::size_t>(table)];
    std::size_t first = 0;
    for (;;) {
        draw_title(table, count, "User defined translation table number: ");
        for (std::size_t i = first;
             i < first + TERMS_PER_PAGE && i < static_cast<std::size_t>(count); ++i) {
            place_entry(i, first);
            // Shows the first 8 characters of a term that may have 14; substr from 0 is valid for
            // shorter and empty terms too.
            cprintf("%n%3d->%s", colour_information, i, std::string_view(terms[i]).substr(0, 8));
        }
        const KeyCode key = ask_choice(TRANSLATION_CHOICE_ROW);
        if (key == 'A') {
            add_term(terms, count);
        } else if (key == 'D' || key == 'E') {
            const int entry = chosen_entry(TRANSLATION_EDIT_ROW, count);
            if (entry >= 0 && key == 'D')
                delete_term(terms, count, static_cast<std::size_t>(entry));
            else if (entry >= 0)
                edit_text_at("Edit then press <ENTER> ==>", terms[static_cast<std::size_t>(entry)],
                             TRANSLATION_EDIT_ROW, static_cast<int>(TRANSLATION_TERM_MAX));
        } else if (key == 'N') {
            first = next_page(first, count);
        } else if (key == KEY_LOAD) {
            load_custom_table_file(table, false);
        } else {
            return;
        }
    }
}

void edit_user_mapping()
{
    const int table = ask_table_number("mapping");
    if (table < 0)
        return;
    VolumeMapping& mapping = MAPPING[static_cast<std::size_t>(table)];
    std::size_t first = 0;
    for (;;) {
        draw_title(table, mapping.count, "User defined mapping table number: ");
        for (std::size_t i = first;
             i < first + TERMS_PER_PAGE && i < static_cast<std::size_t>(mapping.count); ++i) {
            place_entry(i, first);
            // Two numbers of 8 columns, the arrow and 16 characters take 34 columns, which fits
            // the 40 of a list column as long as the numbers stay within their width.
            cprintf("%n%-8d%-8d->%s", colour_information, i, mapping.numbers[i],
                    std::string_view(mapping.texts[i]).substr(0, 16));
        }
        // Prompts are placed from the bottom of the screen here. With 25 rows that gives 22 and
        // 24, the fixed rows of the translation editor.
        const int last_row = screen_rows - 1;
        const KeyCode key = ask_choice(screen_rows - 3);
        if (key == 'A') {
            add_mapping(mapping);
        } else if (key == 'D' || key == 'E') {
            const int entry = chosen_entry(last_row, mapping.count);
            if (entry >= 0 && key == 'D')
                delete_mapping(mapping, static_cast<std::size_t>(entry));
            else if (entry >= 0)
                edit_mapping(mapping, static_cast<std::size_t>(entry));
        } else if (key == 'N') {
            first = next_page(first, mapping.count);
        } else if (key == KEY_LOAD) {
            load_custom_table_file(table, true);
        } else {
            return;
        }
    }
}

void load_custom_table_file(int table, bool mapping)
{
    // Every file of the folder: names without a dot too.
    const std::string search_path = table_file_folder() + "/*";
    const std::string_view prompt = mapping ? "Select the custom mapping file ==>"
                                            : "Select the custom translation file ==>";
    for (;;) {
        // Declared inside the loop so that a name that could not be opened is not carried into the
        // next choice.
        std::string chosen;
        if (select_file(search_path, chosen, prompt, LIST_DATES, 0) != KEY_ENTER ||
            chosen.empty())
            return;
        plat::fs::Stream stream = plat::fs::fopen(chosen, "rb");
        if (!stream) {
            show_error(MSG_CANT_USE_FILE_NAME, ERROR_BOX);
            continue;
        }
        if (mapping)
            load_mapping_file(table, stream);
        else
            load_translation_file(table, stream);
        return;
    }
}

}  // namespace veldor
