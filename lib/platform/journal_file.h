#pragma once
// The small text journals that make a change of several files whole: a heading line naming
// the kind of change, one line for each file, and the end line "end", with LF line ends. A
// journal is written whole (under its name with "0" appended, synced, renamed into place, its
// folder synced): a journal under its own name is as written, and one left under the "0" name
// by a killed program means nothing had begun.

#include "platform/files.h"

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace veldor::plat {

std::string journal_text(std::string_view heading, const std::vector<std::string>& lines);

// The lines between the heading and the end line; nothing when `text` is longer than `limit`,
// does not end with a line end, or does not begin with `heading` and end with the end line.
std::optional<std::vector<std::string_view>> journal_lines(std::string_view text,
                                                           std::string_view heading,
                                                           std::size_t limit);

// The journal's first `limit` + 1 bytes (one more than a journal may hold, so that a longer
// file reads as no journal); nothing when it cannot be opened.
std::optional<std::string> read_journal_file(std::string_view path, std::size_t limit,
                                             fs::OpenFlags flags = {});

// Writes `text` whole as the journal `path`; false, with errno set, when the journal is not
// on the disk (nothing is left then).
bool write_journal_file(std::string_view path, std::string_view text);

// Removes the unfinished copy of the journal `path` that a killed program left, if any.
void remove_unfinished_journal(std::string_view path);

}  // namespace veldor::plat
