#include "console/string_list.h"

#include "console/formatted_output.h"
#include "console/string_helpers.h"
#include "platform/files.h"

#include <algorithm>
#include <cstdint>
#include <limits>
#include <utility>

namespace veldor {

namespace {

namespace fs = plat::fs;

bool in_range(const StringList& list, int n)
{
    return n >= 1 && static_cast<std::size_t>(n) <= list.items.size();
}

// A whole line, however long: an item must never come back split into several.
bool read_whole_line(fs::Stream& stream, std::string& line)
{
    return stream.read_line(line, std::numeric_limits<std::size_t>::max());
}

bool write_line(fs::Stream& stream, std::string_view text)
{
    return stream.write(text) && stream.put('\n');
}

bool write_count(fs::Stream& stream, std::size_t count)
{
    return write_line(stream, int64_to_text(static_cast<std::int64_t>(count)));
}

bool write_items(fs::Stream& stream, const StringList& list)
{
    if (!write_count(stream, list.items.size()))
        return false;
    for (const std::string& item : list.items)
        if (!write_line(stream, item))
            return false;
    return true;
}

// A count line of a set file; false at the end of the file.
bool read_count(fs::Stream& stream, int& count)
{
    std::string line;
    if (!read_whole_line(stream, line))
        return false;
    const std::size_t start = std::min(line.find_first_not_of(" \t"), line.size());
    const std::int64_t value = text_to_int64(std::string_view(line).substr(start));
    count = static_cast<int>(std::clamp<std::int64_t>(value, 0, std::numeric_limits<int>::max()));
    return true;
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

int string_list_find_match(const StringList& list, std::string_view text)
{
    for (std::size_t i = 0; i < list.items.size(); ++i)
        if (find_text(list.items[i], text) >= 0)
            return static_cast<int>(i + 1);
    return -1;
}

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
    std::string copy(text);
    item = std::move(copy);
    return &item;
}

const std::string* string_list_append_to_item(StringList& list, int n, std::string_view text)
{
    if (!in_range(list, n))
        return nullptr;
    std::string& item = list.items[static_cast<std::size_t>(n - 1)];
    std::string joined;
    joined.reserve(item.size() + text.size());
    joined.append(item);
    joined.append(text);
    item = std::move(joined);
    return &item;
}

void string_list_delete(StringList& list, int n)
{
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
        while (!line.empty() && (line.back() == '\n' || line.back() == '\r'))
            line.pop_back();
        list.items.push_back(line);
    }
    stream.close();
    return 0;
}

void string_list_free(StringList& list) { std::vector<std::string>().swap(list.items); }

void string_list_set_init(StringListSet& set) { set.lists.clear(); }

void string_list_set_add(StringListSet& set, std::string_view text, int n)
{
    if (n < 1)
        return;
    if (set.lists.size() < static_cast<std::size_t>(n))
        set.lists.resize(static_cast<std::size_t>(n));
    string_list_append(set.lists[static_cast<std::size_t>(n - 1)], text);
}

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
    return stream.close() ? 0 : -1;
}

int string_list_set_load(StringListSet& set, std::string_view path)
{
    fs::Stream stream = fs::fopen(path, "r");
    if (!stream)
        return -1;
    int lists = 0;
    if (read_count(stream, lists)) {
        std::string line;
        bool more = true;
        for (int l = 1; l <= lists && more; ++l) {
            int items = 0;
            more = read_count(stream, items);
            for (int i = 0; i < items && more; ++i) {
                more = read_whole_line(stream, line);
                if (!more)
                    break;
                if (!line.empty() && line.back() == '\n')
                    line.pop_back();
                string_list_set_add(set, line, l);
            }
        }
    }
    return stream.close() ? 0 : -1;
}

void string_list_set_free(StringListSet& set) { std::vector<StringList>().swap(set.lists); }

}  // namespace veldor
