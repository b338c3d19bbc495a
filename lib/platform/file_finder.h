#pragma once
// Searching a folder for the names that match a mask, in the manner the programs list files:
// one entry at a time, with Windows-style attributes and the error numbers their callers test.

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

namespace veldor::plat::fs {

// Attribute bits (values as the programs store and test them).
constexpr std::uint32_t ATTR_READ_ONLY = 0x01;
constexpr std::uint32_t ATTR_HIDDEN = 0x02;  // names beginning with a dot
constexpr std::uint32_t ATTR_DIRECTORY = 0x10;
constexpr std::uint32_t ATTR_ARCHIVE = 0x20;  // every plain file
constexpr std::uint32_t ATTR_LINK = 0x400;    // a symbolic link (the rest describes its target)

// Why a search ended, by the numbers the callers compare against.
constexpr int FIND_FILE_NOT_FOUND = 2;    // the folder exists, nothing matched
constexpr int FIND_PATH_NOT_FOUND = 3;    // the folder does not exist
constexpr int FIND_ACCESS_DENIED = 5;     // the folder may not be read
constexpr int FIND_NO_MORE_FILES = 18;    // every match has been returned
constexpr int FIND_DIRECTORY_INVALID = 267;  // the folder part names a file

struct FoundFile {
    std::string name;  // in the name code page
    std::uint32_t attributes = 0;
    std::int64_t size = 0;
    // Seconds since 1970.
    std::int64_t write_time = 0;
    std::int64_t access_time = 0;
    std::int64_t change_time = 0;
};

// True when `name` matches `mask` (* and ?, case ignored; "*.*" matches every name, as does
// a mask ending in ".*" for a name without a dot).
bool mask_matches(std::string_view mask, std::string_view name);

class Finder {
public:
    Finder();
    ~Finder();
    Finder(const Finder&) = delete;
    Finder& operator=(const Finder&) = delete;

    // Starts a search: `pattern` is a folder and a mask ("/books/*.vd9"; a mask alone searches
    // the current folder). Returns false when nothing matches; `error()` then says why.
    // Names the name code page cannot hold are left out.
    bool first(std::string_view pattern, FoundFile& found);
    // The next match; false at the end (error FIND_NO_MORE_FILES).
    bool next(FoundFile& found);
    int error() const { return error_; }

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
    int error_ = 0;
};

}  // namespace veldor::plat::fs
