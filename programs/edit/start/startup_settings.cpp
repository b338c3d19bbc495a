/*
 * Reads the default settings files into the program's global options in two rounds, one before an
 * index is chosen and one after it is open. The first round looks for options and markup in the
 * default folder alone, since no index folder is known yet. The second lets later sources win over
 * earlier ones, so the order of its steps matters. What later start-up steps need to know is left
 * in StartupState.
 */
#include "start/startup_settings.h"

#include "files/settings_files.h"

#include "console/formatted_output.h"
#include "console/screen.h"
#include "indexdata/colours.h"
#include "indexdata/console_font.h"
#include "indexdata/folders.h"
#include "indexdata/index_definition.h"
#include "indexdata/ini_file.h"
#include "indexdata/keyboard_chars.h"
#include "indexdata/program_options.h"
#include "indexdata/unicode_table.h"
#include "indexdata/authority_settings.h"
#include "sortmerge/merge_definition.h"
#include "sortmerge/merge_settings.h"
#include "sortmerge/sort_definition.h"

#include <string>

namespace veldor {

namespace {

// Without a default folder the current folder stands in.
std::string in_default_dir(std::string_view name)
{
    return default_dir.empty() ? std::string(name) : default_dir + "/" + std::string(name);
}

plat::fs::File open_binary(const std::string& path)
{
    plat::fs::OpenFlags flags;
    // Denies sharing with other openers while the handle is held.
    flags.share = plat::fs::Share::deny_all;
    return plat::fs::open(path, flags);
}

// A default file read as a handle: from the index's folder when there, else the default one.
plat::fs::File open_config_file(std::string_view name)
{
    // A file that can't be opened in the index's folder, for whatever reason, leads on to the
    // default folder; the caller sees an empty handle only when both fail.
    if (const auto folder = index_folder()) {
        plat::fs::File file = open_binary(*folder + std::string(name));
        if (file)
            return file;
    }
    return open_binary(in_default_dir(name));
}

void load_colours_file()
{
    plat::fs::Stream stream = open_config_binary("default9.co9");
    if (stream)
        load_colours(stream);
}

void load_markup(plat::fs::File file, std::string_view announcement)
{
    // An empty handle means no markup file was found; returning here keeps the announcement off
    // the screen as well.
    if (!file)
        return;
    cprintf("%s", announcement);
    load_markup_file(file);
}

}  // namespace

void load_start_defaults(StartupState& state)
{
    apply_console_font(console_font_name);
    set_codepage_tables(code_page);
    start_unicode_table(default_dir);
    load_colours_file();
    if (plat::fs::Stream options = plat::fs::fopen(in_default_dir("default9.op9"), "rb")) {
        cprintf("Loading VELDOR options\n");
        load_program_options(options);
        // The loaded interval has to be copied before the global is zeroed. Without an options
        // file this block is skipped and `state` keeps its initial 300.
        state.save_interval = SAVE_INTERVAL;
        SAVE_INTERVAL = 0;
    }
    load_markup(open_binary(in_default_dir("default9.htx")), "Loading hypertext markup\n");
}

void load_default_macros()
{
    plat::fs::File file = open_config_file("default9.macros");
    if (file)
        load_macros_file(file);
}

void load_index_defaults(StartupState& state)
{
    if (plat::fs::Stream options = open_config_binary("default9.op9")) {
        cprintf("Loading defaults..\n");
        // Loading the options overwrites these three, which by now hold the open index's own
        // values, so they are saved around the call.
        const auto page_increment = PAGE_INCREMENT;
        const auto instamerge = INSTAMERGE;
        const auto formatted_list = FORMATTED_LIST;
        load_program_options(options);
        PAGE_INCREMENT = page_increment;
        INSTAMERGE = instamerge;
        FORMATTED_LIST = formatted_list;
    }
    // Has to follow the options file, whose country code would otherwise replace the one from the
    // command line.
    if (state.command_line.country_code)
        COUNTRY_CODE = static_cast<std::int16_t>(*state.command_line.country_code);
    // A resumed session already has its settings from the hand-over file, so the markup and
    // authority defaults are not loaded over them.
    if (!state.resumed_message) {
        load_markup(open_config_file("default9.htx"), "Loading hypertext markup defaults..\n");
        if (plat::fs::Stream authority = open_config_binary("default9.au9")) {
            cprintf("Loading authority table defaults..\n");
            load_authority_options(authority);
        }
    }
    // When linked, exactly one of the two flags becomes true; when not, both keep the value they
    // came with.
    if (LINK_CURRENT_TABLE_OF_AUTHORITIES) {
        state.regenerate_authority_table = REGENERATE_AUTHORITY_TABLE != 0;
        state.load_authority_table = REGENERATE_AUTHORITY_TABLE == 0;
    }
    if (plat::fs::Stream sort = open_config_binary("default9.sr9")) {
        cprintf("Loading Sort Definition..\n");
        load_sort_definition(sort);
        state.sort_definition_found = true;
    }
    if (plat::fs::Stream merge = open_config_binary("default9.mr9")) {
        cprintf("Loading merge definition\n");
        load_merge_definition(merge);
        state.merge_definition_found = true;
    }
}

void note_tables_code_page()
{
    // Reads the console's page at the time of the call, so it belongs after the definitions are
    // loaded, as in start_index_session.
    const int console_page = get_output_code_page();
    SORT_CODE_PAGE = static_cast<std::int16_t>(console_page);
    CAPS_CODE_PAGE = static_cast<std::int16_t>(console_page);
}

}  // namespace veldor
