#pragma once
// What the whole run of vd9util shares: the file every import loads without asking, the drive
// of the index that the disk-space checks ask about, the pool of page-reference texts, the work
// buffer of one entry, and the way out.

#include "indexdata/file_primitives.h"

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace veldor {

// The build stamp under the menu's title and in the restore's title.
inline constexpr std::string_view UTIL_BUILD_STAMP = "10-3-2016, 10:43:51";

// -K: the backup file every import of this run loads without asking.
inline std::optional<std::string> util_k_file;

// The index path's first character, which the disk-space checks take as its drive; a network
// path gives UTIL_NETWORK_DRIVE, whose drive number is the one with the fixed free space.
inline int index_drive = 0;
inline constexpr int UTIL_NETWORK_DRIVE = 10000;

// The texts of parsed page references.
inline constexpr std::size_t UTIL_PAGE_REF_POOL_SIZE = 10'000;
inline std::vector<char> util_page_ref_area;

// One entry being restyled or cut to a new record length; its zeros also pad records.
inline std::array<char, ENTRY_BUFFER_SIZE> util_work_buffer{};

// The text the page-reference report tags entries with, kept for the rest of the run.
inline constexpr std::string_view DEFAULT_PAGE_REF_TAG = "{!!}";
inline std::string page_ref_tag{DEFAULT_PAGE_REF_TAG};

// Whether the keyword and code-pair lists were made, so that the way out frees only those.
inline bool util_lists_created = false;

// The hand-over status the run began with, and whether a job has written one of its own since.
// Started from the editing program's Utilities, the file says the job is pending until the
// program goes back regularly, when the way out says the utility program completed (unless a
// job said more): a run that fails or crashes is not reported as completed.
inline std::optional<std::int16_t> started_handover_status;
inline bool handover_status_written = false;

// The sort state of an index that an import translating the other firm's codes changed: the
// editing program is told on the way back that a utility ran.
inline constexpr std::int16_t ALLOW_SORT_AFTER_CONVERTING_IMPORT = 3;

void reset_util_state();

// The drive number of `drive` for the free-space routine (letter minus 64).
int util_drive_number(int drive);

// Frees the word lists, writes the utility program's completion where the run began with the
// job pending, puts the cursor at the start of the second-last row and ends the program with
// `code`. Every regular way out goes through it.
[[noreturn]] void util_exit(int code);

}  // namespace veldor
