#pragma once
// The page sort's run files: when the pool is full its sorted records go to a run file beside
// the index, "<index>PGNO<n>.$$$" (n from 1), as texts each ended by a NUL, without keys: the
// merge weighs each text again. At most PAGE_RUNS_MOST exist; they are private to the program
// and removed on every way out.

#include "sort/sort_pool.h"

#include "indexdata/page_order_leftovers.h"
#include "platform/files.h"
#include "sortmerge/record_window.h"
#include "sortmerge/run_heads.h"

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace veldor {

// The room each run written takes from the pool's bottom for the merge: its read window.
inline constexpr std::size_t PAGE_RUN_BUFFER = WINDOW_DATA + 2;

class PageRuns {
public:
    explicit PageRuns(std::string_view index_path) : index_path_(index_path) {}
    // Closes and deletes every run file.
    ~PageRuns();
    PageRuns(const PageRuns&) = delete;
    PageRuns& operator=(const PageRuns&) = delete;

    int count() const { return static_cast<int>(runs_.size()); }
    // Writes the pool's sorted run as the next run file and takes its read buffer from the
    // pool. A run file that cannot be made or written ends the program with its message.
    void write_run(PagePool& pool);

    // The heads of the merge: each run's first record, then the memory run's.
    std::vector<RunHead> first_heads(const PagePool& pool, RomanRule rule);
    // Moves head `slot` (from 1) on to its source's next record, or marks it run out. A run
    // file that cannot be read back whole ends the program with its message, as the reads of
    // first_heads do.
    void advance(std::vector<RunHead>& heads, std::size_t slot, const PagePool& pool,
                 RomanRule rule);
    // Closes and deletes the run files, run 1 first.
    void remove_all();

private:
    struct Run {
        std::string name;
        plat::fs::File file;
        RecordWindow window{WINDOW_DATA};
        std::int32_t remaining = 0;
        // The bytes written to it, which it must give back.
        std::int64_t length = 0;
    };

    static void check_read(const Run& run);

    std::string index_path_;
    std::vector<std::unique_ptr<Run>> runs_;
    std::int32_t memory_next_ = 0;
};

}  // namespace veldor
