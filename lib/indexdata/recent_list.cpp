/*
 * Keeps capped lists of recent strings and carries them between runs in text files. Adding works
 * at the front and drops from the back, while loading appends at the back, so the top line of a
 * file becomes the newest item again. A list needs its capacity set before the first add, because
 * a default one holds nothing.
 */
#include "indexdata/recent_list.h"

#include "indexdata/file_primitives.h"
#include "indexdata/program_options.h"
#include "console/formatted_output.h"
#include "platform/files.h"

#include <string>

namespace veldor {

namespace fs = plat::fs;

namespace {

std::string history_path(std::string_view index, std::string_view extension)
{
    std::string path(index);
    path.append(".").append(extension);
    return path;
}

}  // namespace

void reset_recent_lists()
{
    recent_list_init(entry_buffer, 17, 3, 25, 50, 100000);
    recent_list_init(command_history, 14, 9, 9, 22, 100);
}

void recent_list_init(RecentList& list, int height, int top, int left, int width, int capacity)
{
    list = RecentList{{}, capacity, height, top, left, width};
}

int recent_list_count(const RecentList& list) { return static_cast<int>(list.items.size()); }

void recent_list_add(RecentList& list, std::string_view text, std::string_view old)
{
    // Only the newest string is checked for a repeat; an equal older one stays, so the list can
    // hold duplicates.
    if (text.empty() || list.capacity <= 0 || (!list.items.empty() && list.items.front() == text))
        return;
    if (!old.empty() && !list.items.empty() && list.items.front() == old) {
        list.items.front() = text;
        return;
    }
    if (recent_list_count(list) >= list.capacity)
        list.items.pop_back();
    list.items.emplace_front(text);
}

void recent_list_load(RecentList& list, std::string_view index, std::string_view extension,
                      std::string_view label)
{
    if (KEEP_SCROLL_BUFFER == 0)
        return;
    fs::Stream stream = fs::fopen(history_path(index, extension), "rb");
    if (!stream)
        return;
    cprintf("Loading %s ....\n\n", label);
    list.items.clear();
    std::string line;
    while (recent_list_count(list) < list.capacity && read_file_line(line, stream, false) >= 0)
        list.items.push_back(line);
    stream.close();
}

int recent_list_save(const RecentList& list, std::string_view index, std::string_view extension)
{
    fs::Stream stream = fs::fopen_replacing(history_path(index, extension), false);
    if (!stream)
        return -1;
    for (const std::string& item : list.items)
        if (!stream.write(item) || !stream.write("\r\n"))
            return -1;  // dropped unclosed: the old file stays
    // Closing puts the new file in place of the old one, so a failure here is a failed save too.
    return stream.close() ? 0 : -1;
}

// Swapping with an empty temporary gives up the storage, which clear() need not do; capacity and
// geometry stay.
void recent_list_free(RecentList& list) { std::deque<std::string>().swap(list.items); }

}  // namespace veldor
