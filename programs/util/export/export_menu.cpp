/*
 * Lets the user set up an export on a menu and then runs it. A loop redraws the menu from the
 * settings and the file name, both kept for one visit, and waits for a key. A letter changes a
 * setting and comes back; Enter asks before replacing an existing file, opens the new one and
 * hands it to export_index with the settings. A file that can't be opened leads back to the menu
 * with a message, while an export that has run, whole or not, ends the visit.
 */
#include "export/export_menu.h"

#include "choosers/file_type_choice.h"
#include "export/export_index.h"

#include "console/drive_chooser.h"
#include "console/file_selector.h"
#include "console/formatted_output.h"
#include "console/index_descriptions.h"
#include "console/key_codes.h"
#include "console/key_reader.h"
#include "console/message_box.h"
#include "console/option_dialogs.h"
#include "console/option_keys.h"
#include "console/option_menu.h"
#include "console/report_lines.h"
#include "console/resolve_path.h"
#include "console/screen.h"
#include "console/yes_no.h"
#include "indexdata/batch_file.h"
#include "indexdata/colours.h"
#include "indexdata/handover_file.h"
#include "indexdata/index_definition.h"
#include "platform/files.h"

#include <array>
#include <string>

namespace veldor {

namespace {

constexpr std::string_view EXPORT_HELP = HELP_PAGE_NOT_READY;
constexpr int PROMPT_ROW = 10;
constexpr int CREATED_BOX_COLUMN = 10;
constexpr int CREATED_BOX_ROW = 12;

// Indexed by the ENCODING_ values 0 to 2, so the order must follow those constants.
constexpr std::array<std::string_view, 3> encoding_names = {
    "ANSI (Windows)", "DOS (Codepage 850)", "DOS (Codepage 437)"};

// A value outside the array gives an empty name, so the menu shows a blank there instead of
// reading past the end.
std::string_view name_of(std::span<const std::string_view> names, int value)
{
    return value >= 0 && value < static_cast<int>(names.size())
               ? names[static_cast<std::size_t>(value)]
               : std::string_view{};
}

void wait_any_key(std::string_view text)
{
    cprintf("%n%sPress any key ==> ", colour_question, text);
    await_key();
}

void draw_menu(const ExportSettings& settings, const std::string& name, bool open_failed)
{
    select_palette(two_column_menus_palette);
    set_cursor_shape(CURSOR_BLOCK);
    clear_screen();
    centred_line(colour_menu_inverted, "VELDOR EXPORT MENU", 0);
    // clear_screen would wipe a message shown when the opening failed, so the failure is carried
    // here in open_failed and shown on the redrawn menu.
    if (open_failed)
        cprintf("%h%nCan't open file: %s", (screen_rows - 1) << 8, colour_error, name);
    cprintf("%h%nThis option allows you to make files suitable for loading into other programs,"
            "\nin particular database programs.",
            (screen_rows - 5) << 8, colour_information);
    // Each call takes the line the one before returned. The seven options stand in the order of
    // the cases 'A' to 'G' in change_setting; one added or moved here needs those cases, and
    // perhaps the key list in export_menu, changed with it.
    int line = option_line(0, "Select type of file to create ");
    cprintf("%s", name_of(EXPORT_FILE_TYPE_NAMES, settings.file_type));
    line = option_line(line, "Fixed number of fields? ");
    show_yes_no(settings.fixed_fields);
    line = option_line(line, "Number of fields if fixed ");
    cprintf("%d", settings.field_count);
    line = option_line(line, "Help in selecting the number of fields");
    line = option_line(line, "Strip control codes? ");
    show_yes_no(settings.strip_codes);
    line = option_line(line, "Character encoding? ");
    cprintf("%s", name_of(encoding_names, settings.encoding));
    option_line(line, "Name of export file: ");
    cprintf("%s", name);
    cprintf("%h%nSelect as required; press <ENTER> to start ==> ", PROMPT_ROW << 8,
            colour_question);
}

void show_fields_help()
{
    clear_screen();
    centred_line(colour_menu_inverted, "HELP ON EXPORTING FILES", 2);
    // The advice in numbers: entries of up to 4 heading levels need 5 fields. With 4 fields, the
    // headings a, b, c, d would come out as "a", "b" and "c, d" before the last field.
    cprintf("%n"
            "A database file holds one entry a line, each field between double quotes and the\n"
            "fields separated by commas. Without a fixed number of fields, an entry has as many\n"
            "fields as it has heading levels, and one more for its page numbers and its\n"
            "cross-reference, as they stand in the entry.\n\n"
            "With a fixed number of fields, every line has that many: each heading level in a\n"
            "field of its own and the page numbers in the last field. An entry with fewer\n"
            "heading levels is padded with blank fields; the headings of an entry with more\n"
            "levels than there are fields for are put together, separated by commas, in the\n"
            "last field but one. The last field is blank when an entry has neither page\n"
            "numbers nor a cross-reference.\n\n"
            "Choose one field more than the most heading levels of your entries, so that each\n"
            "level keeps a field of its own.\n\n",
            colour_information);
    wait_any_key("");
}

// Any answer but 1 counts as no, so a setting is turned on, or a file replaced, only by a clear
// yes.
bool yes(std::string_view question)
{
    return ask_yes_no(0, question, colour_question, colour_menu_selected, colour_menu_hot_letter,
                      EXPORT_HELP) == 1;
}

// The check after the switch runs whatever the key was, so the order of the choices does not
// matter: a yes under 'B' while the type is EXPORT_CINDEX is undone at once, and choosing that
// type clears an earlier yes, which does not come back when the type is changed again.
void change_setting(KeyCode key, ExportSettings& settings, std::string& name)
{
    switch (key) {
    case 'A':
        settings.file_type = choose_export_file_type(settings.file_type);
        break;
    case 'B':
        settings.fixed_fields = yes("Do you want a fixed number of fields in the database file?");
        break;
    case 'C':
        // append_headings gives field_count - 2 headings a field of their own, as an unsigned
        // number, so the count must not fall below 2. With 2, all headings share one field; with
        // 21, the first 19 stand alone.
        settings.field_count = number_box("number of fields", settings.field_count,
                                          EXPORT_FIELDS_MIN, EXPORT_FIELDS_MAX, -1, -1);
        break;
    case 'D':
        show_fields_help();
        break;
    case 'E':
        // export_line heeds this for the database type only: a text file keeps its codes, and the
        // Cindex form translates them.
        settings.strip_codes =
            yes("Do you want VELDOR control codes (\\^{}~)\nremoved from the database file?");
        break;
    case 'F':
        settings.encoding = choose_encoding(settings.encoding);
        break;
    case 'G':
        ask_export_file_name(name);
        break;
    default:
        break;
    }
    // The other program's file has as many fields as each entry has levels.
    if (settings.file_type == EXPORT_CINDEX)
        settings.fixed_fields = false;
}

// An existing file is replaced only when the user says so.
bool may_write(const std::string& name)
{
    if (!plat::fs::exists(name))
        return true;
    clear_screen();
    return yes("The file " + name + " already exists.\nDo you want to replace it?");
}

void show_created(const std::string& name, std::int32_t lines)
{
    std::string text;
    format_to_buffer(text, 600, "Export file created: %s\nNumber of lines: %d\nPress any key ==>",
                     name, lines);
    MessageBox box;
    MessageBoxGuard guard{box};
    message_box_create(box, text, colour_information_box, CREATED_BOX_COLUMN, CREATED_BOX_ROW);
    message_box_wait(box);
}

}  // namespace

bool is_index_file(std::string_view name)
{
    // Runs to final_batch, one batch further than the export reads, because the queries and
    // keyword records must not be overwritten either.
    for (int batch = 1; batch <= final_batch; ++batch)
        if (plat::fs::same_file(name, batch_file_name(index_path, batch)))
            return true;
    for (const std::string& own : {index_path + ".vd9", handover_file_name(index_path),
                                   index_path + ".kwd", index_path + ".pairs"})
        if (plat::fs::same_file(name, own))
            return true;
    return false;
}

// `name` takes a new value only when the choice passes both checks; leaving either dialog keeps
// the old one. A refused name starts again at the drive question.
void ask_export_file_name(std::string& name)
{
    const std::string kept = name;
    for (;;) {
        clear_screen();
        if (choose_drive("Select drive letter for the export file ==> ", EXPORT_HELP, 0, 2) ==
            KEY_ABANDON) {
            name = kept;
            return;
        }
        const std::size_t slash = name.rfind('/');
        const std::string folder = slash == std::string::npos ? "" : name.substr(0, slash + 1);
        // Set afresh from `name` in each round, so a refused choice is not offered again.
        std::string chosen = name;
        if (select_file(folder + "*.TXT", chosen, "Name the export file ==>", LIST_DATES, 1) !=
            KEY_ENTER) {
            name = kept;
            return;
        }
        // Only a name that resolve_path accepts is compared with the index's files. Without that
        // comparison an export could replace a batch of the very index it reads.
        if (resolve_path(chosen) == 1 && !is_index_file(chosen)) {
            name = chosen;
            return;
        }
        clear_screen();
        cprintf("%nCan't use this name: %s\n", colour_error, chosen);
        wait_any_key("");
    }
}

void export_menu()
{
    // The settings start from their defaults at each call: a database file without a fixed number
    // of fields, codes kept, code page 850.
    ExportSettings settings;
    std::string name = index_path + ".TXT";
    bool open_failed = false;
    for (;;) {
        draw_menu(settings, name, open_failed);
        const KeyCode key = option_menu_keys("ABCDEFG\x11\r", KEY_ENTER, EXPORT_HELP);
        if (key == KEY_ABANDON)
            return;
        if (key != KEY_ENTER) {
            change_setting(key, settings, name);
            continue;
        }
        if (!may_write(name))
            continue;
        // Made inside the loop, so each attempt opens the name as it then stands, and only after
        // the user has agreed to a replacement.
        plat::fs::Replacement file(name);
        open_failed = !file.file().is_open();
        if (open_failed)
            continue;
        clear_screen();
        // A result of -1 gets no box, as the user has interrupted or already seen the error. 0 is
        // a success: an index without entries still gets its file.
        const std::int32_t lines = export_index(settings, file);
        if (lines >= 0)
            show_created(name, lines);
        return;
    }
}

}  // namespace veldor
