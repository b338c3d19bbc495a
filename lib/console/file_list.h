#pragma once
// The list of files that the file selector and the index pickers show: one record per file or
// folder found, with its date, size and, for index definition files, the index's description
// and entry count. Texts longer than their fields are never stored: such names are left out of
// the list.

#include "platform/file_finder.h"

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace veldor {

// The room of a record's texts, terminator not counted.
inline constexpr std::size_t FILE_NAME_MAX = 259;
inline constexpr std::size_t FILE_FOLDER_MAX = 255;

// Folder rows are drawn in this attribute whatever the palette.
inline constexpr std::uint16_t FOLDER_ROW_COLOUR = 249;

struct FileRecord {
    plat::fs::FoundFile find;  // name, attributes, times and size as the search found them
    std::string description;   // the index description; empty for other files
    std::string date_text;     // the last write time, "dd-Mon-yyyy  hh:mm" in local time
    std::int32_t entries = 0;  // the index's entry count; 0 for other files
    std::int64_t size = 0;
    std::string folder;        // where the file was found, without a trailing separator

    bool is_folder() const { return (find.attributes & plat::fs::ATTR_DIRECTORY) != 0; }
};

struct FileList {
    std::vector<FileRecord> files;
    std::vector<FileRecord> matches;  // the result of the last file_list_filter
    int folder_order = 0;             // where folders go when sorting (0 or 1)
    int mode = 0;                     // not 0 for a list made by a search through a tree
    int first = 0;                    // the first record shown
    int end = 0;                      // one past the last record shown
    int sort_key = 1;                 // the order of the last sort (by name at first)
    int descending = 0;
    std::uint16_t file_colour = 0;
    std::uint16_t highlight_colour = 0;
    std::uint16_t folder_colour = FOLDER_ROW_COLOUR;
};

// An empty list in the current palette's colours.
std::unique_ptr<FileList> file_list_create(int mode);
void file_list_delete(std::unique_ptr<FileList>& list);
// Empties both arrays.
void file_list_free(FileList& list);

// The record of a found file: its description empty, its date text made, its folder empty.
FileRecord make_file_record(const plat::fs::FoundFile& find);
// Appends the record of `find` found in `folder` (none when empty). 0; 0 with nothing added
// when the name or the folder is longer than its field; -1 when memory runs out (the list is
// then unchanged).
int file_list_add(FileList& list, const plat::fs::FoundFile& find, std::string_view folder = {});
// Copies into `matches`, in list order, every record whose name matches `pattern`; returns
// how many.
int file_list_filter(FileList& list, std::string_view pattern);

void file_list_set_folder_order(FileList& list, int value);
// Sets the folder order and shows the list from its start again.
void file_list_reset(FileList& list, int value);

// Record n's fields; null or 0 for an n outside the list. Sizes are the low 32 bits.
const char* file_list_name(const FileList& list, int n);
const char* file_list_folder(const FileList& list, int n);
const char* file_list_date(const FileList& list, int n);
std::uint32_t file_list_size(const FileList& list, int n);
const char* file_list_description(const FileList& list, int n);
std::int32_t file_list_entries(const FileList& list, int n);
int file_list_count(const FileList& list);
const char* file_list_match_name(const FileList& list, int n);
std::uint32_t file_list_match_size(const FileList& list, int n);
int file_list_match_count(const FileList& list);

// The number of characters after the last path separator.
int file_name_length(std::string_view path);

}  // namespace veldor
