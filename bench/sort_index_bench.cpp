// The sort and merge of a whole index, as the index program runs them for a combined sort and
// merge: the entries of a backup text file (one a line, CR LF) are stored in a new index in a
// temporary folder (removed at the end) through the index store, and the index is then sorted
// and merged without the menus, with the settings a new index has on a code-page 850 console:
// the default definition, its 850 collation and the default changed-word and ignored-word
// lists (with "empty-lists", no words). With a pool size, the pool is that small, so that large
// batches go through the disk sort. Prints the milliseconds of each phase and the peak
// resident memory after it, in KB: "store <ms> <KB> sort <ms> <KB> merge <ms> <KB>". The pool
// is allocated before the sort, untimed, as the program allocates it at start, and the stored
// batches are flushed to disk before it (untimed too). With "xref" the merge writes the
// cross-references to batch 12 as the index program has it do for its cross-reference check
// (each target, its kind's code and the referring heading). With "check" the index program's
// own check runs instead (batch 12 written, sorted and walked at the merge's end, tagging off),
// and with "full" too, the Full tagging the program runs when it takes the index up again; the
// merge's time then holds the check and the tagging. "again" merges a second time as the
// first, and prints that merge's time after the others: "... again <ms> <KB>"; after a check,
// the part of each merge's time the tagging took comes last: "... tagging <ms> <ms>". With
// SORT_INDEX_KEEP set, the index is left in its folder, whose name goes to stderr.
//
//   sort_index_bench <backup file> [pool KB, 0 for the programs' default] [record length]
//                    [empty-lists] [xref | check | full] [again]

#include "console/program_hooks.h"
#include "indexdata/batch_file.h"
#include "indexdata/disk_space.h"
#include "indexdata/entry_store.h"
#include "indexdata/file_primitives.h"
#include "indexdata/index_definition.h"
#include "indexdata/library_state.h"
#include "indexdata/memory_pool.h"
#include "indexdata/page_ref_record.h"
#include "platform/console_device.h"
#include "platform/files.h"
#include "platform/key_layout.h"
#include "platform/memory_device.h"
#include "sortmerge/collation_tables.h"
#include "sortmerge/default_word_lists.h"
#include "sortmerge/merge_driver.h"
#include "sortmerge/merge_settings.h"
#include "sortmerge/sort_driver.h"
#include "xref/xref_check.h"
#include "xref/xref_records.h"
#include "xref/xref_tagging.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <span>
#include <filesystem>
#include <stdexcept>
#include <string>
#include <string_view>

#include <sys/resource.h>
#include <unistd.h>

using namespace veldor;

namespace {

// The programs' default pool: -M40000, kilobytes times 1000.
constexpr std::size_t DEFAULT_POOL_KB = 40000;

long peak_kb()
{
    rusage usage{};
    ::getrusage(RUSAGE_SELF, &usage);
    return usage.ru_maxrss;
}

// The index program's hook for the check: batch 12 gets a record for each cross-reference.
std::int32_t record_targets(std::string_view heading, std::span<const PageRef> list, int n,
                            std::int32_t record_count)
{
    for (int i = 1; i <= n && static_cast<std::size_t>(i) < list.size(); ++i) {
        const PageRef& ref = list[static_cast<std::size_t>(i)];
        if (ref.ref_kind == REF_PAGE)
            continue;
        std::string record(ref.page);
        record.push_back(static_cast<char>(ref.ref_kind));
        record.append(heading);
        record.resize(std::min<std::size_t>(record.size(), RECSIZE));
        if (write_batch_record(cross_reference_batch, record_count, record) == 1)
            ++record_count;
    }
    return record_count;
}

class Stopwatch {
public:
    double ms() const
    {
        return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start_)
            .count();
    }

private:
    std::chrono::steady_clock::time_point start_ = std::chrono::steady_clock::now();
};

// One merge as Combined sort and merge runs it after the sort, and the program's return from it:
// the batches counted again and, after a check, the tagging, whose part of the time goes to
// `tagging_ms`. Every wait for a key (the merge's reports, the check's end and menu, the
// tagging's boxes) is answered, after a pause that no look at the keyboard between records
// takes, with Enter and Esc by turns: what one wait ignores the other takes.
int merge_as_the_program_does(plat::con::MemoryDevice& dev, const std::string& index,
                              double& tagging_ms)
{
    dev.set_refill([&dev] {
        dev.idle(1000).type("\n");
        dev.idle(1000).key(plat::con::VK_ESCAPE);
    });
    const int merged = merge_index(index, true);
    if (run_cross_reference_check != nullptr) {
        entry_count = open_batches(index) + 1;
        const Stopwatch tagging;
        tag_bad_cross_references();
        tagging_ms = tagging.ms();
        close_batches();
    }
    return merged;
}

}  // namespace

int main(int argc, char** argv)
{
    if (argc < 2) {
        std::fprintf(stderr,
                     "usage: %s <backup file> [pool KB] [record length] [empty-lists] [xref]\n",
                     argv[0]);
        return 2;
    }
    const std::size_t pool_kb = argc > 2 && std::atoi(argv[2]) > 0
                                    ? static_cast<std::size_t>(std::atoi(argv[2]))
                                    : DEFAULT_POOL_KB;
    plat::con::MemoryDevice dev({80, 25});
    plat::con::set_device(&dev);
    reset_library_state();
    RECSIZE = static_cast<std::uint16_t>(argc > 3 && std::atoi(argv[3]) > 0 ? std::atoi(argv[3])
                                                                            : 300);
    // As a new index starts on a code-page 850 console when no definition or list files are
    // found beside the program.
    tables_follow_code_page(850);
    const auto given = [argc, argv](std::string_view word) {
        return std::find(argv + std::min(argc, 4), argv + argc, word) != argv + argc;
    };
    if (!given("empty-lists")) {
        use_default_changed_words();
        use_default_ignored_words();
    }
    if (given("xref")) {
        CROSS_REFERENCE = 1;
        record_cross_references = record_targets;
    }
    if (given("check") || given("full")) {
        CROSS_REFERENCE = 1;
        TAG_XREF = given("full") ? 1 : 0;
        record_cross_references = xref::record_cross_references;
        run_cross_reference_check = xref::run_cross_reference_check;
    }
    std::string folder = (std::filesystem::temp_directory_path() / "veldor-bench-XXXXXX").string();
    if (!::mkdtemp(folder.data()))
        throw std::runtime_error("cannot create a temporary folder");
    const std::string index = folder + "/BENCH";
    index_path = index;
    // The check and the tagging keep the tagging chosen for every merge.
    const std::int16_t tagging = TAG_XREF;

    const Stopwatch store;
    entry_count = open_batches(index) + 1;
    free_disk_bytes = std::int64_t{1} << 50;
    plat::fs::Stream in = plat::fs::fopen(argv[1], "rt");
    if (!in)
        throw std::runtime_error("cannot open the backup file");
    std::string line;
    while (read_file_line(line, in, false) >= 0)
        if (!line.empty())
            add_entry_to_batch(store_batch(line), line, entry_count);
    for (int batch = 1; batch <= final_batch; ++batch)
        close_batch_file(batch);
    const double store_ms = store.ms();
    const long store_kb = peak_kb();

    // The stored batches reach the disk before the clock starts: a sort seldom follows the
    // storing this closely, and the first batch flushed would otherwise also write out what the
    // storing left in the page cache.
    ::sync();
    // The program allocates its pool once, at start; the sort only lays it out.
    allocate_memory_pool(pool_kb * 1000);
    layout_memory_pool();
    const Stopwatch sort;
    const int result = sort_index(index, SORT_CHAINED);
    const double sort_ms = sort.ms();
    const long sort_kb = peak_kb();

    // The merge the sort chains to, as the program runs it.
    double tagging_ms = 0;
    double again_tagging_ms = 0;
    const Stopwatch merge;
    const int merged =
        result == SORT_RESULT_DONE_MERGE_NEXT ? merge_as_the_program_does(dev, index, tagging_ms)
                                              : -1;
    const double merge_ms = merge.ms();
    const long merge_kb = peak_kb();
    // A second merge of what the first wrote, as Merge from the main menu runs it.
    double again_ms = 0;
    int merged_again = 0;
    if (given("again") && merged == 0) {
        TAG_XREF = tagging;
        layout_memory_pool();
        const Stopwatch again;
        merged_again = merge_as_the_program_does(dev, index, again_tagging_ms);
        again_ms = again.ms();
    }
    const long again_kb = peak_kb();

    reset_library_state();
    plat::con::set_device(nullptr);
    // Kept on request, so that two builds' sorted and merged batches can be compared.
    if (std::getenv("SORT_INDEX_KEEP") != nullptr)
        std::fprintf(stderr, "%s\n", folder.c_str());
    else
        std::filesystem::remove_all(folder);
    if (result != SORT_RESULT_DONE_MERGE_NEXT || merged != 0 || merged_again != 0)
        return 1;
    std::printf("store %.0f %ld sort %.0f %ld merge %.0f %ld", store_ms, store_kb, sort_ms,
                sort_kb, merge_ms, merge_kb);
    if (given("again"))
        std::printf(" again %.0f %ld", again_ms, again_kb);
    if (given("check") || given("full"))
        std::printf(" tagging %.0f %.0f", tagging_ms, again_tagging_ms);
    std::printf("\n");
    return 0;
}
