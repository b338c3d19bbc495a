#include "indexdata/open_index.h"

#include "console/error_display.h"
#include "console/formatted_output.h"
#include "console/message_box.h"
#include "console/screen.h"
#include "indexdata/backup_names.h"
#include "indexdata/batch_file.h"
#include "indexdata/batch_record_length.h"
#include "indexdata/code_pairs.h"
#include "indexdata/colours.h"
#include "indexdata/earlier_sort_order.h"
#include "indexdata/index_definition.h"
#include "indexdata/list_file.h"
#include "indexdata/memory_pool.h"
#include "indexdata/message_codes.h"
#include "indexdata/named_code_refiling.h"
#include "indexdata/page_order_leftovers.h"
#include "indexdata/program_options.h"
#include "indexdata/recent_list.h"
#include "indexdata/session.h"
#include "indexdata/word_list_files.h"
#include "indexdata/word_lists.h"
#include "platform/files.h"

#include <optional>
#include <string>
#include <string_view>

namespace veldor {

namespace {

constexpr int NOTE_COLUMN = 3;
constexpr int NOTE_ROW = 5;

// Automatic sort comes on for an index in alphabetical order unless the session resumes from
// the hand-over file, and stays off with -A. The setting the definition or the hand-over file
// gave is kept first, for the options to compare with.
void settle_automatic_sort()
{
    instasort_at_layout = INSTASORT;
    if (start_mode != START_FROM_HANDOVER && ALLOW_SORT != 0)
        INSTASORT = 1;
    if (automatic_sort_off)
        INSTASORT = 0;
}

// A session killed while it replaced the index's files left its unfinished copies beside them
// (the printing program's among them: the heading file and the hand-over file; the
// cross-reference check's report and its table of missing references; the page sort's run
// files and the pagination's first pages). Once this session holds every batch, no other can
// be replacing them: the copies go.
void remove_unfinished_copies(const std::string& base)
{
    remove_page_order_leftovers(base);
    for (int batch = 1; batch <= final_batch; ++batch)
        plat::fs::remove_replacement_leftovers(batch_file_name(base, batch));
    using namespace std::literals;
    for (const std::string_view extension : {"vd9"sv, "strings"sv, "kwd"sv, "pairs"sv, "rpl"sv,
                                             "ign"sv, ENTRY_BUFFER_EXTENSION,
                                             COMMAND_HISTORY_EXTENSION, "HED"sv, "tmp"sv, "toa"sv,
                                             "XRF"sv, "XRC"sv})
        plat::fs::remove_replacement_leftovers(base + "." + std::string(extension));
    // The numbered backups that Exit and Save writes beside the index, in either order.
    const std::size_t slash = base.rfind('/');
    const std::string folder = slash == std::string::npos ? "." : base.substr(0, slash + 1);
    plat::fs::remove_replacement_leftovers_where(folder, [&](std::string_view name) {
        return is_numbered_backup_name(name, base, ".vbk") ||
               is_numbered_backup_name(name, base, ".pno");
    });
}

bool holds_any_batch()
{
    for (int batch = 1; batch <= final_batch; ++batch)
        if (batch_table[static_cast<std::size_t>(batch)].file)
            return true;
    return false;
}

// A definition that is missing beside existing batches, or damaged, gives no record length to
// trust: the batches' own is taken, and the user is told.
void take_record_length_from_batches(const std::string& definition, bool missing)
{
    const std::optional<int> length = record_length_of_held_batches();
    if (length)
        RECSIZE = static_cast<std::uint16_t>(*length);
    std::string text;
    format_to_buffer(text, 3005,
                     length ? "The index definition file\n%s\n%s\nThe record length (%d) is taken "
                              "from the batch files.\n\nPress any key ==>"
                            : "The index definition file\n%s\n%s\nThe batch files give no record "
                              "length: it stays %d.\n\nPress any key ==>",
                     definition,
                     missing ? "is missing: a new one is written."
                             : "is damaged: it is kept as it is until you leave the index.",
                     static_cast<int>(RECSIZE));
    MessageBox box;
    message_box_create(box, text, colour_error, NOTE_COLUMN, NOTE_ROW);
    const MessageBoxGuard guard{box};
    message_box_wait(box);
}

}  // namespace

void reset_open_index()
{
    string_list_set_free(index_histories);
    automatic_sort_off = false;
    instasort_at_layout = 0;
}

void open_index_definition(std::string_view path)
{
    const std::string definition = std::string(path) + ".vd9";
    LIST_NAME = std::string(path) + ".LST";
    list_file_drive = path.empty() ? plat::fs::root_drive : path.front();
    clear_screen();
    const int read = load_index_definition(definition);
    const bool has_batches = holds_any_batch();
    if (read == -1 && !has_batches)
        cprintf("%hCreating index ", 0);
    else
        cprintf("Opening index %s\n\n", path);
    if (read == DEFINITION_DAMAGED || (read == -1 && has_batches))
        take_record_length_from_batches(definition, read == -1);
    if (FILE_FLAG)
        open_list_file(LIST_NAME);
    // Settled before the write, so that a new index's first definition already carries the
    // setting the session runs with.
    settle_automatic_sort();
    // A damaged definition is kept as it is for the user to see: leaving the index writes the
    // settings it runs with.
    if (read != DEFINITION_DAMAGED)
        write_index_definition(definition);
    cprintf("%s\n\n", path);
}

std::int32_t open_index(std::string_view path)
{
    const std::string base(path);
    text_colour = colour_information;
    clear_screen();
    // The batches are held first: while another program has the index open, this one is refused
    // before it has read or written anything of the index.
    hold_batch_files(path);
    open_index_definition(path);
    string_list_set_load(index_histories, base + ".strings");
    if (keyword_list_load(keyword_table, base + ".kwd") != 0)
        show_error(MSG_CANT_LOAD_KEYWORDS, ERROR_HELP_BOX);
    if (code_pairs_load(pair_table, base + ".pairs") != 0)
        show_error(MSG_CANT_LOAD_PAIR_LIST, ERROR_HELP_BOX);
    if (KEEP_SCROLL_BUFFER) {
        recent_list_load(entry_buffer, path, ENTRY_BUFFER_EXTENSION, "entry buffer");
        recent_list_load(command_history, path, COMMAND_HISTORY_EXTENSION, "command buffer");
    }
    const std::int32_t entries = open_batches(path);
    remove_unfinished_copies(base);
    forget_earlier_sort_order();
    // A page-order index keeps its entries in batch 1: they are refiled once it is put back in
    // alphabetical order. The count of entries stays.
    if (ALLOW_SORT != 0)
        report_named_code_refiling(refile_named_code_entries(path), path);
    return entries;
}

}  // namespace veldor
