#pragma once
// Routines the utilities share with the page-order program: one record of an open batch file,
// the size of a file, the free space of the index's drive and the drive prompt that shows it.

#include "platform/files.h"

#include <cstdint>
#include <string>
#include <string_view>

namespace veldor {

// Reads record `record` of the open batch `file` (RECSIZE bytes from `record` x RECSIZE) into
// `text`, which ends at its first NUL; a record of RECSIZE characters has none on disk. The
// record's byte offset. A short read writes "Can't read file <name>" and ends the program with 1.
std::int64_t read_record_at(plat::fs::File& file, std::string_view name, std::int32_t record,
                            std::string& text);

// The file's size in bytes; 0 when it does not exist.
std::int64_t file_size(std::string_view name);

// The free bytes of drive `drive` as the index's drive: the file system holding the index's
// folder, or the fixed amount of a network path's drive number.
std::int64_t index_drive_free_bytes(int drive_number);

// The drive prompt of the utilities at (29, 4): shows the drive and its free space on the last
// row and returns it. There is one drive, the root, so no key is read.
int choose_drive_showing_space(int letter);

}  // namespace veldor
