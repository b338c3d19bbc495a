/*
 * Sorts a list's files in place and shows the order in use on the screen. One comparison,
 * file_comes_after, serves both directions: sort_file_list uses it as it is for descending order
 * and with the records swapped for ascending.
 */
#include "console/file_list_sort.h"

#include "console/formatted_output.h"
#include "console/screen.h"
#include "indexdata/colours.h"

#include <algorithm>

namespace veldor {

namespace {

unsigned char lower(char c)
{
    // Only A to Z are folded. Going through unsigned char makes bytes from 128 up sort after ASCII
    // instead of as negative values.
    const auto u = static_cast<unsigned char>(c);
    return u >= 'A' && u <= 'Z' ? static_cast<unsigned char>(u + ('a' - 'A')) : u;
}

// Below, equal or above 0 as `a` sorts before, with or after `b` without regard to case.
int compare_names(const std::string& a, const std::string& b)
{
    const std::size_t n = std::min(a.size(), b.size());
    for (std::size_t i = 0; i < n; ++i) {
        const int d = lower(a[i]) - lower(b[i]);
        if (d != 0)
            return d;
    }
    // When one name begins the other, the shorter sorts first: "ab" before "abc".
    return a.size() < b.size() ? -1 : (a.size() > b.size() ? 1 : 0);
}

const char* sort_name(int key)
{
    switch (key) {
    case SORT_BY_NAME: return "Alphabetical sort,";
    case SORT_BY_DATE: return "Date/time sort,";
    default: return "File size sort,";
    }
}

}  // namespace

void show_sort_line(const FileList& list)
{
    cprintf("%h%n. Display shows: %n%-18.18s %s", SORT_LINE_ROW * 256 + SORT_LINE_COLUMN,
            colour_information, colour_emphasis, sort_name(list.sort_key),
            list.descending ? "descending order" : "ascending order");
    clear_to_eol();
}

bool file_comes_after(const FileRecord& a, const FileRecord& b, int key, int folder_order)
{
    // Folders and files are kept apart before the key counts. With a folder order of 0, folders
    // end up after the files in ascending order and before them in descending order.
    if (a.is_folder() != b.is_folder())
        return a.is_folder() == (folder_order == 0);
    switch (key) {
    case SORT_BY_NAME: return compare_names(a.find.name, b.find.name) > 0;
    case SORT_BY_DATE: return a.find.write_time > b.find.write_time;
    case SORT_BY_SIZE:
        // Folders are put in name order when sorting by size.
        if (a.is_folder())
            return compare_names(a.find.name, b.find.name) > 0;
        return a.size > b.size;
    default: return false;
    }
}

void sort_file_list(FileList& list, int key, int descending)
{
    const int order = list.folder_order;
    if (descending)
        std::stable_sort(list.files.begin(), list.files.end(),
                         [&](const FileRecord& a, const FileRecord& b) {
                             return file_comes_after(a, b, key, order);
                         });
    else
        std::stable_sort(list.files.begin(), list.files.end(),
                         [&](const FileRecord& a, const FileRecord& b) {
                             // The records are swapped rather than the result negated: negation
                             // would make equal records each come before the other, which
                             // std::stable_sort does not allow.
                             return file_comes_after(b, a, key, order);
                         });
    // Key and direction must be stored first, as show_sort_line reads them from the list.
    list.sort_key = key;
    list.descending = descending;
    show_sort_line(list);
}

}  // namespace veldor
