#pragma once
// What the whole run of vd9pgno shares: the choices of its option screens (or of -B and -T),
// the memory block of the page sort, and the way a failure of the sort is shown.

#include "keys/unmerge.h"

#include "indexdata/file_failure.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <string_view>

namespace veldor {

// A page-order record is built in a buffer of this many bytes: no record length beyond it.
inline constexpr std::int64_t PAGE_ORDER_RECORD_LIMIT = 3003;
inline constexpr std::size_t PAGE_ORDER_PREFIX_MAX = 78;
inline constexpr std::string_view PAGE_ORDER_INDEX_PREFIX = "a, ";

// 1: a ".PNO" text file; 0: the page-order index in place of the index's batches.
inline std::int16_t make_text_file = 0;
// The queries and keywords of batch 11 head the text file.
inline std::int16_t include_queries = 1;
// The drive the user chose for temporary files (there is one: the run files go beside the
// index whatever it shows).
inline char temp_drive = '/';
inline std::string page_order_name;
inline std::string page_order_prefix{PAGE_ORDER_INDEX_PREFIX};
inline SelectionLimits selection_limits;
// The record length of the page-order index: the index's and the prefix's.
inline std::int32_t new_record_length = 0;
// -M in bytes; 0 when not given.
inline std::int64_t memory_budget = 0;
// -B: the page-order index at once, without the option screens.
inline bool page_order_at_once = false;

// The block the page sort works in, allocated once at start, and its usable part.
inline std::unique_ptr<std::byte[]> page_sort_memory;
inline std::span<std::byte> page_sort_block;

void reset_page_order_state();

// Shows a failure of the page sort on a new line: `format` with `name`, then `prompt` ("Press
// any key ==> " in its several spellings) and a key, and ends the program with 1 (after
// "VELDOR finished: " and a key).
[[noreturn]] void page_sort_failure(std::string_view format, std::string_view name,
                                    std::string_view prompt = "Press any key ==> ");

// A file of the sort that could not be made, written, closed or put in place (`error`, the
// system's code, met at `step`): the first line is `full_disk` (with `name`) only when the disk
// is full, and `other` for every other cause; the cause is named on the line under it. Then
// as page_sort_failure.
[[noreturn]] void page_sort_write_failure(std::string_view full_disk, std::string_view other,
                                          std::string_view name, FileStep step, int error,
                                          std::string_view prompt = "Press any key ==> ");
// The same for a file of the sort that could not be closed, under the prompt of such a failure.
[[noreturn]] void page_sort_close_failure(std::string_view full_disk, std::string_view other,
                                          FileStep step, int error);

// The first line and the cause of such a failure, each on its own line.
std::string write_failure_lines(std::string_view full_disk, std::string_view other,
                                std::string_view name, FileStep step, int error);

// Mode 0 asks "Sure you want to stop (Y or N)? " on the bottom row and returns unless the
// answer is Y; any other mode stops at once. Stopping ends the program with 0: whatever the
// sort made on its way (run files, the text file begun, the staged batches) goes with it and
// the index stays as it was.
void abandon_page_sort(int mode);

}  // namespace veldor
