#pragma once
// Lists of recent strings, newest first, with a pop-up to choose one again: the entries typed
// or edited (offered again on the entry line) and the commands typed at the inspect screen.
// Each is kept from one run to the next in a history file beside the index: the index path, a
// dot and the list's extension, one string a line ended by CR LF, newest first.

#include <deque>
#include <string>
#include <string_view>

namespace veldor {

struct RecentList {
    std::deque<std::string> items;  // items[0] is the newest
    int capacity = 0;               // the most strings kept
    // The pop-up: its height in rows (borders included), top row, left column and width.
    int height = 0;
    int top = 0;
    int left = 0;
    int width = 0;
};

inline RecentList entry_buffer;
inline RecentList command_history;
inline constexpr std::string_view ENTRY_BUFFER_EXTENSION = "SBF";
inline constexpr std::string_view COMMAND_HISTORY_EXTENSION = "CMD";

// Both lists empty, with the geometry and capacity the editing program gives them.
void reset_recent_lists();

void recent_list_init(RecentList& list, int height, int top, int left, int width, int capacity);
int recent_list_count(const RecentList& list);
// Makes `text` the newest string, dropping the oldest when the list is full. Nothing for an
// empty text or one equal to the newest. When `old` is the newest string (an entry added last
// and then edited), the text takes its place instead.
void recent_list_add(RecentList& list, std::string_view text, std::string_view old);
// The "Recent Entries" pop-up: the chosen string (owned by the list) or nullptr. A click
// outside the box goes back to the key queue for the caller.
const std::string* recent_list_choose(const RecentList& list);
// With KEEP_SCROLL_BUFFER on, replaces the list by the history file's first lines (as many as
// it keeps), telling the user with `label`. A missing or unreadable file changes nothing.
void recent_list_load(RecentList& list, std::string_view index, std::string_view extension,
                      std::string_view label);
// Writes the history file in place of the old one. 0, or -1 (the old file stays).
int recent_list_save(const RecentList& list, std::string_view index,
                     std::string_view extension);
void recent_list_free(RecentList& list);

}  // namespace veldor
