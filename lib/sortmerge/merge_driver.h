#pragma once
// The merge: within each batch from FIRST to LAST, runs of consecutive entries with equal
// headings become one entry carrying all their page references and cross-references, ordered,
// joined and squashed, and tagged where asked. It also reports entries whose markup does not
// pair up and headings that differ only in case.
//
// A merged batch is in the order the sort gave it, and merging it again changes nothing: a
// merged record that sorts elsewhere than the entries it came from is put in its sorted place,
// and joins its heading there when they stand together (see merge_passes.h).
//
// Each batch is written to a new file ("<index>.$$$", and for each further pass that puts it in
// order another beside the batch) that then takes the batch's place, so that at every moment
// the batch on disk is the old one or the merged one. A batch that cannot be written whole (a
// full disk), or whose records cannot be read back, is left as it was. Batch 12, where the
// cross-references go, is written anew the same way.

#include "console/program_hooks.h"
#include "indexdata/message_codes.h"

#include <cstddef>
#include <cstdint>
#include <string_view>

namespace veldor {

// merge_index's own results besides 0 and MSG_MEMORY_FULL, not rows of the message table:
// stopped at the user's request, and a batch left unmerged because it could not be written or
// read (the caller must not report the merge completed).
inline constexpr int MERGE_RESULT_ABANDONED = -1;
inline constexpr int MERGE_RESULT_BATCH_LEFT = -2;
// The menu's answer that leaves without merging.
inline constexpr int MERGE_MENU_LEAVE = 17;

// The references one heading may carry in this merge (set when the merge lays out its memory).
inline std::int32_t merge_page_ref_capacity = 0;
// Set when the user abandons the merge between batches.
inline std::int16_t abandon_merge = 0;
// Headings tagged as out of range in this merge.
inline std::int16_t out_of_range_count = 0;
// Why the last merge left its first batch unmerged (MSG_ERROR_READING_FILE, or the message of
// the cause a file met, file_failure_message): the cause its caller reports. 0 when it left
// none.
inline int merge_left_because = 0;

void reset_merge_driver();

// Merges the index at `index_path` (folder and name without extension). Not `chained`: the
// merge menu comes first. Results: 0 merged (also when the menu was left without merging),
// MSG_MEMORY_FULL the memory pool is too small (nothing done), MERGE_RESULT_ABANDONED or
// MERGE_RESULT_BATCH_LEFT.
int merge_index(std::string_view index_path, bool chained);

// Asks "Abandon merge (Y or N) ?": true when the answer is yes.
bool check_abandon_merge();

// Shows "Index - <path>", the non-empty texts and the message as the merge's last report, at
// the bottom of the screen (and prints them with PRINT_MESSAGE on). Always 1.
int report_merge_message(std::string_view index_path, std::string_view text1,
                         std::string_view text2, std::string_view message);

// Reports the text when it holds an odd number of `c`, as the merge's last report.
void report_unmatched_marker(std::string_view text, char c);

}  // namespace veldor
