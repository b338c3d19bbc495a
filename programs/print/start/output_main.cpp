/*
 * Brings the output program up and hands control to a quick file or to the menu. The steps work on
 * shared global state, so their order matters: the entry buffer is allocated, the definitions fill
 * its front, and the rest becomes the text pool. The status read from the hand-over file is
 * carried along to the exit, where it is written back or replaced.
 */
#include "start/output_main.h"

#include "codes/definition_files.h"
#include "state/entry_buffer.h"
#include "start/intro_notice.h"
#include "options/layout_file.h"
#include "options/layout_options.h"
#include "start/output_command_line.h"
#include "start/output_menu.h"
#include "state/output_state.h"
#include "pagesort/page_sort.h"
#include "codes/replacement_codes.h"
#include "wpfiles/wp_files.h"

#include "console/component_switches.h"
#include "console/program_exit.h"
#include "console/screen.h"
#include "indexdata/colours.h"
#include "indexdata/console_font.h"
#include "indexdata/default_folder_hold.h"
#include "indexdata/folders.h"
#include "indexdata/handover_file.h"
#include "indexdata/index_definition.h"
#include "indexdata/ini_file.h"
#include "indexdata/keyboard_chars.h"
#include "indexdata/launcher_codes.h"
#include "indexdata/program_options.h"
#include "indexdata/program_title.h"
#include "indexdata/subprogram_routines.h"
#include "indexdata/unicode_table.h"
#include "indexdata/word_list_files.h"
#include "indexdata/word_lists.h"
#include "sortmerge/sort_comparison.h"

#include <string>
#include <vector>

namespace veldor {

namespace {

void apply_command_line(const OutputCommandLine& line)
{
    // Without a country switch the global keeps the value it has.
    if (line.country_code)
        COUNTRY_CODE = static_cast<std::int16_t>(*line.country_code);
    apply_component_folders(line);
}

// The output's text pool is the entry buffer behind the loaded definitions' codes.
void hand_entry_buffer_to_text_pool()
{
    // Must follow the loading of the definitions, because the base is taken from the buffer's free
    // position at this moment. If the codes end at 1200 in a block of 300000 bytes, base and
    // next_free are both 1200 and 298800 bytes are left for texts.
    TextPool& pool = output_state.text_pool;
    pool.block = {output_entry_buffer.start(), static_cast<std::size_t>(output_entry_buffer.size)};
    pool.base = static_cast<std::size_t>(output_entry_buffer.free);
    pool.next_free = pool.base;
}

void load_default_colours()
{
    if (plat::fs::Stream stream = open_config_text("default9.co9"))
        load_colours(stream);
}

// The sort's changed words and ignored words, which the output's comparison of entries uses.
void load_default_word_lists()
{
    // Each list is created before its file is tried, so the comparison has a list to work with
    // even when the file cannot be opened.
    keyword_list_create(changed_words, KEYWORD_LIST_CHANGED_WORDS);
    if (plat::fs::Stream stream = open_config_text("default9.rpl"))
        keyword_list_read(changed_words, stream);
    ignored_words_create(ignored_words);
    if (plat::fs::Stream stream = open_config_text("default9.ign"))
        ignored_words_read(ignored_words, stream);
}

// -R or -T: the quick file and back to the index. The hand-over status says printing was done
// only when the file was made.
[[noreturn]] void make_quick_file_and_leave(std::string_view kind, std::int16_t status)
{
    // On failure the status read at start goes back unchanged. The function never returns, since
    // the program's exit is a thrown ProgramExit.
    const bool made = make_quick_file(kind);
    set_cursor(0, screen_rows - 1);
    write_handover_file(index_path, made ? static_cast<std::int16_t>(EXIT_PRINT) : status);
    program_exit(0);
}

void load_default_layout()
{
    // The defaults go in first, so the layout is complete when there is no default file.
    reset_layout();
    if (plat::fs::Stream stream = open_config_binary("default9.lay"))
        load_layout_file(stream);
}

}  // namespace

void output_main(std::span<const std::string_view> arguments)
{
    const OutputCommandLine line =
        read_output_command_line({arguments.begin(), arguments.end()});
    apply_command_line(line);

    console_init();
    set_console_title(program_title);
    apply_console_font(console_font_name);
    set_codepage_tables(code_page);
    start_shared_unicode_table(default_dir);
    load_default_colours();
    allocate_page_sort_table();

    allocate_entry_buffer(line.entry_buffer_request);
    start_fixed_codes();
    // Kept until the exit, which needs it to decide what to write back.
    const std::int16_t status = read_handover_file(index_path);
    load_default_word_lists();
    load_default_definitions();

    hand_entry_buffer_to_text_pool();
    load_default_layout();
    restore_killed_quick_file();
    set_sort_comparison();
    set_console_title(std::string(program_title) + ": " + index_path);
    // With both switches only the RTF file is made.
    if (line.quick_rtf)
        make_quick_file_and_leave(QUICK_RTF, status);
    if (line.quick_text)
        make_quick_file_and_leave(QUICK_TEXT, status);

    // Reached only without a quick-file switch, so a quick run shows no notice.
    run_once_notice(INTRO_NOTICE_MARKER, show_intro_help);
    output_menu_loop(index_path, status);
}

}  // namespace veldor
