/*
 * Draws the index status rows and the full information screen, and turns the code lists of
 * word-processor definitions into text files. The values shown come from session globals and
 * system calls, read at the moment of drawing. The information screen prints the system's lines,
 * calls the status rows, then lets the remaining lines flow below them. Maintenance takes one file
 * name to the index's folder and to the default folder; each definition that opens is read into a
 * string list and saved under a changed extension.
 */
#include "information/program_information.h"

#include "main_screen/main_menu_screen.h"

#include "console/formatted_output.h"
#include "console/help_pages.h"
#include "console/key_reader.h"
#include "console/program_exit.h"
#include "console/screen.h"
#include "console/string_list.h"
#include "indexdata/authority_settings.h"
#include "indexdata/batch_file.h"
#include "indexdata/colours.h"
#include "indexdata/console_font.h"
#include "indexdata/folders.h"
#include "indexdata/index_definition.h"
#include "indexdata/ini_file.h"
#include "indexdata/memory_pool.h"
#include "indexdata/program_options.h"
#include "indexdata/program_title.h"
#include "indexdata/session.h"
#include "indexdata/vwp_codes.h"
#include "platform/clock.h"
#include "sortmerge/merge_settings.h"

#include <string>

namespace veldor {

namespace {

// Fixed, so the prompt stays on row 20 whether the lines above end on row 14 or, under automatic
// sort, on row 15.
constexpr int KEY_PROMPT_ROW = 20;
// The longest value of VELDOR9 shown, its terminator counted.
constexpr std::size_t ENVIRONMENT_VALUE_ROOM = 255;

constexpr std::string_view on_off(int flag) { return flag ? "On" : "Off"; }

// The name the system's version goes by; none for versions without one.
std::string_view windows_name(int major, int minor)
{
    // The pairs exclude each other, so their order is free. Version 10.0 matches none and gives an
    // empty name; the screen then reads "Windows  is in use" with two spaces.
    if (major == 6 && minor == 0)
        return "Vista or Server 2008";
    if (major == 6 && minor == 1)
        return "7 or Windows Server 2008 R2";
    if (major == 6 && minor == 2)
        return "8 or Windows Server 2012";
    if (major == 5 && minor == 1)
        return "XP";
    if (major == 5 && minor == 2)
        return "Windows Server 2003";
    return {};
}

void show_environment_variable()
{
    const std::string value = environment_value("VELDOR9");
    // With the terminator counted, a value of 254 characters is still shown; one of 255 gives 256
    // > 255 and takes the same branch as an unset variable.
    if (value.empty() || value.size() + 1 > ENVIRONMENT_VALUE_ROOM)
        cprintf("%nVeldor Environment Variable: not defined\n", colour_information);
    else
        cprintf("%nVELDOR9 Environment Variable: %n%s\n", colour_information, colour_emphasis,
                value);
}

// Returns a view into INDEX_DESCRIPTION, not a copy, so it must be used before that global
// changes. Only the view is shortened; the stored description keeps its marker.
std::string_view description_without_open_marker()
{
    std::string_view description = INDEX_DESCRIPTION;
    if (description.starts_with(CURRENTLY_OPEN_STRING))
        description.remove_prefix(CURRENTLY_OPEN_STRING.size());
    return description;
}

// A definition opened for reading, as the printing program may be writing it.
plat::fs::File open_definition(const std::string& path)
{
    return plat::fs::open(path, plat::fs::OpenFlags{});
}

}  // namespace

void show_index_status()
{
    // For 3725 seconds the row shows 3725 / 3600 = 1 hr, 125 / 60 = 2 min and 3725 % 60 = 5
    // seconds. Hours are not folded into days: 90000 seconds show as 25 hr.
    const std::int64_t elapsed = plat::clock().now_seconds() - session_start_time;
    // Here %n takes a colour and %h a position with the row in the high byte, so 3 << 8 is row 3,
    // column 0. The arguments must keep the order of the markers, colours included.
    cprintf("%h%nTime this session: %n%w%n hr, %n%w%n min, %n%w%n seconds", 3 << 8,
            colour_information, colour_emphasis, elapsed / 3600, colour_information,
            colour_emphasis, elapsed % 3600 / 60, colour_information, colour_emphasis,
            elapsed % 60, colour_information);
    cprintf("%h%nAutocomplete is %n%s%n.  Cumulative backups are %n%s%n", 4 << 8,
            colour_information, colour_emphasis, on_off(AUTOCOMPLETE_ON), colour_information,
            colour_emphasis, on_off(CUMULATIVE_BACKUP), colour_information);
    cprintf("%h%nIndex description: %n%s", 5 << 8, colour_information, colour_emphasis,
            description_without_open_marker());
    // The second %h moves to row 7 within this call. The two calls that follow set no position and
    // continue that row, so they must stay in this order.
    cprintf("%h%nOptions loaded: %n%s%n.%hAutomatic merge %n%s.  ", 6 << 8, colour_information,
            colour_emphasis, MEGA_DESCRIPTION, colour_information, 7 << 8, colour_emphasis,
            on_off(INSTAMERGE));
    cprintf("%nAutomatic sort %n%s.", colour_information, colour_emphasis, on_off(INSTASORT));
    if (INSTAMERGE && INSTASORT)
        cprintf("  %nCross reference check: %n%s", colour_information, colour_emphasis,
                on_off(CROSS_REFERENCE));
    cprintf("%h%nMaximum length: %n%d", 8 << 8, colour_information, colour_emphasis, RECSIZE);
    // Row 8 has no line end yet, so the memory figures can follow on it. Without automatic sort
    // row 9 is left untouched and no average is measured.
    if (!INSTASORT)
        return;
    const std::int64_t average = measure_average_entry_length();
    cprintf("%n.  RAM available: %n%ld %nbytes.%hAverage length %n%d%n.  Total entries/Maximum "
            "%n%ld%n/%n%ld%n",
            colour_information, colour_emphasis, pool_free_bytes(), colour_information, 9 << 8,
            colour_emphasis, average, colour_information, colour_emphasis, entry_count,
            colour_information, colour_emphasis, entry_capacity, colour_information);
}

void show_program_information()
{
    int minor = 0;
    std::string description;
    const int major = get_windows_version(minor, description);
    cprintf("\f%nWindows major.minor version = %n%d.%d\n%nWindows version description = %n%s\n",
            colour_information, colour_emphasis, major, minor, colour_information,
            colour_emphasis, description);
    cprintf("%nWindows %s%n is in use\n", colour_information, windows_name(major, minor),
            colour_information);
    // The status sets its own rows and leaves the cursor on its last one, row 8 or, under
    // automatic sort, row 9. The line feed that opens the version text steps below it, so the
    // later lines shift with the status.
    show_index_status();
    cprintf("\n%nVersion: %n%s\n", colour_information, colour_emphasis, program_title);
    cprintf("%nVeldor Default Directory: %n%s\n", colour_information, colour_emphasis, default_dir);
    show_environment_variable();
    cprintf("%nVELDOR Program Folder %n%s\n", colour_information, colour_emphasis, program_dir);
    cprintf("%nFont: %n%s. %npoint size: %n%d\n", colour_information, colour_emphasis,
            console_font_name, colour_information, colour_emphasis, console_font_size);
    // __DATE__ is the day this source file was compiled; a build that recompiles only other files
    // leaves it unchanged.
    cprintf("%nDate compiled: %n%s", colour_information, colour_emphasis, __DATE__);
    cprintf("\n%h%nPress any key ==>\x0f", KEY_PROMPT_ROW << 8, colour_question);
    await_key();
}

KeyCode maintenance_options()
{
    cprintf("\f\n\nVeldor Mainentance Options (not required for normal users)");
    // A refused definition or a failed save asks for a key of its own here, so the key awaited
    // afterwards is a separate one.
    export_wp_definition_text("default9.vwp");
    return await_key();
}

void export_wp_definition_text(std::string_view name)
{
    // Without an index folder only the default folder is tried. The folder's text is joined to the
    // name directly, so it must already end with a separator, unlike default_dir below.
    if (const auto folder = index_folder()) {
        const std::string path = *folder + std::string(name);
        if (plat::fs::File file = open_definition(path))
            write_wp_codes_as_text(path, file);
    }
    // When the index lies in the default folder, both paths name the same file and it is processed
    // twice.
    const std::string path = default_dir + "/" + std::string(name);
    if (plat::fs::File file = open_definition(path))
        write_wp_codes_as_text(path, file);
}

void write_wp_codes_as_text(std::string_view name, plat::fs::File& file)
{
    StringList codes;
    // A definition of the wrong kind leaves the list empty; the save still runs, and the text file
    // holds only the count 0.
    read_vwp_codes(file, codes);
    std::string text_name(name);
    const std::size_t dot = text_name.find_last_of('.');
    const std::size_t slash = text_name.find_last_of('/');
    // A dot counts as the extension's only after the last slash. "/books/default9.vwp" loses
    // ".vwp", while in "/my.books/default9" the dot at 3 lies before the slash at 9 and the
    // folder's name stays whole.
    if (dot != std::string::npos && (slash == std::string::npos || dot > slash))
        text_name.erase(dot);
    text_name += ".txt";
    if (string_list_save(codes, text_name) != 0)
        press_any_key("Can't save\n");
}

}  // namespace veldor
