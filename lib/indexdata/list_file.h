#pragma once
// The list file: the log of the editing sessions on an index, kept beside it while listing is
// on. It gets a line when a session starts and stops and one for every entry added, edited or
// deleted and every keyword defined; the same lines can go to the message printer as well.
// Text in the console code page, appended to, CR LF on disk, no header.

#include "indexdata/message_codes.h"
#include "platform/files.h"

#include <cstdint>
#include <string>
#include <string_view>

namespace veldor {

// The open list file (closed when none) and the drive its path lies on.
inline plat::fs::Stream list_file;
inline char list_file_drive = plat::fs::root_drive;

void reset_list_file();

// Opens the file for appending and writes the session-start line: 0, or -1 when that line was
// not written. When the file cannot be opened, listing is switched off for the session and
// error -102 is shown; the result is then what the message box returned.
int open_list_file(std::string_view name);
// The session-start and session-end lines; 0, or -1 when the line was not written.
int log_starting_time();
int log_stopping_time();
// Logs "<first><label> <text>" (for example the entry's number, " EDIT:- " and its text) to the
// printer while listing on the printer is on, and to the list file while listing is on.
// 0; -37 when the line should have been printed and there is no printer; -36 when the list
// file is not open or the line could not be written.
int log_entry_line(std::string_view first, std::string_view label, std::string_view text);
// Prints the text and `line_ends` line ends on the message printer: 0, or -1 with no printer.
int list_file_line(std::string_view text, int line_ends);
// Closes the list file; false when what it held could not all be written.
bool close_list_file();

}  // namespace veldor
