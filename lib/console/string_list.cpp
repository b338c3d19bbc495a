/*
 * Keeps lists of texts in vectors and turns item and list numbers counted from 1 into vector
 * positions. Operations that store a text build the new string before touching the old one, so the
 * text may itself come from the list. Saving writes counts and lines to a stream whose successful
 * close puts the new file in place. Loading a list takes every line as an item, a saved count
 * included, while loading a set follows the counts into a temporary set and merges it only if no
 * count line was damaged.
 */
#include "console/string_list.h"

#include "console/formatted_output.h"
#include "console/string_helpers.h"
#include "platform/files.h"

#include <algorithm>
#include <charconv>
#include <cstdint>
#include <limits>
#include <system_error>
#include <utility>

namespace veldor {

namespace {

namespace fs = plat::fs;

constexpr char ctrl_z = 26;

// The lower bound matters most for 0: it would pass the size comparison even on an empty list, and
// n - 1 would then wrap to a huge position.
bool in_range(const StringList& list, int n)
{
    return n >= 1 && static_cast<std::size_t>(n) <= list.items.size();
}

// A whole line, however long: an item must never come back split into several.
bool read_whole_line(fs::Stream& stream, std::string& line)
{
    return stream.read_line(line, std::numeric_limits<std::size_t>::max());
}

// The file forms cannot carry a line feed (the item would come back as two) or a Ctrl-Z (it
// ends the text, taking every later item with it), so each is written as a blank, the way a
// line break of pasted text shows in a one-line prompt.
bool write_line(fs::Stream& stream, std::string_view text)
{
    // The blanks go into a copy, so saving does not alter the item in memory. A carriage return is
    // kept: "pasted\r\ntext" is written as "pasted\r text".
    std::string line(text);
    std::replace_if(line.begin(), line.end(), [](char c) { return c == '\n' || c == ctrl_z; },
                    ' ');
    line.push_back('\n');
    return stream.write(line);
}

bool write_count(fs::Stream& stream, std::size_t count)
{
    return write_line(stream, int64_to_text(static_cast<std::int64_t>(count)));
}

// The count goes first because the set reader relies on it to know where a list ends. An empty
// list still writes its 0, which keeps the lists after it at their numbers.
bool write_items(fs::Stream& stream, const StringList& list)
{
    if (!write_count(stream, list.items.size()))
        return false;
    for (const std::string& item : list.items)
        if (!write_line(stream, item))
            return false;
    return true;
}

// `end` and `damaged` are kept apart because a file that stops early still gives what it holds,
// while a damaged count rejects the whole file.
enum class CountLine { read, end, damaged };

// A count line of a set file: decimal digits, perhaps between blanks, as the writer writes
// them. Anything else means the file is not one of ours or was damaged.
CountLine read_count(fs::Stream& stream, int& count)
{
    std::string line;
    if (!read_whole_line(stream, line))
        return CountLine::end;
    std::string_view digits = line;
    if (digits.ends_with('\n'))
        digits.remove_suffix(1);
    const std::size_t first = digits.find_first_not_of(" \t");
    digits = first == std::string_view::npos ? std::string_view() : digits.substr(first);
    // For a line of blanks find_last_not_of gives npos, and npos + 1 wraps to 0, so the view
    // becomes empty and is refused below. For " 1 " the leading cut leaves "1 " and this one
    // leaves "1".
    digits = digits.substr(0, digits.find_last_not_of(" \t") + 1);
    // The digits are checked first because from_chars would accept a minus sign and let "-4"
    // through as a count.
    if (digits.empty() || digits.find_first_not_of("0123456789") != std::string_view::npos)
        return CountLine::damaged;
    const char* end = digits.data() + digits.size();
    const auto [stop, error] = std::from_chars(digits.data(), end, count);
    // A number too large for int, such as 99999999999, passes the digit check but makes from_chars
    // report an error, so it counts as damaged too.
    return error == std::errc() && stop == end ? CountLine::read : CountLine::damaged;
}

// Reads a set file into an empty set: false when a count line is damaged.
bool read_set_file(fs::Stream& stream, StringListSet& set)
{
    // Stays 0 when the file is empty, so the loop below does not run and the result is an empty
    // set, not a damaged one.
    int lists = 0;
    CountLine state = read_count(stream, lists);
    std::string line;
    for (int l = 1; l <= lists && state == CountLine::read; ++l) {
        int items = 0;
        state = read_count(stream, items);
        for (int i = 0; i < items && state == CountLine::read; ++i) {
            if (!read_whole_line(stream, line)) {
                // The items read so far stay in the set; the state also ends the outer loop, so no
                // further count is looked for.
                state = CountLine::end;
                break;
            }
            // Only the line feed goes, so a carriage return that belongs to the item survives. The
            // last line of the file may have no line feed at all.
            if (line.ends_with('\n'))
                line.pop_back();
            // The set grows only when an item arrives. A list with a count of 0 therefore gets its
            // place only if a later list has an item.
            string_list_set_add(set, line, l);
        }
    }
    return state != CountLine::damaged;
}

}  // namespace

void string_list_init(StringList& list) { list.items.clear(); }

void string_list_append(StringList& list, std::string_view text)
{
    // Copied first: `text` may be one of the items, which growing the array would move.
    std::string copy(text);
    list.items.push_back(std::move(copy));
}

int string_list_count(const StringList& list) { return static_cast<int>(list.items.size()); }

const std::string* string_list_get(const StringList& list, int n)
{
    return in_range(list, n) ? &list.items[static_cast<std::size_t>(n - 1)] : nullptr;
}

int string_list_find(const StringList& list, std::string_view text)
{
    for (std::size_t i = 0; i < list.items.size(); ++i)
        if (list.items[i] == text)
            return static_cast<int>(i + 1);
    return 0;
}

// An empty `text` matches the first item, because find_text gives 0 for an empty part. The answer
// for no match is -1 here, not the 0 of the other two searches, so callers must not mix up the
// tests.
int string_list_find_match(const StringList& list, std::string_view text)
{
    for (std::size_t i = 0; i < list.items.size(); ++i)
        if (find_text(list.items[i], text) >= 0)
            return static_cast<int>(i + 1);
    return -1;
}

// The item is the prefix and `text` the longer side: "bet" finds the item "be", but "xab" does not
// find "xabcx". An empty item matches any text.
int string_list_find_prefix(const StringList& list, std::string_view text)
{
    for (std::size_t i = 0; i < list.items.size(); ++i)
        if (text.starts_with(list.items[i]))
            return static_cast<int>(i + 1);
    return 0;
}

const std::string* string_list_replace(StringList& list, int n, std::string_view text)
{
    if (!in_range(list, n))
        return nullptr;
    std::string& item = list.items[static_cast<std::size_t>(n - 1)];
    // `text` may be a piece of the very item being replaced, so it is copied while the old
    // characters still exist.
    std::string copy(text);
    item = std::move(copy);
    return &item;
}

const std::string* string_list_append_to_item(StringList& list, int n, std::string_view text)
{
    if (!in_range(list, n))
        return nullptr;
    std::string& item = list.items[static_cast<std::size_t>(n - 1)];
    // Joined in a new string because `text` may view the item itself, whose characters could move
    // if it grew in place.
    std::string joined;
    joined.reserve(item.size() + text.size());
    joined.append(item);
    joined.append(text);
    item = std::move(joined);
    return &item;
}

void string_list_delete(StringList& list, int n)
{
    // The later items move down by one, so numbers and pointers held for them no longer fit.
    if (in_range(list, n))
        list.items.erase(list.items.begin() + (n - 1));
}

int string_list_longest(const StringList& list)
{
    std::size_t longest = 0;
    for (const std::string& item : list.items)
        longest = std::max(longest, item.size());
    return static_cast<int>(longest);
}

int string_list_save(const StringList& list, std::string_view path)
{
    fs::Stream stream = fs::fopen_replacing(path, true);
    if (!stream)
        return -1;
    // A failed write leaves the stream failed, and closing it then keeps the old file.
    write_items(stream, list);
    return stream.close() ? 0 : -1;
}

int string_list_load(StringList& list, std::string_view path)
{
    fs::Stream stream = fs::fopen(path, "r");
    if (!stream)
        return -1;
    std::string line;
    while (read_whole_line(stream, line)) {
        // Strips every trailing CR and LF, so "x\r\r\n" gives "x"; an empty line still becomes an
        // empty item.
        while (!line.empty() && (line.back() == '\n' || line.back() == '\r'))
            line.pop_back();
        list.items.push_back(line);
    }
    stream.close();
    return 0;
}

// Swapping with an empty vector gives the memory back, which clear() in string_list_init need not
// do.
void string_list_free(StringList& list) { std::vector<std::string>().swap(list.items); }

void string_list_set_init(StringListSet& set) { set.lists.clear(); }

void string_list_set_add(StringListSet& set, std::string_view text, int n)
{
    if (n < 1)
        return;
    // Only ever grows the set: adding to list 3 of an empty set creates lists 1 and 2 empty, and
    // adding to list 1 afterwards leaves the size at 3.
    if (set.lists.size() < static_cast<std::size_t>(n))
        set.lists.resize(static_cast<std::size_t>(n));
    string_list_append(set.lists[static_cast<std::size_t>(n - 1)], text);
}

// The pointer leads into the vector of lists, so adding to a list number beyond the current count
// may move the lists and leave it dangling.
StringList* string_list_set_get(StringListSet& set, int n)
{
    if (n < 1 || static_cast<std::size_t>(n) > set.lists.size())
        return nullptr;
    return &set.lists[static_cast<std::size_t>(n - 1)];
}

const StringList* string_list_set_get(const StringListSet& set, int n)
{
    if (n < 1 || static_cast<std::size_t>(n) > set.lists.size())
        return nullptr;
    return &set.lists[static_cast<std::size_t>(n - 1)];
}

int string_list_set_count(const StringListSet& set) { return static_cast<int>(set.lists.size()); }

int string_list_set_save(const StringListSet& set, std::string_view path)
{
    fs::Stream stream = fs::fopen_replacing(path, true);
    if (!stream)
        return -1;
    if (write_count(stream, set.lists.size()))
        for (const StringList& list : set.lists)
            if (!write_items(stream, list))
                break;
    // Reached after a failed write as well: the stream remembers the failure, so the close reports
    // it and the old file stays.
    return stream.close() ? 0 : -1;
}

int string_list_set_load(StringListSet& set, std::string_view path)
{
    fs::Stream stream = fs::fopen(path, "r");
    if (!stream)
        return -1;
    // A damaged count may turn up after many good items, so everything is first read into this set
    // and the caller's set is untouched until the whole file has been judged.
    StringListSet read;
    const bool whole = read_set_file(stream, read);
    const bool closed = stream.close();
    if (!whole)
        return STRING_LIST_FILE_DAMAGED;
    // The items of list l go behind those the caller's list l already has.
    for (int l = 1; l <= string_list_set_count(read); ++l)
        for (const std::string& item : read.lists[static_cast<std::size_t>(l - 1)].items)
            string_list_set_add(set, item, l);
    return closed ? 0 : -1;
}

void string_list_set_free(StringListSet& set) { std::vector<StringList>().swap(set.lists); }

}  // namespace veldor
