/*
 * Holds the settings menu of the HTML scan and the reading and writing of scan definition files.
 * The settings live in shared strings; the option table and the menu lines both point at these, so
 * editing, loading and resetting all change the same values. scan_patterns copies them into the
 * form the scan works with, so it should be called after the menu is done.
 */
#include "htmlscan/scan_settings.h"

#include "console/file_dialogs.h"
#include "console/formatted_output.h"
#include "console/help_pages.h"
#include "console/option_dialogs.h"
#include "console/option_keys.h"
#include "console/option_menu.h"
#include "console/program_exit.h"
#include "console/report_lines.h"
#include "console/screen.h"
#include "indexdata/colours.h"
#include "indexdata/option_text_file.h"

#include <array>

namespace veldor {

namespace {

constexpr std::string_view HELP_PAGE = "scan_html.htm";
constexpr std::string_view DEFAULT_FILE = "default9.scan";
constexpr std::size_t DESCRIPTION_SIZE = 255;
constexpr int PATTERN_SIZE = 100;
// The prompt accepts slightly less than the PATTERN_SIZE given for the same settings in the option
// table.
constexpr int PATTERN_MAXIMUM = 98;
constexpr int KEYS_ROW = 13;
constexpr KeyCode KEY_LOAD = 12;  // Ctrl-L
// The file prompts start in the default folder.
constexpr int IN_DEFAULT_FOLDER = 1;

// The first row is the description; the five after it must keep the order of pattern_lines,
// because scan_html_options finds a prompt's wording one row further down than its menu line.
const std::array<OptionDef, 6>& rows()
{
    static const std::array<OptionDef, 6> table = {{
        {"SCAN_DESCRIPTION", 0, "user's description of scan type", 255, &SCAN_DESCRIPTION, 0, 0},
        {"START_PATTERN", 0, "Wildcard pattern for start of hypertext target", PATTERN_SIZE,
         &START_PATTERN, 0, 0},
        {"MID_PATTERN", 0, "Wildcard pattern for middle of hypertext target", PATTERN_SIZE,
         &MID_PATTERN, 0, 0},
        {"END_PATTERN", 0, "Wildcard pattern for end of hypertext target", PATTERN_SIZE,
         &END_PATTERN, 0, 0},
        {"SCAN_HTEXT_BEFORE", 0, "Text starting hypertext link", PATTERN_SIZE,
         &SCAN_HTEXT_BEFORE, 0, 0},
        {"HREF_START_PATTERN", 0, "Wildcard pattern for hypertext link", PATTERN_SIZE,
         &HREF_START_PATTERN, 0, 0},
    }};
    return table;
}

struct PatternLine {
    const char* menu_text;
    std::string* value;
};

// The position gives the menu letter: the first line is 'A' and the last 'E'.
const std::array<PatternLine, 5>& pattern_lines()
{
    static const std::array<PatternLine, 5> lines = {{
        {"Pattern for start of target ", &START_PATTERN},
        {"Pattern for middle of target ", &MID_PATTERN},
        {"Pattern for end of target ", &END_PATTERN},
        {"Text starting link ", &SCAN_HTEXT_BEFORE},
        {"Text to recognize link ", &HREF_START_PATTERN},
    }};
    return lines;
}

void show_scan_options()
{
    select_palette(two_column_menus_palette);
    clear_screen();
    centred_line(colour_menu_inverted, "SCAN HYPERTEXT SETTINGS MENU", 0);
    int line = 0;
    for (const PatternLine& pattern : pattern_lines()) {
        line = option_line(line, pattern.menu_text);
        write_inverse_text(*pattern.value);
    }
    // The sixth line, so it answers to 'F' in scan_html_options.
    option_line(line, "Help ");
    cprintf("%h%nPress <ESC> to save defaults, ^L to load, $ to save option files, ? for help",
            KEYS_ROW << 8, colour_information);
    cprintf("%h%nChange options if needed then press <ENTER> to continue ==> ",
            (KEYS_ROW + 1) << 8, colour_question);
}

int save_definition(std::string_view path) { return scan_definition_write(path); }

}  // namespace

// With these values <a name="calves">Calves</a> splits as follows: the start pattern runs up to
// the first quote, calves is the name, "> is the middle, and Calves is the text before the end.
void reset_scan_settings()
{
    SCAN_DESCRIPTION = "Veldor Version 9 Scan Definition for HTML";
    START_PATTERN = "<a: *name: *=: *\"";
    MID_PATTERN = "\">";
    END_PATTERN = "</a>";
    SCAN_HTEXT_BEFORE = "<a href=\"";
    HREF_START_PATTERN = "<a *href *=?*</a>";
}

OptionTable scan_options() { return rows(); }

ScanPatterns scan_patterns()
{
    // Filled by position, so the order must match the fields of ScanPatterns; two strings swapped
    // here would still compile.
    return {START_PATTERN, MID_PATTERN, END_PATTERN, SCAN_HTEXT_BEFORE, HREF_START_PATTERN};
}

int scan_definition_read(plat::fs::Stream& stream)
{
    return option_def_read(stream, scan_options(), SCAN_DESCRIPTION, DESCRIPTION_SIZE);
}

int scan_definition_write(std::string_view file_name)
{
    // A failure to write goes to end_on_failure and is not reported by the return value, which can
    // only be 0.
    if (option_def_write(file_name, scan_options(), SCAN_DESCRIPTION) != 0) {
        end_on_failure("Can't create the scan definition file " + std::string(file_name),
                       colour_error);
    }
    return 0;
}

KeyCode scan_html_options()
{
    for (;;) {
        show_scan_options();
        // The key list must hold each key handled below; \x0c is KEY_LOAD.
        const KeyCode key = option_menu_keys("ABCDEF\x0c$\x1b\r\x11", KEY_ENTER, HELP_PAGE);
        if (key >= 'A' && key <= 'E') {
            const PatternLine& line = pattern_lines()[static_cast<std::size_t>(key - 'A')];
            // For 'C' the value is pattern_lines()[2] and the prompt rows()[3], both for
            // END_PATTERN.
            edit_field(rows()[static_cast<std::size_t>(key - 'A' + 1)].description, *line.value,
                       PATTERN_MAXIMUM);
            continue;
        }
        switch (key) {
        case 'F': show_help(HELP_PAGE); break;
        case KEY_LOAD:
            load_from_file("Select the scan definition file to load ==>", scan_definition_read,
                           "*.scan", IN_DEFAULT_FOLDER);
            break;
        case '$':
            save_with_description("Name the file to save the scan settings ==>", save_definition,
                                  "scan", SCAN_DESCRIPTION, "scan description file", "*.scan",
                                  IN_DEFAULT_FOLDER);
            break;
        // Escape offers to save the defaults and then shows the menu again; it does not leave it.
        case KEY_ESCAPE:
            save_configuration_dialog(DEFAULT_FILE, save_definition);
            break;
        default:
            // Keys with no case of their own end the menu. The caller goes on only with KEY_ENTER,
            // and changes made to the settings stay either way.
            return key;
        }
    }
}

}  // namespace veldor
