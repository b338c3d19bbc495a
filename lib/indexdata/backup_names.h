#pragma once
// Names of cumulative backups: the chosen name with a three-digit base-36 number before the
// extension (BOOK.VBK or BOOK gives BOOK.000.vbk, BOOK.001.vbk ...). The newest backup has the
// highest number; once the number of backups kept is reached, the oldest is dropped and the
// others move down one number.

#include <string>
#include <string_view>

namespace veldor {

// `name` with its extension (after the last dot of the last path component) replaced by
// `extension` (without its dot); a name without one gets it appended.
std::string with_extension(std::string_view name, std::string_view extension);

// The most numbers a name can take: three base-36 digits.
inline constexpr int BACKUP_NUMBERS = 36 * 36 * 36;

// `number` (0 to BACKUP_NUMBERS - 1) as three base-36 digits, 0-9 then a-z, with leading zeros.
std::string base36_digits(int number);

// `name` cut after the dot of its extension (a dot is appended when it has none), followed by
// `number` as three base-36 digits and `extension` (with its dot).
std::string numbered_backup_name(std::string_view name, int number, std::string_view extension);

// Changes `name` to the first numbered name (from 000 upward) that does not exist and returns
// its number; -1 (name unchanged) when every number is taken. Nothing is renamed or deleted:
// the older backups are moved only once the new one is whole (rotate_cumulative_backups).
int unique_backup_name(std::string& name, std::string_view extension);

// Whether `file_name` (a name without its folder) is one of the numbered names of `name` with
// `extension` (with its dot, compared exactly).
bool is_numbered_backup_name(std::string_view file_name, std::string_view name,
                             std::string_view extension);

// After the backup numbered `number` was written: when `number` is `kept` or more (a `kept`
// below 1 counts as 1), deletes the backup numbered 000 and moves 001 to `number` down one
// number each, so that the new backup ends as number - 1. Returns the new backup's final name.
std::string rotate_cumulative_backups(std::string_view name, int number,
                                      std::string_view extension, int kept);

}  // namespace veldor
