// The page sort of a whole index, as vd9pgno runs it with -B or for a text file, in three steps
// so that each sort's peak memory is its own:
//
//   page_sort_bench prepare <backup file> <peer file> <folder>
//       writes the entries of a backup text file (one a line, CR LF) as the batches of the index
//       "<folder>/BENCH" of record length 300 that takes roman numerals as pages (roman pages
//       first), with its definition and hand-over file; and the un-merged records to `peer file`
//       as "<page> <record>" lines for `sort -s -n`.
//   page_sort_bench pno <folder> <block KB>
//   page_sort_bench index <folder> <block KB>
//       sorts that index into page order in a block of the size given (allocated before the
//       clock starts, as the program allocates it at start): to a ".PNO" text file, or to the
//       page-order index, staged and put in place with its definition and hand-over file (which
//       replaces the index: copy the folder first to sort it again).
//
// The sorts print "<ms> <peak resident KB> <records> <run files>".

#include "keys/unmerge.h"
#include "sort/page_sort.h"
#include "state/page_order_state.h"

#include "indexdata/batch_file.h"
#include "indexdata/entry_batches.h"
#include "indexdata/file_primitives.h"
#include "indexdata/handover_file.h"
#include "indexdata/index_change.h"
#include "indexdata/index_definition.h"
#include "indexdata/library_state.h"
#include "platform/console_device.h"
#include "platform/files.h"
#include "platform/memory_device.h"
#include "sortmerge/merge_settings.h"

#include <array>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include <sys/resource.h>
#include <unistd.h>

using namespace veldor;

namespace {

long peak_kb()
{
    rusage usage{};
    ::getrusage(RUSAGE_SELF, &usage);
    return usage.ru_maxrss;
}

double ms_since(std::chrono::steady_clock::time_point start)
{
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start)
        .count();
}

// The batches of the entries, each record of RECSIZE bytes; the entry count.
std::int32_t write_batches(const std::string& index, const std::vector<std::string>& entries)
{
    std::map<int, std::vector<const std::string*>> batches;
    for (const std::string& entry : entries)
        batches[std::max(1, entry_batch(entry))].push_back(&entry);
    const auto next = static_cast<std::int32_t>(entries.size()) + 1;
    for (int batch = 1; batch <= final_batch; ++batch) {
        BatchHeader header;
        header.next_entry_number = next;
        header.record_count = static_cast<std::int32_t>(batches[batch].size()) + 1;
        const auto bytes = encode_batch_header(header);
        std::string file(bytes.begin(), bytes.end());
        file.resize(RECSIZE, '\0');
        for (const std::string* entry : batches[batch]) {
            file += entry->substr(0, RECSIZE);
            file.resize(file.size() + RECSIZE - std::min<std::size_t>(entry->size(), RECSIZE), '\0');
        }
        plat::fs::Stream out = plat::fs::fopen(batch_file_name(index, batch), "wb");
        if (!out || !out.write(file) || !out.close())
            throw std::runtime_error("cannot write a batch");
    }
    return next - 1;
}

void write_peer_lines(const std::vector<std::string>& entries, const char* name)
{
    plat::fs::Stream out = plat::fs::fopen(name, "wb");
    if (!out)
        throw std::runtime_error("cannot write the peer file");
    const SelectionLimits everything{.on = false};
    for (const std::string& entry : entries)
        unmerge_entry(entry, everything, current_roman_rule(),
                      [&out](std::string_view text, const PageKey& key) {
                          return out.write(std::to_string(key.page & ~ROMAN_POSITION_FLAG)) &&
                                 out.write(" ") && out.write(text) && out.write("\n");
                      });
    out.close();
}

int prepare(const char* backup, const char* peer, const std::string& folder)
{
    std::vector<std::string> entries;
    plat::fs::Stream in = plat::fs::fopen(backup, "rt");
    if (!in)
        throw std::runtime_error("cannot open the backup file");
    for (std::string line; read_file_line(line, in, false) >= 0;)
        if (!line.empty())
            entries.push_back(line);
    write_peer_lines(entries, peer);
    index_path = folder + "/BENCH";
    write_batches(index_path, entries);
    write_index_definition(index_path + ".vd9");
    write_handover_file(index_path, 11);
    return 0;
}

int sort(bool text_file, const std::string& folder, std::size_t block_size)
{
    index_path = folder + "/BENCH";
    if (load_index_definition(index_path + ".vd9") != 0)
        throw std::runtime_error("no index to sort");
    read_handover_file(index_path);
    const std::unique_ptr<std::byte[]> block(new std::byte[block_size]);
    PageSortJob job;
    job.index_path = index_path;
    job.text_file = text_file;
    job.text_file_name = index_path + ".PNO";
    job.prefix = text_file ? "" : "a, ";
    job.limits.on = false;
    job.rule = current_roman_rule();
    job.new_record_length = RECSIZE + static_cast<std::int32_t>(job.prefix.size());
    PagePool pool({block.get(), block_size});

    const auto start = std::chrono::steady_clock::now();
    std::optional<IndexChange> change;
    if (!text_file)
        change.emplace(index_path);
    const PageSortResult result = run_page_sort(job, pool, change ? &*change : nullptr);
    if (change) {
        RECSIZE = static_cast<std::uint16_t>(job.new_record_length);
        ALLOW_SORT = 0;
        write_index_definition(*change->stage(index_path + ".vd9"));
        write_handover_file_named(*change->stage(handover_file_name(index_path)), 11);
        if (!change->commit())
            throw std::runtime_error("the page-order index was not put in place");
    }
    const double ms = ms_since(start);
    std::printf("%.0f %ld %lld %d\n", ms, peak_kb(),
                static_cast<long long>(result.records_written), result.run_files);
    return 0;
}

}  // namespace

int main(int argc, char** argv)
{
    const std::string_view step = argc > 1 ? argv[1] : "";
    if (!((step == "prepare" && argc == 5) || ((step == "pno" || step == "index") && argc == 4))) {
        std::fprintf(stderr,
                     "usage: %s prepare <backup file> <peer file> <folder>\n"
                     "       %s pno|index <folder> <block KB>\n",
                     argv[0], argv[0]);
        return 2;
    }
    plat::con::MemoryDevice dev({80, 25});
    plat::con::set_device(&dev);
    reset_library_state();
    RECSIZE = 300;
    NO_ROMAN = 0;
    ROMAN_POS = 1;
    const int code = step == "prepare"
                         ? prepare(argv[2], argv[3], argv[4])
                         : sort(step == "pno", argv[2],
                                static_cast<std::size_t>(std::atol(argv[3])) * 1000);
    reset_library_state();
    plat::con::set_device(nullptr);
    return code;
}
