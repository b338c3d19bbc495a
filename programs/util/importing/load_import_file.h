#pragma once
// Loading a file into the open index: each line, converted to the console's characters and
// (for database files) to an entry, passes the entry checks with the user's corrections and is
// appended to its batch. The batch headers name the new entries only at the end, after the
// appended records are on the disk.

#include <cstdint>
#include <optional>
#include <string>

namespace veldor {

// The line read as the console's text, in place: encoding 0 from the Windows code page with
// codes for what the console lacks, 2 from code page 437 likewise, 1 as it is. 0, or -6 when
// the text would be longer than an entry.
int convert_line_encoding(std::string& line, int encoding);

// Loads a file chosen by the user (or `given_file` as a backup file) into the index whose
// batches are open and hold `entries` entries. The number of entries the index now holds.
std::int32_t load_import_file(std::int32_t entries, int mode,
                              const std::optional<std::string>& given_file);

}  // namespace veldor
