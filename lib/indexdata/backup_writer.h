#pragma once
// Writing a backup file: the portable text form of an index, each entry's stored text on a
// line of its own ended by CR LF, with no header, count or trailer, and never a marker record.
// The file is written beside its name and takes the name only once every byte of it is on
// disk, so that a failed backup never costs the previous one.

#include "indexdata/message_codes.h"

#include <cstdint>
#include <string>
#include <string_view>

namespace veldor {

// How a backup is named: automatically on leaving (the index's own name, numbered), replacing
// a chosen file (the old one kept as ".BAK"), or numbered under a chosen name.
inline constexpr int BACKUP_AUTOMATIC = -1;
inline constexpr int BACKUP_REPLACE = 0;
inline constexpr int BACKUP_CUMULATIVE = 1;

// The letters (after the first-letter table) an entry's sort letter must lie between; '['
// as the last letter takes the whole index, queries included.
struct LetterRange {
    unsigned char first = 'A';
    unsigned char last = '[';
};

// "VBK", or "PNO" for an index in page-number order.
std::string_view backup_extension();

// Whether a backup of `range` takes the entry: never a marker or an empty text; a text without
// a sortable letter only in a backup of the whole index; a keyword record (beginning '#' or '*')
// whatever the last letter; any other entry when its sort letter lies in the range.
bool backup_takes_entry(std::string_view text, LetterRange range);

// Writes the entries of `range` of the open index (`count` = entries + 1) under `name` as
// `mode` asks (BACKUP_REPLACE: `name` as given, with the old file kept as ".BAK"; otherwise a
// numbered name, see backup_names.h). The length of the longest entry written (0 when none);
// MSG_WRITING_BACKUP_INTERRUPTED when the user pressed F1; MSG_DIRECTORY_FULL when the file
// could not be created; MSG_DISK_FULL after showing MSG_BACKUP_DISK_FULL when a write, the sync
// or the close failed for want of room, and for another cause (a failing disk) that cause's
// message (file_failure.h), shown. On every failure the files of that name are as they were
// before.
int write_backup_to(std::string_view name, std::int32_t count, int mode, LetterRange range);

// The backup of the main menu and of leaving the index. BACKUP_AUTOMATIC writes the whole
// index numbered under the index's own name; the other modes ask for the drive, the name and
// the options first (F1 in any of them gives MSG_WRITING_BACKUP_INTERRUPTED). Results as
// write_backup_to.
int write_backup_file(std::string_view index, std::int32_t count, int mode);

}  // namespace veldor
