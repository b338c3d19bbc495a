#pragma once
// Sending an index's files to the recycle bin: its own files (its batches and definition) as
// one, all of them or, when one cannot go, none; then each of its other files on its own. Each
// move's journal "<index>.rcy" stands beside the index while it is under way; the recovery
// runs with the staged change's, at the library's first touch of the index, and the launcher
// runs it at start for every journal of its default folder: a killed recycling is ended, the
// files it moved wholly in the recycle bin, each with its record (or, when a file can no
// longer go, wholly back in place), and no record left without its file.

#include <string>
#include <string_view>
#include <vector>

namespace veldor {

inline constexpr std::string_view INDEX_RECYCLE_JOURNAL_EXTENSION = ".rcy";

std::string index_recycle_journal_name(std::string_view index_path);

// Sends `files`, files of the index `index_path`, to the recycle bin together; false (errno
// says why) when every one of them stays.
bool recycle_index_files(std::string_view index_path, const std::vector<std::string>& files);

// Ends a recycling of the index that a killed program left.
void recover_index_recycle(std::string_view index_path);

}  // namespace veldor
