#pragma once
// Growable lists of texts addressed from 1, and numbered sets of them. A set holds the prompt
// histories (find, replace ...) that the editing program keeps beside the index in its
// ".strings" file.
//
// Lists own copies of their texts. An operation that gives an item back returns a pointer to
// it, or nullptr ("none") for an index out of range; the pointer stays valid until the list is
// next changed.
//
// File forms are text files (CR LF on disk):
//   list file: the item count, then one item per line;
//   set file:  the number of lists, then for each list its item count and its items.
// Any text file loads as a list, one item per line. A line feed or Ctrl-Z in an item cannot be
// carried by these forms; each is saved as a blank.

#include <string>
#include <string_view>
#include <vector>

namespace veldor {

struct StringList {
    std::vector<std::string> items;  // item n is items[n - 1]
};

struct StringListSet {
    std::vector<StringList> lists;  // list n is lists[n - 1]; a list may be empty
};

void string_list_init(StringList& list);
void string_list_append(StringList& list, std::string_view text);
int string_list_count(const StringList& list);
const std::string* string_list_get(const StringList& list, int n);
// The index of the first item equal to `text` (exact, case-sensitive); 0 when none.
int string_list_find(const StringList& list, std::string_view text);
// The index of the first item that contains `text`; -1 when none.
int string_list_find_match(const StringList& list, std::string_view text);
// The index of the first item with which `text` begins; 0 when none.
int string_list_find_prefix(const StringList& list, std::string_view text);
// Item n becomes a copy of `text`; the new item, or nullptr (nothing changed) out of range.
const std::string* string_list_replace(StringList& list, int n, std::string_view text);
// Item n becomes item n followed by `text`; the new item, or nullptr out of range.
const std::string* string_list_append_to_item(StringList& list, int n, std::string_view text);
// Removes item n; nothing when out of range.
void string_list_delete(StringList& list, int n);
int string_list_longest(const StringList& list);
// Writes the list file through a new file that replaces `path` only when all of it was
// written. 0, or -1 (the old file stays) when it cannot be created, written or closed.
int string_list_save(const StringList& list, std::string_view path);
// Appends every line of a text file (without its line end, however long) as an item.
// 0, or -1 when the file cannot be opened.
int string_list_load(StringList& list, std::string_view path);
void string_list_free(StringList& list);

void string_list_set_init(StringListSet& set);
// Appends `text` to list n (n >= 1), first growing the set with empty lists up to n lists.
// Nothing for n < 1.
void string_list_set_add(StringListSet& set, std::string_view text, int n);
StringList* string_list_set_get(StringListSet& set, int n);
const StringList* string_list_set_get(const StringListSet& set, int n);
int string_list_set_count(const StringListSet& set);
// Writes the set file as string_list_save writes a list file: 0, or -1 (the old file stays).
int string_list_set_save(const StringListSet& set, std::string_view path);
// A set file whose count line is not a count: loading it adds nothing, and the caller must
// not save over it, so that what it holds stays on disk.
inline constexpr int STRING_LIST_FILE_DAMAGED = -2;
// Adds the lists and items of a set file to the set (list l's items go to list l). A list
// without items adds nothing, so an empty last list does not come back; a file shorter than
// its counts gives what it holds. 0; -1 when the file cannot be opened or closed;
// STRING_LIST_FILE_DAMAGED (nothing added) when a count line holds anything but a count.
int string_list_set_load(StringListSet& set, std::string_view path);
void string_list_set_free(StringListSet& set);

}  // namespace veldor
