#include "sortmerge/merge_driver.h"

#include "console/error_display.h"
#include "console/formatted_output.h"
#include "console/key_codes.h"
#include "console/key_reader.h"
#include "console/message_printer.h"
#include "console/option_keys.h"
#include "indexdata/message_table.h"
#include "console/program_exit.h"
#include "console/screen.h"
#include "console/text_window.h"
#include "console/yes_no.h"
#include "indexdata/batch_file.h"
#include "indexdata/case_tables.h"
#include "indexdata/colours.h"
#include "indexdata/entry_batches.h"
#include "indexdata/entry_page_merge.h"
#include "indexdata/file_failure.h"
#include "indexdata/index_definition.h"
#include "indexdata/list_file.h"
#include "indexdata/memory_pool.h"
#include "indexdata/page_limits.h"
#include "indexdata/page_ref_parser.h"
#include "indexdata/program_options.h"
#include "indexdata/see_references.h"
#include "indexdata/unicode_codes.h"
#include "sortmerge/batch_left.h"
#include "sortmerge/batch_workers.h"
#include "sortmerge/job_layout.h"
#include "sortmerge/merge_checks.h"
#include "sortmerge/merge_groups.h"
#include "sortmerge/merge_menus.h"
#include "sortmerge/merge_passes.h"
#include "sortmerge/merge_screen.h"
#include "sortmerge/merge_settings.h"
#include "sortmerge/page_ref_append.h"
#include "sortmerge/page_ref_order.h"
#include "sortmerge/page_squash.h"
#include "sortmerge/record_window.h"
#include "sortmerge/sort_settings.h"
#include "sortmerge/sorted_prefix.h"

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace veldor {

namespace {

constexpr std::uint32_t WINDOW_BYTES = 5122;
constexpr std::uint32_t REFERENCE_RESERVE = 5000;
constexpr std::uint32_t SMALLEST_REFERENCE_AREA = 4000;
constexpr std::int32_t MOST_REFERENCES = 1000;

// Batch 12 is written as a merged batch is: into a new file beside it that takes its place once
// whole, so that a merge that stops leaves the old batch 12. While the merge runs the new file
// is the batch's handle, through which the editing program's hook writes the records.
class CrossReferenceOutput {
public:
    explicit CrossReferenceOutput(std::string_view index_path)
        : replacement_(batch_file_name(index_path, cross_reference_batch))
    {
        BatchRow& row = batch_table[cross_reference_batch];
        row.header = BatchHeader{};
        row.file = std::move(replacement_.file());
    }
    ~CrossReferenceOutput() { take_back(); }
    CrossReferenceOutput(const CrossReferenceOutput&) = delete;
    CrossReferenceOutput& operator=(const CrossReferenceOutput&) = delete;

    // Reserves record 0 for the header; false when the new file could not be made.
    bool start()
    {
        plat::fs::File& file = batch_table[cross_reference_batch].file;
        const std::string zeros(RECSIZE, '\0');
        return file && file.write(zeros.data(), zeros.size()) == static_cast<long>(zeros.size());
    }
    // Writes the header and puts the new file in place; false when it could not be (the old
    // file then stays).
    bool finish()
    {
        BatchHeader& header = batch_table[cross_reference_batch].header;
        header.sorted_word_by_word = 0;
        header.sorted_letter_by_letter = 0;
        write_batch_header(cross_reference_batch, batch_table[final_batch].header.next_entry_number);
        take_back();
        return replacement_.commit();
    }

private:
    // Whatever way the merge ends, the new file goes back to the replacement, which removes it
    // unless it was put in place.
    void take_back()
    {
        plat::fs::File& lent = batch_table[cross_reference_batch].file;
        if (lent.is_open())
            replacement_.file() = std::move(lent);
    }

    plat::fs::Replacement replacement_;
};

// What one merge works with.
struct MergeRun {
    std::string_view index_path;
    std::vector<PageRef> list;
    std::span<char> reference_area;
    std::int32_t temporary_count = 0;
    // The codes in use, worked out once the menu is done: nothing changes them while the merge
    // runs.
    std::optional<CodesToChars> codes_to_chars;
    // The lines naming the batches that could not be merged whole, in the order met
    // (merge_left_because says why the first could not).
    std::vector<std::string> left_unmerged;
    // Groups that the passes putting batches in order left for a further merge.
    std::int32_t left_to_merge = 0;
    // Batch 12 while CROSS_REFERENCE is on.
    std::optional<CrossReferenceOutput> cross_references;
};

// Every entry of the batch stands in its sorted place.
bool all_in_order(const BatchHeader& header)
{
    return current_sorted_prefix(header) >= header.record_count - 2;
}

enum class BatchOutcome { merged, abandoned, left_unmerged };

void print_line(std::string_view line)
{
    if (PRINT_MESSAGE != 0)
        list_file_line(line, 1);
}

void create_merge_printer()
{
    message_printer = ntprinter_create_with_font(make_pitch(12, 6), 3, 0, "Courier New");
}

// The sizes of the merge's areas in the pool; false when it is too small.
bool lay_out_merge_memory(MergeRun& run)
{
    if (!memory_pool.allocated() || pool_end < 2 * WINDOW_BYTES)
        return false;
    const std::uint32_t list_start = 2 * WINDOW_BYTES;
    const std::uint32_t free_bytes = pool_end - list_start;
    if (free_bytes < REFERENCE_RESERVE + SMALLEST_REFERENCE_AREA)
        return false;
    const std::int32_t slots =
        static_cast<std::int32_t>((free_bytes - REFERENCE_RESERVE) / PAGE_REF_RECORD_BYTES);
    merge_page_ref_capacity = slots > MOST_REFERENCES ? MOST_REFERENCES : slots - 3;
    const std::uint32_t area_start =
        list_start + static_cast<std::uint32_t>(merge_page_ref_capacity + 1) * PAGE_REF_RECORD_BYTES;
    if (area_start + 1000 > pool_end)
        return false;
    run.list.assign(static_cast<std::size_t>(merge_page_ref_capacity) + 1, PageRef{});
    run.reference_area = {memory_pool.data() + area_start, pool_end - area_start};
    return true;
}

// A batch in order is kept in order by its merge.
void keep_in_order(BatchWork& work, const BatchHeader& header)
{
    work.keeps_order = all_in_order(header);
}

// The merged batch's header: `written` records, and as many of them sorted as were before less
// those the merge joined.
BatchHeader merged_header(BatchHeader header, std::int32_t record_count, const BatchWork& work)
{
    const std::int32_t written = work.written;
    const std::int32_t removed = record_count - 1 - written;
    const std::int32_t sorted = current_sorted_prefix(header);
    const std::int32_t now_sorted = sorted == 0 ? 0 : std::max(sorted - removed, 0);
    header.record_count = written + 1;
    set_sorted_prefix_words(header, now_sorted);
    return header;
}

bool write_header(plat::fs::File& file, const BatchHeader& header)
{
    const auto bytes = encode_batch_header(header);
    return file.seek(0, plat::fs::Origin::begin) == 0 &&
           file.write(bytes.data(), bytes.size()) == static_cast<long>(bytes.size());
}

// Why a batch was left, as a message code: its file, or the merge's own new file of it, could
// not be read back, or a new file could not be made or written (`failure` says why).
int left_because(RecordsMerged merged, int failure)
{
    if (merged == RecordsMerged::read_failed)
        return MSG_ERROR_READING_FILE;
    return failure != 0 ? failure : MSG_DISK_FULL;
}

// On the batch's own line, in place of its progress, so that each batch left is named and
// none is written over by the next, and as the last report, with the cause met (`message`).
void report_batch_left(MergeRun& run, int batch, int message)
{
    if (merge_left_because == 0)
        merge_left_because = message;
    const std::string line = batch_left_line(message, batch, "unmerged");
    run.left_unmerged.push_back(line);
    cprintf("\r%s\x06", line);
    print_line(line);
    show_job_report(index_report_lines(run.index_path, {}, {}, line));
}

// What a batch's merge counted, kept until the batch is in place: a batch left as it was
// counts nothing.
struct BatchCounts {
    std::int32_t temporary = 0;
    std::int32_t out_of_range = 0;
    // Groups the passes putting the batch in order left for a further merge, and the first
    // entry of the first of them.
    std::int32_t left_to_merge = 0;
    std::string first_left_to_merge;
};

BatchCounts counts_of(const BatchWork& work)
{
    return {work.temporary_count, work.groups.out_of_range, work.left_to_merge,
            work.first_left_to_merge};
}

// Once the batch is in place: the first entry left for a further merge is named, and the
// counts join the merge's (the closing lines give the count of entries left).
void add_counts(MergeRun& run, MergeScreen& screen, const BatchCounts& counts)
{
    if (counts.left_to_merge > 0)
        screen.report(counts.first_left_to_merge, {},
                      "This entry could not be merged with the one before: merge again");
    run.temporary_count += counts.temporary;
    out_of_range_count = static_cast<std::int16_t>(out_of_range_count + counts.out_of_range);
    run.left_to_merge += counts.left_to_merge;
}

// A batch merged on a worker: its new file written and flushed but not yet in place, and what
// its merge showed, kept.
struct BatchMergedAhead {
    RecordedMergeScreen screen;
    BatchHeader header;
    std::unique_ptr<plat::fs::Replacement> replacement = {};
    // Why the new file could not be read back, written or flushed whole (a message code); 0
    // when every record and the header were.
    int failure = 0;
    BatchCounts counts = {};
    std::int32_t bad_ranges = 0;
};

using MergeWorkers = BatchWorkers<BatchMergedAhead>;

// Merges one batch in a worker's share of the reference area; nothing when it must be left to
// the driver (the share too small, a file that would not open).
std::optional<BatchMergedAhead> merge_ahead(const MergeRun& run, int batch, std::span<char> share,
                                            const std::atomic<bool>& cancelled)
{
    const BatchHeader header = batch_table[static_cast<std::size_t>(batch)].header;
    plat::fs::OpenFlags flags;
    flags.access = plat::fs::Access::read;
    flags.share = plat::fs::Share::deny_all;
    plat::fs::File input = plat::fs::open(batch_file_name(run.index_path, batch), flags);
    if (!input)
        return std::nullopt;
    BatchMergedAhead result{RecordedMergeScreen(cancelled), header};
    result.replacement =
        std::make_unique<plat::fs::Replacement>(batch_file_name(run.index_path, batch));
    if (!result.replacement->file())
        return std::nullopt;
    std::vector<PageRef> list(run.list.size());
    BatchWork work{*run.codes_to_chars, result.screen, list, share, true};
    keep_in_order(work, header);
    bad_range_count = 0;
    const RecordsMerged merged =
        merge_batch_records(work, input, header.record_count,
                            batch_file_name(run.index_path, batch), result.replacement);
    if (merged == RecordsMerged::abandoned)
        throw BatchWorkStopped{};
    if (merged == RecordsMerged::share_too_small)
        return std::nullopt;
    result.header = merged_header(header, header.record_count, work);
    if (merged != RecordsMerged::whole)
        result.failure = left_because(merged, work.failure);
    else if (!write_header(result.replacement->file(), result.header) ||
             !result.replacement->sync())
        result.failure = file_failure_message(errno, FileStep::write);
    result.counts = counts_of(work);
    result.bad_ranges = bad_range_count;
    return result;
}

// Puts a batch merged ahead in place, showing what its merge showed on the way.
BatchOutcome place_merged_batch(MergeRun& run, int batch, BatchMergedAhead& done)
{
    BatchRow& row = batch_table[static_cast<std::size_t>(batch)];
    row.file.close();
    const std::int32_t xref_count = batch_table[cross_reference_batch].header.record_count;
    LiveMergeScreen screen(run.index_path);
    if (!done.screen.play(screen))
        return BatchOutcome::abandoned;
    int failure = done.failure;
    if (failure == 0 && !done.replacement->commit())
        failure = file_failure_message(errno, FileStep::replace);
    if (failure != 0) {
        batch_table[cross_reference_batch].header.record_count = xref_count;
        report_batch_left(run, batch, failure);
        return BatchOutcome::left_unmerged;
    }
    add_counts(run, screen, done.counts);
    bad_range_count += done.bad_ranges;
    row.header = done.header;
    return BatchOutcome::merged;
}

BatchOutcome merge_batch(MergeRun& run, int batch, std::int32_t record_count)
{
    BatchRow& row = batch_table[static_cast<std::size_t>(batch)];
    if (open_batch_file(run.index_path, batch) != 0)
        throw ProgramExit{1};

    const std::string temp_name = std::string(run.index_path) + ".$$$";
    plat::fs::remove(temp_name);
    const std::string batch_path = batch_file_name(run.index_path, batch);
    auto output = std::make_unique<plat::fs::Replacement>(batch_path, temp_name);
    if (!output->file()) {
        const int failure = file_failure_message(errno, FileStep::create);
        row.file.close();
        fatal_error(failure, ERROR_BOX);
    }
    const std::int32_t xref_count = batch_table[cross_reference_batch].header.record_count;
    const std::int32_t bad_ranges = bad_range_count;
    LiveMergeScreen screen(run.index_path);
    BatchWork work{*run.codes_to_chars, screen, run.list, run.reference_area};
    keep_in_order(work, row.header);
    const RecordsMerged merged =
        merge_batch_records(work, row.file, record_count, batch_path, output);
    row.file.close();
    if (merged == RecordsMerged::abandoned)
        return BatchOutcome::abandoned;
    const BatchHeader header = merged_header(row.header, record_count, work);
    int failure = 0;
    if (merged != RecordsMerged::whole)
        failure = left_because(merged, work.failure);
    else if (!write_header(output->file(), header))
        failure = file_failure_message(errno, FileStep::write);
    else if (!output->commit())
        failure = file_failure_message(errno, FileStep::replace);
    if (failure != 0) {
        // The batch stays as it was; what its merge counted and the cross-references of its
        // groups are taken back, so that a later merge does not count or record them twice.
        batch_table[cross_reference_batch].header.record_count = xref_count;
        bad_range_count = bad_ranges;
        report_batch_left(run, batch, failure);
        return BatchOutcome::left_unmerged;
    }
    add_counts(run, screen, counts_of(work));
    row.header = header;
    return BatchOutcome::merged;
}

// A batch with entries that are sorted (or may be merged unsorted).
bool mergeable(const BatchHeader& header)
{
    const std::int32_t count = header.record_count;
    return count >= 2 && (all_in_order(header) || count <= 2 || MERGE_UNSORTED != 0);
}

// Workers that merge the batches ahead of the driver, each in its share of the reference area;
// none when there is one batch, renumbering is on (it may stop to ask), or the shares would be
// too small to be of use.
std::unique_ptr<MergeWorkers> start_merge_workers(const MergeRun& run,
                                                  const std::vector<int>& batches)
{
    std::vector<int> jobs;
    for (const int batch : batches)
        if (mergeable(batch_table[static_cast<std::size_t>(batch)].header))
            jobs.push_back(batch);
    const std::size_t threads = batch_worker_count(jobs.size());
    const std::size_t share_bytes = run.reference_area.size() / std::max<std::size_t>(threads, 1);
    if (threads < 2 || RENUM != 0 || VOL_RENUM != 0 || share_bytes < SMALLEST_REFERENCE_AREA)
        return nullptr;
    for (const int batch : jobs)
        plat::fs::remove_replacement_leftovers(batch_file_name(run.index_path, batch));
    return std::make_unique<MergeWorkers>(
        threads,
        largest_first(jobs,
                      [](int batch) {
                          return batch_table[static_cast<std::size_t>(batch)].header.record_count;
                      }),
        [&run, share_bytes](int batch, std::size_t share, const std::atomic<bool>& cancelled) {
            return merge_ahead(run, batch, run.reference_area.subspan(share * share_bytes, share_bytes),
                               cancelled);
        });
}

void range_box(const char* format, long count)
{
    TextWindow box;
    const WindowGuard guard{window_open(box, 20, 10, 60, 18, colour_information, 1)};
    window_printf_inner(box, format, 1 * 256 + 1, count, colour_question);
    await_key();
}

void end_of_merge(MergeRun& run)
{
    set_cursor_shape(525);
    end_interrupt_message();
    // A merge that left a batch as it was did not complete: it ends with what stopped it.
    ClosingLines closing;
    closing.title = run.left_unmerged.empty() ? "Merging complete     "
                                              : error_message(merge_left_because)->message;
    // The last batch left stays named when a later report took the place of its own.
    closing.lines = batch_left_closing_lines(run.left_unmerged);
    if (run.temporary_count > 0)
        closing.lines.push_back(std::to_string(run.temporary_count) +
                                " entries had temporary page numbers.  These have not been merged.");
    if (run.left_to_merge > 0)
        closing.lines.push_back(std::to_string(run.left_to_merge) +
                                " entries could not be merged with the ones before them: merge again.");
    // Whatever report stands waits to be read.
    closing.prompt = !closing.lines.empty() || !job_layout.report.empty();
    show_closing_lines(closing);
    {
        // The boxes of the counts wait over the closing lines as their prompt does.
        const ClosingLinesWhileWaiting kept(closing);
        if (closing.prompt)
            wait_for_any_key();
        if (TAG_BAD_PAGE_RANGES != 0)
            range_box("%h %d bad page range(s) tagged.\n\n%n Press any key ==> ",
                      bad_range_count);
        if (TAG_PAGES_OUT_OF_RANGE != 0)
            range_box("%h %d Pages out of range tagged.\n\n%n Press any key ==> ",
                      out_of_range_count);
    }
    if (CROSS_REFERENCE != 0 && run.cross_references) {
        // The check reads batch 12: without the new one in place it would check the old. The
        // writer is let go first, so that nothing of it can touch the batch the check opens.
        const bool in_place = run.cross_references->finish();
        const int failure = file_failure_message(errno, FileStep::replace);
        run.cross_references.reset();
        if (!in_place) {
            const ClosingLinesWhileWaiting kept(closing);
            show_error(failure, ERROR_BOX);
        } else if (run_cross_reference_check != nullptr) {
            run_cross_reference_check();
        }
    }
}

// However a merge ends, its printer goes (a session's is made anew) and the settings of one
// merge are cleared.
struct OneMergeSettings {
    bool printer_before;
    ~OneMergeSettings()
    {
        message_printer.reset();
        if (printer_before)
            create_merge_printer();
        INSERT_VOLUME_NUMBER = 0;
        insert_xref_links = 0;
        insert_missing_volume_markup = 0;
    }
};

}  // namespace

void reset_merge_driver()
{
    merge_file_passes = MERGE_FILE_PASSES;
    merge_held_records = MERGE_HELD_RECORDS;
    merge_page_ref_capacity = 0;
    abandon_merge = 0;
    out_of_range_count = 0;
    reset_job_layout();
    merge_left_because = 0;
}

int merge_index(std::string_view index_path, bool chained)
{
    abandon_merge = 0;
    out_of_range_count = 0;
    bad_range_count = 0;
    merge_left_because = 0;
    MergeRun run;
    run.index_path = index_path;
    if (!lay_out_merge_memory(run))
        return MSG_MEMORY_FULL;
    if (!chained && merge_subprogram_menu(index_path) == MERGE_MENU_LEAVE) {
        TAG_XREF = 0;
        insert_xref_links = 0;
        return 0;
    }
    run.codes_to_chars.emplace();
    // The merge fills the pool now: the entries it held are given up, and the caller counts the
    // index's entries again when it lays the pool out afterwards.
    entry_count = 0;
    // A fresh printer for the merge's messages; one the session had is made anew afterwards.
    const OneMergeSettings one_merge{message_printer != nullptr};
    message_printer.reset();
    create_merge_printer();

    clear_screen();
    cprintf("Merging - \x02%s\x01\n", std::string(index_path).c_str());
    if (CROSS_REFERENCE != 0)
        cprintf("Going to \x02" "Check cross-references \x01when done\n");
    // The lines start at row 3, or under the title where a long index path takes more rows.
    const int first_line = std::max<int>(cursor_row, 3);
    const int first = letter_batch(static_cast<unsigned char>(FIRST));
    const int last = letter_batch(static_cast<unsigned char>(LAST));
    if (CROSS_REFERENCE != 0) {
        // What a merge killed while it wrote batch 12 left beside it.
        plat::fs::remove_replacement_leftovers(batch_file_name(index_path, cross_reference_batch));
        run.cross_references.emplace(index_path);
        if (!run.cross_references->start()) {
            run.cross_references.reset();
            show_error(MSG_CANT_OPEN_XREF_FILE, ERROR_BOX);
            CROSS_REFERENCE = 0;
        }
    }
    show_error(MSG_PRESS_F1_TO_INTERRUPT, ERROR_BOTTOM_LINE);
    set_colour(colour_information);
    set_cursor(0, first_line);
    const JobScreen job_screen;
    set_cursor_shape(8192);

    int result = 0;
    // A letter that names no batch leaves nothing to merge.
    std::vector<int> batches;
    for (int batch = first; first > 0 && last > 0 && batch <= last; ++batch)
        batches.push_back(batch);
    const std::unique_ptr<MergeWorkers> workers = start_merge_workers(run, batches);
    for (const int batch : batches) {
        const BatchHeader& header = batch_table[static_cast<std::size_t>(batch)].header;
        const std::int32_t count = header.record_count;
        job_line_room(1);
        cprintf("Merging batch \x02%d\x01: Number of entries \x02%ld\x01", batch,
                static_cast<long>(count - 1));
        const bool refused = !mergeable(header) && count >= 2;
        constexpr const char* not_sorted = " -- Not sorted so can't merge";
        if (refused)
            cprintf("%s", not_sorted);
        // Nothing of what the row showed before stays on behind the line.
        clear_to_eol();
        if (!mergeable(header)) {
            if (refused)
                show_job_report(index_report_lines(
                    index_path, {}, {},
                    "Merging batch " + std::to_string(batch) + ": Number of entries " +
                        std::to_string(count - 1) + not_sorted));
            job_new_line();
            continue;
        }
        job_new_line();
        std::optional<BatchMergedAhead> done;
        if (workers)
            done = workers->take(batch, [] {});
        const BatchOutcome outcome =
            done ? place_merged_batch(run, batch, *done) : merge_batch(run, batch, count);
        if (outcome == BatchOutcome::abandoned) {
            job_new_line();
            cprintf("\x02Merge abandoned\x01");
            job_new_line();
            run.cross_references.reset();
            return MERGE_RESULT_ABANDONED;
        }
        if (outcome == BatchOutcome::left_unmerged)
            result = MERGE_RESULT_BATCH_LEFT;
        job_new_line();
    }
    end_of_merge(run);
    return result;
}

bool check_abandon_merge()
{
    const JobQuestion question(false);
    cprintf("%nAbandon merge (Y or N) ? ", colour_question);
    const JobLinesWhileWaiting kept;
    const KeyCode key = wait_option_key("YN\r", 'Y', HELP_PAGE_NOT_READY);
    set_colour(colour_information);
    if (key != 'N')
        return true;
    question.take_back();
    return false;
}

int report_merge_message(std::string_view index_path, std::string_view text1,
                         std::string_view text2, std::string_view message)
{
    show_job_report(index_report_lines(index_path, text1, text2, message));
    if (PRINT_MESSAGE != 0) {
        list_file_line("\r\nIndex - ", 0);
        list_file_line(index_path, 1);
        for (std::string_view text : {text1, text2, message})
            if (!text.empty())
                list_file_line(text, 1);
    }
    show_cursor();
    return 1;
}

void report_unmatched_marker(std::string_view text, char c)
{
    if (std::count(text.begin(), text.end(), c) % 2 == 0)
        return;
    show_job_report({std::string(text), std::string("Unmatched ") + c});
    if (PRINT_MESSAGE != 0) {
        list_file_line(text, 1);
        list_file_line("Unmatched ", 0);
        list_file_line(std::string_view(&c, 1), 1);
    }
}

}  // namespace veldor
