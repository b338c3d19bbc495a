/*
 * Switches cumulative backup and autocomplete on or off and changes the console font. The on and
 * off functions differ only in the value and question they hand to a shared helper, which sets the
 * option variables and then offers to save a default file. Refusing the offer skips the file, but
 * the setting stays changed.
 */
#include "options/option_switches.h"

#include "authority/authority_table.h"
#include "files/settings_files.h"
#include "options/option_screen.h"

#include "console/file_dialogs.h"
#include "console/key_reader.h"
#include "indexdata/authority_settings.h"
#include "indexdata/console_font.h"
#include "indexdata/folders.h"
#include "indexdata/ini_file.h"
#include "indexdata/program_options.h"

#include <cstdint>
#include <string>
#include <string_view>

namespace veldor {

namespace {

// Only the answer 1 counts as yes; any other result leaves the default file unwritten.
bool keep_as_default(std::string_view question) { return ask_option_question(0, question) == 1; }

void set_cumulative_backup(std::int16_t on, std::string_view question)
{
    CUMULATIVE_BACKUP = on;
    if (keep_as_default(question))
        save_configuration_dialog("default9.op9",
                                  [](std::string_view path) { save_program_options(path); });
}

void set_autocomplete(std::int16_t on, std::string_view question)
{
    USE_AUTHORITY_TABLE = on;
    REGENERATE_AUTHORITY_TABLE = on;
    LINK_CURRENT_TABLE_OF_AUTHORITIES = on;
    if (on)
        generate_authority_table(true, 0);
    if (keep_as_default(question))
        save_configuration_dialog("default9.au9",
                                  [](std::string_view path) { save_authority_options(path); });
    // Set last, after the table is generated and the question answered, whatever the answer was.
    AUTOCOMPLETE_ON = on;
}

}  // namespace

void cumulative_backup_on()
{
    set_cumulative_backup(1, "Save Cumultative Backup-ON settings as default?");
}

void cumulative_backup_off()
{
    set_cumulative_backup(0, "Save Cumultative Backup-OFF settings as default?");
}

void autocomplete_on() { set_autocomplete(1, "Save autocomplete-ON settings as default?"); }

void autocomplete_off() { set_autocomplete(0, "Save autocomplete-OFF settings as default?"); }

void change_font(int mode)
{
    write_ini_file(default_dir + "/" + std::string(INI_FILE_NAME), console_font_name);
    change_console_font(mode);
    // Asking key_waiting before each get_key ends the loop once no key is left, instead of waiting
    // for one.
    while (key_waiting())
        get_key(0, 0);
    apply_console_font(console_font_name);
}

void change_font_from_menu() { change_font(2); }

}  // namespace veldor
