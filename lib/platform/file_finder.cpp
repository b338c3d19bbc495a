/*
 * Turns a folder and mask into a sorted list held in memory, then hands that list out one entry at
 * a time. A search reads the whole folder up front: each entry's name is converted, tested against
 * the mask, and described from its file status. The folder is therefore closed before the caller
 * sees a result, and later changes on disk do not affect a running search. Starting another search
 * on the same object discards the earlier list and position.
 */
#include "platform/file_finder.h"

#include "platform/files.h"

#include <dirent.h>
#include <sys/stat.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <vector>

namespace veldor::plat::fs {

namespace {

// The cast matters because tolower is undefined for negative values other than EOF, and name bytes
// from 0x80 up are negative where char is signed.
char lower(char c) { return static_cast<char>(std::tolower(static_cast<unsigned char>(c))); }

bool glob_matches(std::string_view mask, std::string_view name)
{
    // Iterative wildcard match with one backtracking point for the last '*'.
    std::size_t m = 0, n = 0, star = std::string_view::npos, resume = 0;
    while (n < name.size()) {
        if (m < mask.size() && (mask[m] == '?' || lower(mask[m]) == lower(name[n]))) {
            ++m;
            ++n;
        } else if (m < mask.size() && mask[m] == '*') {
            // The star first stands for nothing; resume remembers where the text after it was
            // first tried.
            star = m++;
            resume = n;
        } else if (star != std::string_view::npos) {
            // On a mismatch the star swallows one more character and the rest of the mask is
            // retried. With "*1.IND" and "index11.ind", the first 1 (position 5) matches but the
            // next character is not a dot, so matching restarts at position 6 and succeeds.
            m = star + 1;
            n = ++resume;
        } else {
            return false;
        }
    }
    // The name is used up, so whatever remains of the mask can only match if it is stars.
    while (m < mask.size() && mask[m] == '*')
        ++m;
    return m == mask.size();
}

int error_from_errno(int err)
{
    switch (err) {
    case ENOTDIR: return FIND_DIRECTORY_INVALID;
    case EACCES:
    case EPERM: return FIND_ACCESS_DENIED;
    default: return FIND_PATH_NOT_FOUND;
    }
}

bool less_ignoring_case(const FoundFile& a, const FoundFile& b)
{
    return std::lexicographical_compare(a.name.begin(), a.name.end(), b.name.begin(),
                                        b.name.end(),
                                        [](char x, char y) { return lower(x) < lower(y); });
}

}  // namespace

bool mask_matches(std::string_view mask, std::string_view name)
{
    // "*.*" needs its own test, since the plain wildcard match would demand a dot and so miss
    // "README".
    if (mask == "*.*" || glob_matches(mask, name))
        return true;
    // "name.*" also finds "name" with no extension at all.
    if (mask.size() >= 2 && mask.substr(mask.size() - 2) == ".*" &&
        name.find('.') == std::string_view::npos)
        return glob_matches(mask.substr(0, mask.size() - 2), name);
    return false;
}

struct Finder::Impl {
    std::vector<FoundFile> matches;
    std::size_t next = 0;
};

Finder::Finder() : impl_(std::make_unique<Impl>()) {}
Finder::~Finder() = default;

bool Finder::first(std::string_view pattern, FoundFile& found)
{
    impl_->matches.clear();
    impl_->next = 0;
    const auto slash = pattern.rfind('/');
    const std::string folder = slash == std::string_view::npos
                                   ? std::string(".")
                                   : (slash == 0 ? std::string("/")
                                                 : std::string(pattern.substr(0, slash)));
    const std::string_view mask =
        slash == std::string_view::npos ? pattern : pattern.substr(slash + 1);
    const std::string native_folder = to_native(folder);

    struct stat st;
    if (::stat(native_folder.c_str(), &st) != 0) {
        error_ = error_from_errno(errno);
        return false;
    }
    // stat follows links, so a link to a folder can be searched like the folder itself.
    if (!S_ISDIR(st.st_mode)) {
        error_ = FIND_DIRECTORY_INVALID;
        return false;
    }
    DIR* dir = ::opendir(native_folder.c_str());
    if (!dir) {
        error_ = error_from_errno(errno);
        return false;
    }
    const bool at_root = native_folder == "/";
    while (const dirent* entry = ::readdir(dir)) {
        const std::string_view native_name = entry->d_name;
        const bool dot_entry = native_name == "." || native_name == "..";
        if (dot_entry && at_root)
            continue;  // the root has no parent and no entry for itself in a listing
        FoundFile file;
        if (!from_native(native_name, file.name) || !mask_matches(mask, file.name))
            continue;
        const std::string native_path =
            (at_root ? std::string() : native_folder) + "/" + std::string(native_name);
        struct stat es;
        if (::lstat(native_path.c_str(), &es) != 0)
            continue;
        const bool link = S_ISLNK(es.st_mode);
        // A link is listed as what it points to; a dangling one as itself.
        if (link) {
            struct stat target;
            // Filled separately so that a failed stat leaves the link's own details in place.
            if (::stat(native_path.c_str(), &target) == 0)
                es = target;
        }
        file.attributes = S_ISDIR(es.st_mode) ? ATTR_DIRECTORY : ATTR_ARCHIVE;
        if (link)
            file.attributes |= ATTR_LINK;
        // Looks at the owner's write bit alone, not at whether the current user could write.
        if (!(es.st_mode & S_IWUSR))
            file.attributes |= ATTR_READ_ONLY;
        if (native_name.front() == '.' && !dot_entry)
            file.attributes |= ATTR_HIDDEN;
        file.size = S_ISDIR(es.st_mode) ? 0 : es.st_size;
        file.write_time = es.st_mtime;
        file.access_time = es.st_atime;
        file.change_time = es.st_ctime;
        impl_->matches.push_back(std::move(file));
    }
    ::closedir(dir);
    // readdir promises no order, so sorting is what makes listings predictable.
    std::sort(impl_->matches.begin(), impl_->matches.end(), less_ignoring_case);
    if (impl_->matches.empty()) {
        error_ = FIND_FILE_NOT_FOUND;
        return false;
    }
    error_ = 0;
    return next(found);
}

// Also delivers the first match, because first() ends by calling it. After a failed first() the
// list is empty, so a call here replaces that error with FIND_NO_MORE_FILES.
bool Finder::next(FoundFile& found)
{
    if (impl_->next >= impl_->matches.size()) {
        error_ = FIND_NO_MORE_FILES;
        return false;
    }
    found = impl_->matches[impl_->next++];
    return true;
}

}  // namespace veldor::plat::fs
