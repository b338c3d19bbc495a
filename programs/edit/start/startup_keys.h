#pragma once
// The keys start-up queues for the main menu to play: the first entry of a new index, reading
// a backup file into it, the general options after a font change, the sort that follows a
// conversion back to alphabetical order, the user's -E keys; and the three macros every
// session starts with.

#include <string>
#include <string_view>

namespace veldor {

// -E keys are appended only while the queue holds fewer than this many keys.
inline constexpr std::size_t END_KEYS_QUEUE_LIMIT = 100;
// The longest query text a new index's first entry gets.
inline constexpr std::size_t NEW_INDEX_QUERY_MAX = 99;

// The key that chooses the menu with hot letter `letter` (Alt+Shift), and the item (Alt), in
// the code page in use.
char16_t menu_key(char letter);
char16_t item_key(char letter);

// The keys that type a new index's first entry: a query that records the index's path
// (separators as '/') and `stamp`, its creation time.
std::u16string new_index_keys(std::string_view path, std::string_view stamp);
// Input, Read backup.
std::u16string read_backup_keys();
// Options, General Options 1.
std::u16string general_options_keys();
// The sort that puts an index just converted back to alphabetical order in order again: with
// the sort's options and its S when it merged by hand (`merge_after_sort` 0), else the combined
// sort and merge.
std::u16string conversion_back_keys(bool merge_after_sort);

// Appends `keys` to the queue as far as it then holds no more than END_KEYS_QUEUE_LIMIT keys.
void append_end_keys(std::u16string_view keys);

// Alt+F1 and Alt+F2 get the see-also and see texts when empty; Alt+F10 always twenty F1 keys.
void set_macro_defaults();

}  // namespace veldor
