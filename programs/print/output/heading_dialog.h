#pragma once
// The index heading printed at the top of the first page: asked for before each output to the
// printer or a word-processor file, offered as the heading used last time (kept in the index's
// heading file "<index>.HED", one counted string) or as a default made of the index path and
// the date and time.

#include <optional>
#include <string>
#include <string_view>

namespace veldor {

// A stored heading longer than this counts as none.
inline constexpr std::size_t HEADING_FILE_LIMIT = 3004;
// The editor takes at most this many characters.
inline constexpr int HEADING_EDIT_LIMIT = 3003;

std::string heading_file_path(std::string_view index_path);
// The heading last used for the index; none when there is no heading file or it cannot be
// read whole or holds more than HEADING_FILE_LIMIT bytes.
std::optional<std::string> read_heading_file(std::string_view index_path);
// Stores `heading` as the index's heading; false (the old file untouched) when it cannot be
// written.
bool write_heading_file(std::string_view index_path, std::string_view heading);

// The index path with its folder separators as blanks (none in front), a blank, and the date
// and time now.
std::string default_heading(std::string_view index_path);

// The note on headings of several lines at row 19, naming the index's note file.
void show_heading_note_help(std::string_view index_path);

// Asks for the heading (with `quiet`, the default heading without asking). Empty: no heading;
// none: the user abandoned the output (F1).
std::optional<std::string> ask_index_heading(std::string_view index_path, bool quiet);

}  // namespace veldor
