/*
 * Puts the library's global state back to its start by calling the reset function of one unit
 * after another. The calls run from the platform layer through the console and the index data to
 * sorting and merging. Nothing is returned or checked along the way, so the function itself has no
 * failure to report.
 */
#include "indexdata/library_state.h"

#include "console/edit_state.h"
#include "console/formatted_output.h"
#include "console/help_pages.h"
#include "console/key_reader.h"
#include "console/keyboard_macros.h"
#include "console/line_editor.h"
#include "console/message_printer.h"
#include "console/program_exit.h"
#include "console/program_hooks.h"
#include "console/screen.h"
#include "console/screen_redraw.h"
#include "console/text_window.h"
#include "indexdata/authority_settings.h"
#include "indexdata/batch_file.h"
#include "indexdata/case_tables.h"
#include "indexdata/code_pairs.h"
#include "indexdata/char_pickers.h"
#include "indexdata/colours.h"
#include "indexdata/console_font.h"
#include "indexdata/disk_space.h"
#include "indexdata/entry_checks.h"
#include "indexdata/entry_store.h"
#include "indexdata/followed_entries.h"
#include "indexdata/entry_structure.h"
#include "indexdata/default_folder_hold.h"
#include "indexdata/folders.h"
#include "indexdata/handover_file.h"
#include "indexdata/index_definition.h"
#include "indexdata/ini_code_page_notice.h"
#include "indexdata/ini_file.h"
#include "indexdata/keyboard_chars.h"
#include "indexdata/library_variant.h"
#include "indexdata/list_file.h"
#include "indexdata/listed_entries.h"
#include "indexdata/load_correction.h"
#include "indexdata/memory_pool.h"
#include "indexdata/open_index.h"
#include "indexdata/page_ref_parser.h"
#include "indexdata/page_renumbering.h"
#include "indexdata/program_options.h"
#include "indexdata/recent_list.h"
#include "indexdata/search_mode.h"
#include "indexdata/see_references.h"
#include "indexdata/session.h"
#include "indexdata/sort_letter.h"
#include "indexdata/unicode_table.h"
#include "indexdata/word_lists.h"
#include "platform/clipboard.h"
#include "platform/process.h"
#include "sortmerge/abandon_sort.h"
#include "sortmerge/batch_sort.h"
#include "sortmerge/sort_ahead.h"
#include "sortmerge/collation_tables.h"
#include "sortmerge/merge_driver.h"
#include "sortmerge/merge_settings.h"
#include "sortmerge/run_files.h"
#include "sortmerge/sort_comparison.h"
#include "sortmerge/sort_definition.h"
#include "sortmerge/sort_menus.h"
#include "sortmerge/sort_settings.h"

namespace veldor {

// Lets one process load or test several times from the same start: after a legacy option file has
// set INSERT_FLAG to 0, for instance, this brings it back to 1. A unit that gains global state
// needs its reset called here, or its values carry over into the next run.
void reset_library_state()
{
    plat::clip::reset_clipboard();
    plat::proc::reset_child_hooks();

    reset_screen_state();
    forget_open_windows();
    reset_screen_redraws();
    reset_formatted_output();
    reset_key_reader();
    reset_edit_state();
    // A macro placed in a slot as a test's starting point has to be written after this call.
    reset_keyboard_macros();
    reset_help_hooks();
    reset_message_printer();
    reset_program_exit();
    reset_program_hooks();

    reset_library_variant();
    // The legacy option reader builds its field tables once and keeps pointers to the setting
    // variables in them, so a reset has to assign to the same variables and not replace them.
    reset_program_options();
    reset_folders();
    reset_default_folder_hold();
    reset_session();
    reset_index_definition();
    reset_handover_file();
    reset_authority_settings();
    reset_search_mode();
    // The same holds for the colour roles, whose addresses those field tables also keep.
    reset_colours();
    reset_ini_file();
    reset_ini_code_page_notice();
    reset_console_font();
    reset_case_tables();
    reset_keyboard_chars();
    reset_char_pickers();
    reset_unicode_codes();
    reset_batch_files();
    reset_listed_entries();
    reset_memory_pool();
    reset_disk_space();
    reset_entry_store();
    reset_followed_entries();
    reset_entry_structure();
    reset_sort_letter();
    reset_hypertext_link();
    reset_see_references();
    reset_word_lists();
    reset_page_ref_parser();
    reset_page_renumbering();
    reset_list_file();
    reset_recent_lists();
    reset_code_pairs();
    reset_open_index();

    reset_collation_tables();
    reset_sort_settings();
    reset_sort_definition();
    reset_sort_menus();
    reset_merge_settings();
    reset_merge_driver();
    // Declared with the index data units, but reset here among the merge and sort units.
    reset_load_correction();
    reset_sort_comparison();
    reset_batch_sort();
    reset_sort_ahead();
    reset_sort_in_progress();
    reset_abandon_checks();
    reset_run_files();
}

}  // namespace veldor
