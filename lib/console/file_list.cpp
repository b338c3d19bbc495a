/*
 * Builds the records of found files, keeps them in `files` and copies those that fit a pattern
 * into `matches`. The functions that read a record by number go through one range check, so a
 * number outside the list gives null or 0. The texts they return point into the records and hold
 * only until the list is changed. Since `matches` holds copies, the filter has to be run again
 * after files are added.
 */
#include "console/file_list.h"

#include "console/wildcard.h"
#include "indexdata/colours.h"
#include "platform/clock.h"
#include "platform/files.h"

#include <array>
#include <new>

namespace veldor {

namespace {

constexpr std::array<const char*, 12> month_names = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                                     "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};

// Writes the last two digits of a value that is not negative. For the year 2024, date_text passes
// 2024 / 100 = 20 and then 2024 itself, of which "24" is kept, giving "2024".
void append_two_digits(std::string& out, int value)
{
    out += static_cast<char>('0' + value / 10 % 10);
    out += static_cast<char>('0' + value % 10);
}

std::string date_text(std::int64_t seconds)
{
    const plat::LocalTime t = plat::local_time(seconds);
    std::string out;
    append_two_digits(out, t.day);
    out += '-';
    // Turns months 1 to 12 into table places 0 to 11: 1 gives 12 % 12 = 0 (Jan) and 12 gives 23 %
    // 12 = 11 (Dec).
    out += month_names[static_cast<std::size_t>((t.month + 11) % 12)];
    out += '-';
    append_two_digits(out, t.year / 100);
    append_two_digits(out, t.year);
    out += "  ";
    append_two_digits(out, t.hour);
    out += ':';
    append_two_digits(out, t.minute);
    return out;
}

const FileRecord* record(const std::vector<FileRecord>& records, int n)
{
    if (n < 0 || static_cast<std::size_t>(n) >= records.size())
        return nullptr;
    return &records[static_cast<std::size_t>(n)];
}

// The member pointer picks the text, so one function serves the folder, the date and the
// description.
const char* text_of(const FileRecord* r, const std::string FileRecord::*field)
{
    return r ? (r->*field).c_str() : nullptr;
}

std::uint32_t size_low(const FileRecord* r)
{
    // A file of 4 GiB and 5 bytes gives 5, because the upper half is cut off.
    return r ? static_cast<std::uint32_t>(r->size) : 0;
}

}  // namespace

std::unique_ptr<FileList> file_list_create(int mode)
{
    auto list = std::make_unique<FileList>();
    list->mode = mode;
    list->file_colour = colour_option_setting;
    list->highlight_colour = colour_yank;
    return list;
}

void file_list_delete(std::unique_ptr<FileList>& list) { list.reset(); }

// Colours, sort order, `first` and `end` keep their values; file_list_reset is what sets the last
// two to 0.
void file_list_free(FileList& list)
{
    list.files = {};
    list.matches = {};
}

FileRecord make_file_record(const plat::fs::FoundFile& find)
{
    FileRecord r;
    r.find = find;
    r.date_text = date_text(find.write_time);
    r.size = find.size;
    return r;
}

int file_list_add(FileList& list, const plat::fs::FoundFile& find, std::string_view folder)
{
    // A name of 260 characters is skipped with the same 0 as a success, so only file_list_count
    // shows that nothing was added.
    if (find.name.size() > FILE_NAME_MAX || folder.size() > FILE_FOLDER_MAX)
        return 0;
    try {
        // The record is completed on its own before it joins the list, so running out of memory
        // midway leaves no half-filled entry behind.
        FileRecord r = make_file_record(find);
        r.folder = folder;
        list.files.push_back(std::move(r));
    } catch (const std::bad_alloc&) {
        return -1;
    }
    return 0;
}

int file_list_filter(FileList& list, std::string_view pattern)
{
    list.matches = {};
    for (const FileRecord& r : list.files) {
        const std::string& name = r.find.name;
        const auto slash = name.rfind('/');
        // Only the part after the last slash is compared: "sub/a.op9" is matched as "a.op9".
        if (wildcard_match(pattern, slash == std::string::npos ? std::string_view(name)
                                                               : std::string_view(name).substr(slash + 1)))
            list.matches.push_back(r);
    }
    return file_list_match_count(list);
}

void file_list_set_folder_order(FileList& list, int value) { list.folder_order = value; }

// Nothing is sorted here; the new folder order takes effect at the next sort_file_list.
void file_list_reset(FileList& list, int value)
{
    list.folder_order = value;
    list.first = 0;
    list.end = 0;
}

const char* file_list_name(const FileList& list, int n)
{
    const FileRecord* r = record(list.files, n);
    return r ? r->find.name.c_str() : nullptr;
}
const char* file_list_folder(const FileList& list, int n)
{
    return text_of(record(list.files, n), &FileRecord::folder);
}
const char* file_list_date(const FileList& list, int n)
{
    return text_of(record(list.files, n), &FileRecord::date_text);
}
std::uint32_t file_list_size(const FileList& list, int n) { return size_low(record(list.files, n)); }
const char* file_list_description(const FileList& list, int n)
{
    return text_of(record(list.files, n), &FileRecord::description);
}
std::int32_t file_list_entries(const FileList& list, int n)
{
    const FileRecord* r = record(list.files, n);
    return r ? r->entries : 0;
}
int file_list_count(const FileList& list) { return static_cast<int>(list.files.size()); }
const char* file_list_match_name(const FileList& list, int n)
{
    const FileRecord* r = record(list.matches, n);
    return r ? r->find.name.c_str() : nullptr;
}
std::uint32_t file_list_match_size(const FileList& list, int n)
{
    return size_low(record(list.matches, n));
}
int file_list_match_count(const FileList& list) { return static_cast<int>(list.matches.size()); }

int file_name_length(std::string_view path)
{
    // Walks back from the end to just after a separator. For "/a/bc" it stops at 3 and gives 5 - 3
    // = 2; a path ending in a separator gives 0, and one without any gives its whole length.
    std::size_t last = path.size();
    while (last > 0 && !plat::fs::is_path_separator(path[last - 1]))
        --last;
    return static_cast<int>(path.size() - last);
}

}  // namespace veldor
