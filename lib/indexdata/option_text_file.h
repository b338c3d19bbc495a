#pragma once
// Option text files: the settings of one option table as an editable text file in the console
// code page (CR LF line ends). The file is a description line, a fixed comment block, a column
// line, a rule, and one key line per row:
//
//   key (35 wide) value (35 wide, quoted for texts) minimum (14 wide) maximum (14 wide) ;comment
//
// Byte tables follow their key line as lines of 16 "%4x," values between two comment lines;
// string lists follow theirs one text a line, ended by "; End of list KEY". The comment block
// is the same in every file, wording and all, so that files written by earlier versions and by
// this one compare equal.
//
// The reader takes only the keys a file names; every other variable keeps its value. A line it
// cannot use (unknown key, malformed value, text too long) is passed over, and a number outside
// its row's range takes the row's default.

#include "indexdata/option_def.h"
#include "platform/files.h"

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace veldor {

// The buffer of the reader's line reader: an entry's text and its terminator.
inline constexpr std::size_t OPTION_LINE_SIZE = 3005;
// The longest key the reader compares.
inline constexpr std::size_t OPTION_KEY_MAX = 49;

// Writes the table's variables to `file_name` (replacing any file of that name only once the new
// one is written whole). 0; -1 when the file could not be created; MSG_DISK_FULL when it was
// created but could not be written whole.
int option_def_write(std::string_view file_name, OptionTable table, std::string_view description);

// Reads an option text file from `stream` (open for binary reading) into the table's variables;
// the first line goes to `description`, cut to `description_size` - 1 characters. The stream is
// closed before the return. With `rows_taken`, one flag a row: set when a line gave the row a
// value it kept (not passed over, not replaced by the default). Always 0.
int option_def_read(plat::fs::Stream& stream, OptionTable table, std::string& description,
                    std::size_t description_size, std::vector<bool>* rows_taken = nullptr);

// Reads the next non-empty line: CR and LF end a line, characters below 32 are dropped, and at
// most `size` - 1 characters are kept (the rest of a longer line is passed over). The count
// kept, or -1 at the end of the file with nothing read.
int read_fd_line(std::string& line, plat::fs::Stream& stream, std::size_t size);

// Splits a key line into its key and the rest of the line from its value on. False for a
// comment line, a key longer than OPTION_KEY_MAX, and a line with no value after the key.
bool split_key_line(std::string_view line, std::string_view& key, std::string_view& value);

// The lines of a byte table after its key line.
bool write_hex_array(plat::fs::Stream& stream, const std::uint8_t* bytes, int count);
// Reads the data lines of a byte table into `bytes` (`count` bytes, a multiple of 16). A short or
// malformed line shows its message, waits for a key and ends the reading; the bytes read so far
// stay.
void read_hex_array(std::uint8_t* bytes, int count, plat::fs::Stream& stream);
// Reads `count` + 1 lines into items 0 to count; a count above `highest` or a file that ends
// early shows its message and waits for a key.
void read_string_list(int count, std::vector<std::string>& items, std::int64_t highest,
                      plat::fs::Stream& stream);

}  // namespace veldor
