#pragma once
// The questions a new index asks before it is created: its description and its record
// length, or the record length that a backup file to be read into it needs.

#include <cstdint>
#include <string_view>

namespace veldor {

// The record lengths the prompt accepts. The largest is what the system's entry buffers hold
// with the terminator.
inline constexpr int RECORD_LENGTH_MIN = 30;
inline constexpr int RECORD_LENGTH_MAX = 3003;
// The record length offered first, and the least a backup file's index gets.
inline constexpr int RECORD_LENGTH_DEFAULT = 300;

// The record length for a backup file whose longest line has `longest` characters: a fifth
// more, at least RECORD_LENGTH_DEFAULT, at most RECORD_LENGTH_MAX.
int record_length_for_longest_line(int longest);

// The answer to the record-length prompt as a number, and whether it is accepted.
int record_length_answer(std::string_view answer);
bool record_length_accepted(int length);

// The description, on a cleared screen, offered as "Created " and the date and time.
void ask_index_description();
// The record length, asked until the answer lies within the limits; into RECSIZE.
void ask_record_length();
// The record length for the backup file `backup_file` into RECSIZE. When the file cannot be
// read (or has a line too long for any index) that is shown and the index is left as a new
// index with nothing written; continuing gives the default length.
void record_length_from_backup(std::string_view backup_file);

}  // namespace veldor
