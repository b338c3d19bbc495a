/*
 * Ends a session: the logs are closed, the histories, word lists and definition are written to
 * files named after the index, the lists are freed, and the program exits with the caller's code.
 * The order matters, because the saves read the same shared lists that the release then destroys.
 * A save reported as failed does not stop the ones after it.
 */
#include "leave/leave_finish.h"

#include "authority/authority_table.h"

#include "console/error_display.h"
#include "console/message_printer.h"
#include "console/program_exit.h"
#include "console/report_lines.h"
#include "console/string_list.h"
#include "indexdata/authority_settings.h"
#include "indexdata/code_pairs.h"
#include "indexdata/disk_space.h"
#include "indexdata/folders.h"
#include "indexdata/index_definition.h"
#include "indexdata/list_file.h"
#include "indexdata/message_codes.h"
#include "indexdata/open_index.h"
#include "indexdata/program_options.h"
#include "indexdata/recent_list.h"
#include "indexdata/unicode_table.h"
#include "indexdata/word_list_files.h"
#include "indexdata/word_lists.h"

#include <string>

namespace veldor {

namespace {

void report_unsaved(int result, std::string_view path)
{
    // Zero is success; any other result shows the box with the path and returns, so the caller
    // goes on to its next file.
    if (result != 0)
        show_error(MSG_CANT_SAVE_FILE, ERROR_BOX, path);
}

void close_session_logs()
{
    // The stopping time has to be logged before the close. A close that fails is treated as a full
    // disk.
    if (FILE_FLAG && list_file) {
        log_stopping_time();
        if (!close_list_file())
            disk_full_exit();
    }
    if (list_on_printer && message_printer) {
        std::string stamp;
        list_file_line(" --- STOPPING TIME ==> ", 0);
        list_file_line(date_time_stamp(stamp), 1);
        message_printer.reset();
    }
}

// A history file that did not load as one is the user's to mend: what it holds stays on disk.
bool histories_file_damaged(const std::string& path)
{
    // Loading into a scratch set leaves index_histories, which is still to be saved, untouched.
    // Only the damaged result counts: after any other the save goes ahead.
    StringListSet scratch;
    const bool damaged = string_list_set_load(scratch, path) == STRING_LIST_FILE_DAMAGED;
    string_list_set_free(scratch);
    return damaged;
}

void save_histories_and_lists(const std::string& index)
{
    if (KEEP_SCROLL_BUFFER && recent_list_save(entry_buffer, index, ENTRY_BUFFER_EXTENSION) != 0)
        show_error(MSG_CANT_SAVE_SCROLL_BUFFER, ERROR_BOX);
    if (LINK_CURRENT_TABLE_OF_AUTHORITIES)
        save_index_authority_table(index);
    // Built only for the error message; the save itself takes the index and the extension
    // separately.
    const std::string commands = index + "." + std::string(COMMAND_HISTORY_EXTENSION);
    report_unsaved(recent_list_save(command_history, index, COMMAND_HISTORY_EXTENSION), commands);

    // The suffix is added to the whole path and replaces no extension: "book.x" gives
    // "book.x.strings".
    const std::string strings = index + ".strings";
    if (!histories_file_damaged(strings))
        report_unsaved(string_list_set_save(index_histories, strings), strings);
    report_unsaved(keyword_list_save(keyword_table, index + ".kwd"), index + ".kwd");
    report_unsaved(code_pairs_save(pair_table, index + ".pairs"), index + ".pairs");
    report_unsaved(keyword_list_save(changed_words, index + ".rpl"), index + ".rpl");
    report_unsaved(ignored_words_save(ignored_words, index + ".ign"), index + ".ign");
    write_index_definition(index + ".vd9");
}

void release_lists()
{
    recent_list_free(entry_buffer);
    recent_list_free(command_history);
    keyword_list_destroy(keyword_table);
    keyword_list_destroy(changed_words);
    ignored_words_destroy(ignored_words);
    code_pairs_destroy(pair_table);
    // The other programs take their replacement codes from this file.
    report_unsaved(save_shared_unicode_table(default_dir),
                   unicode_file_path(default_dir, SHARED_UNICODE_FILE));
    // Stays after the shared save, which is passed only the folder and so takes its codes from
    // program state.
    use_default_unicode_codes();
    unicode_table_destroy(unicode_table);
}

}  // namespace

void finish_session(std::string_view index_path, int exit_code)
{
    close_session_logs();
    save_histories_and_lists(std::string(index_path));
    release_lists();
    program_exit(exit_code);
}

}  // namespace veldor
