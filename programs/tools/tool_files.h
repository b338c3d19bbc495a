#pragma once
// The file questions the backup-file tools ask, and the output file they write.
//
// The output is written beside its name and takes the name's place only when the tool closes
// it with every write done and synced, so a failed run never leaves a half-written file, and a
// file of that name stays as it was until then. A name that leads to the file being read (also
// through a link or another spelling) is refused: the input would be lost.

#include "platform/files.h"

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

namespace veldor {

// Asks for the file to read with `prompt` on `row` (at most `max_length` characters) until
// one opens as text; a failure shows "Can't find file." on the bottom row with a beep. False
// when the user leaves with F1.
bool ask_input_file(std::string_view prompt, int max_length, int row, std::string& name,
                    plat::fs::Stream& input);

// Asks for the file to write until it can be created: an existing file is overwritten only
// when the user answers Y (or Enter) to "%s exists; Overwrite (Y or N)? ", and never when it is
// `input_name`'s file. False when the user leaves with F1.
bool ask_output_file(std::string_view prompt, int max_length, int row, std::string& name,
                     std::string_view input_name, plat::fs::Stream& output);

struct CopyCounts {
    std::int32_t read = 0;
    std::int32_t written = 0;
};

// Reads every line of `input` (control characters and tabs dropped, at most 3,004 characters
// kept), showing at the cursor the count of lines read before each; writes each line that
// `keep` (which may change it) accepts. Then closes both files (close_output). The counts; a
// failed write or close ends the tool with code 0.
CopyCounts copy_lines(plat::fs::Stream& input, plat::fs::Stream& output,
                      std::string_view output_name, const std::function<bool(std::string&)>& keep);

// On row 6: "Number of lines in source file (<name>): <count>" and a line feed.
void report_source_lines(std::string_view name, std::int32_t count);

// Writes `line` and a line end; on failure shows "Can't write %s, disk is probably full" and
// ends the tool with `failure_code`.
void write_output_line(plat::fs::Stream& output, std::string_view line, std::string_view name,
                       int failure_code);
// Closes the output, which puts it in place; on failure shows "Can't close %s disk is probably
// full" and ends the tool with `failure_code`.
void close_output(plat::fs::Stream& output, std::string_view name, int failure_code);

}  // namespace veldor
