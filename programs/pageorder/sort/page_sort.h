#pragma once
// The page sort: every entry of batches 1 to 10 un-merged into one record per page
// reference, sorted by volume and page (records of equal keys in reading order), and written
// to a ".PNO" text file or as the page-order index. The records are sorted in runs that fill
// the pool; the runs but the last go to run files, merged at the end.

#include "keys/unmerge.h"
#include "sort/sort_pool.h"

#include "indexdata/index_change.h"

#include <cstdint>
#include <string>
#include <string_view>

namespace veldor {

struct PageSortJob {
    std::string index_path;
    // A text file named `text_file_name`; else the page-order index.
    bool text_file = false;
    std::string text_file_name;
    // Written in front of every record; the index's batch 11 is copied without it.
    std::string prefix;
    SelectionLimits limits;
    // The text file begins with batch 11's queries and keywords.
    bool include_queries = true;
    RomanRule rule;
    // The page-order index's record length.
    std::int32_t new_record_length = 0;
};

struct PageSortResult {
    std::int64_t entries_read = 0;
    std::int64_t records_written = 0;
    // The runs that went to run files.
    int run_files = 0;
    // The first and last keys written; zero when none was.
    PageKey lowest;
    PageKey highest;
};

// Runs the sort in `pool`, showing its progress from row 15 on. For the page-order index the
// new batches are staged in `change` for the caller to commit; a text file is in place on
// return. Failures end the program with their messages; F1 asks whether to stop.
PageSortResult run_page_sort(const PageSortJob& job, PagePool& pool, IndexChange* change);

}  // namespace veldor
