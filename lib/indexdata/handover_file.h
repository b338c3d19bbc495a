#pragma once
// The hand-over file: the session's settings and status passed from one program to the next,
// beside the index as its path and ".tmp". Binary, little-endian, 96 fields one after another
// with no header, version or count (numbers of 16, 32 and 64 bits, counted strings, wide
// counted strings and raw byte tables). A file whose strings are all empty is 1,500 bytes.
//
// The editing program writes it when it hands the index to another program, which reads it
// whole and may write it back with a status; the editing program then reads its first 58 fields
// again and deletes it. Every text read is cut to its variable's size, and a number outside its
// variable's range leaves the variable as it was, as does a field the file does not hold whole.

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace veldor {

// Carried for the legacy option files; no program acts on them.
inline std::int16_t legacy_option_word = 1;
inline std::array<std::uint8_t, 17> legacy_option_bytes{};
inline std::int16_t legacy_option_word_2 = 0;
// 0 when the editing program was started with -L, else 1; carried, not acted on.
inline std::int16_t option_l_flag = 1;

void reset_handover_file();

// The status the utility program writes once it has put the index back into alphabetical order.
inline constexpr std::int16_t PAGE_SORT_REMOVED_STATUS = 12;
// What the editing program writes in place of its code when it leaves for the page sort, for
// printing or for the utilities. Each code is also the status the program it starts writes once
// its job is done (the index in page order, the output program left from its menu, the utility
// program gone back regularly), so a job that fails, is stopped or never starts, leaving the
// file as the editing program wrote it, would read as completed.
inline constexpr std::int16_t JOB_PENDING_STATUS = 0;

// The status the editing program writes when it leaves the index with the exit code `code`.
std::int16_t handover_status_on_leaving(int code);

// The file's name for an index path without extension.
std::string handover_file_name(std::string_view index_path);

// Writes the file with `status` in its status field, replacing any file of that name only once
// the new one is whole. 0; when it cannot be written, the disk-full exit: -16 with automatic sort
// on, else the program ends.
int write_handover_file(std::string_view index_path, std::int16_t status);
// The same under another name: a new hand-over file staged in a change of the index's files.
int write_handover_file_named(std::string_view file_name, std::int16_t status);

// The other programs' reader: all fields; the file stays. A file that cannot be opened ends the
// program. The status.
std::int16_t read_handover_file(std::string_view index_path);

// The editing program's reader: the first 58 fields, keeping its own BEEP_ON, first-letter table
// and legacy word; the file is deleted. The status, or nothing when there is no file.
std::optional<std::int16_t> resume_from_handover_file(std::string_view index_path);

}  // namespace veldor
