/*
 * Writes the session log through one shared stream, and to the message printer as well when that
 * is asked for. `open_list_file` opens the stream and puts down the starting time;
 * `log_entry_line` then adds a line per event while FILE_FLAG is on. Each line is flushed at once,
 * so a failed write is reported by the call that made it.
 */
#include "indexdata/list_file.h"

#include "console/error_display.h"
#include "console/message_printer.h"
#include "console/report_lines.h"
#include "indexdata/disk_space.h"
#include "indexdata/index_definition.h"

namespace veldor {

namespace {

int log_time(std::string_view label)
{
    std::string stamp;
    std::string line(label);
    line.append(date_time_stamp(stamp)).append("\n");
    return list_file.write(line) && list_file.flush() ? 0 : -1;
}

// The index's drive: the first character of its path.
char index_drive() { return index_path.empty() ? plat::fs::root_drive : index_path.front(); }

}  // namespace

void reset_list_file()
{
    list_file = {};
    list_file_drive = plat::fs::root_drive;
}

int open_list_file(std::string_view name)
{
    list_file = plat::fs::fopen(name, "a");
    if (!list_file) {
        // Cleared before the message is shown, so that later calls of `log_entry_line` return
        // early instead of reporting a full disk for a file that never opened.
        FILE_FLAG = 0;
        return show_error(MSG_CANT_OPEN_LIST_FILE, ERROR_BOX);
    }
    return log_starting_time();
}

int log_starting_time() { return log_time(" --- STARTING TIME ==> "); }

int log_stopping_time() { return log_time(" --- STOPPING TIME ==> "); }

int log_entry_line(std::string_view first, std::string_view label, std::string_view text)
{
    // A printer failure is kept and does not stop the line from reaching the file; a file failure
    // replaces it.
    int result = 0;
    if (list_on_printer) {
        std::string head(first);
        head.append(label).append(" ");
        if (list_file_line(head, 0) != 0 || list_file_line(text, 1) != 0)
            result = MSG_PRINTER_NOT_READY;
    }
    if (FILE_FLAG == 0)
        return result;
    if (!list_file)
        return MSG_LIST_FILE_DISK_FULL;
    // Only a list file on the index's own drive uses up the space counted here: "57", "" and
    // "Apple, 12" take off 2 + 0 + 9 + 1 = 12.
    if (list_file_drive == index_drive())
        free_disk_bytes -= static_cast<std::int64_t>(first.size() + label.size() + text.size() + 1);
    std::string line(first);
    line.append(label).append(" ").append(text).append("\n");
    if (!list_file.write(line) || !list_file.flush())
        return MSG_LIST_FILE_DISK_FULL;
    return result;
}

int list_file_line(std::string_view text, int line_ends)
{
    if (!message_printer)
        return -1;
    ntprinter_print_string(*message_printer, text);
    for (int n = 0; n < line_ends; ++n)
        ntprinter_print_string(*message_printer, "\n");
    return 0;
}

bool close_list_file() { return list_file.close(); }

}  // namespace veldor
