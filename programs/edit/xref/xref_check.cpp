// The cross-reference check of a merge; see the header.
#include "xref/xref_check.h"

#include "xref/heading_run.h"
#include "xref/report_file.h"
#include "xref/xref_menu.h"
#include "xref/xref_records.h"

#include "files/markup_file.h"

#include "console/error_display.h"
#include "console/formatted_output.h"
#include "console/key_codes.h"
#include "console/key_reader.h"
#include "console/program_exit.h"
#include "console/recovery_jump.h"
#include "console/report_lines.h"
#include "console/screen.h"
#include "indexdata/batch_file.h"
#include "indexdata/colours.h"
#include "indexdata/file_failure.h"
#include "indexdata/entry_batches.h"
#include "indexdata/entry_page_merge.h"
#include "indexdata/entry_structure.h"
#include "indexdata/index_definition.h"
#include "indexdata/message_codes.h"
#include "indexdata/see_references.h"
#include "sortmerge/merge_settings.h"
#include "sortmerge/page_ref_append.h"
#include "sortmerge/sort_comparison.h"
#include "sortmerge/sort_driver.h"

#include <algorithm>
#include <iterator>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace veldor {

namespace {

// The report's row forms: the target (or the entry found) cut to 33 characters, or to 32 with
// a blank before the marker.
constexpr const char* FULL_ROW = "%-33.33s%c%-27.26s%-18.18s\n";
constexpr const char* WALK_ROW = "%-33.32s%c%-27.26s%-18.18s\n";

// The walk through the letter batch of the current target. It goes forward over the sorted
// batches; each target starts where the last one left it.
class TargetWalk {
public:
    ~TargetWalk() { close(); }

    // Opens the batch unless it is walked already; the program ends when it will not open.
    void go_to(int batch)
    {
        if (batch == batch_)
            return;
        close();
        if (open_batch_file(index_path, batch) != 0)
            throw ProgramExit{1};
        batch_ = batch;
        position = 1;
    }
    void close()
    {
        if (batch_ > 0)
            close_batch_file(batch_);
        batch_ = 0;
    }
    std::int32_t record_count() const
    {
        return batch_table[static_cast<std::size_t>(batch_)].header.record_count;
    }
    // The next record of the batch to read.
    std::int32_t position = 0;

private:
    int batch_ = 0;
};

struct CheckState {
    ReportFile& report;
    TargetWalk walk;
    // The keys of the main heading's run the walk stands at, once a target below it was met.
    HeadingRun run;
    bool anchor_reported = false;
    // Why a record's status could not be written into it.
    FileFailure write_failure;
};

enum class Step {
    next,
    end_check,
    // A record could not be written: the check ends there, with the cause met.
    write_failed,
};

// Writes the record's status into it.
Step write_back(CheckState& state, std::int32_t record, const XrefRecord& xref, int code)
{
    const std::string text = join_xref_record(xref.target, code, xref.referrer, RECSIZE);
    if (write_batch_record(cross_reference_batch, record, text) == 1)
        return Step::next;
    state.write_failure.note(FileStep::write);
    return Step::write_failed;
}

// The line of the record on the screen, up to its status.
void show_record_line(const XrefRecord& xref)
{
    cprintf("\x02%-25.25s %c %-25.25s.. ", xref.target, xref.marker(), xref.referrer);
}

// Whether the entry has a page-reference part.
bool has_page_part(std::string_view entry)
{
    std::string copy(entry);
    std::ptrdiff_t last_comma = NO_POSITION;
    int error = 0;
    return split_cross_reference(copy, last_comma, error) != NO_POSITION;
}

// The key of the entry's main heading alone, without its page references and its
// cross-reference: the first heading field of the heading part as every program reads it.
std::string main_heading_key(std::string_view entry)
{
    const std::string heading = split_entry_parts(entry).heading;
    std::string_view main(heading);
    if (const std::ptrdiff_t comma = find_outside_braces(main, ','); comma != NO_POSITION)
        main = main.substr(0, static_cast<std::size_t>(comma));
    return heading_sort_key(main);
}

// The records of the target's main heading from `record` on whose keys begin with
// `target_key`: those of headings keyed alike are passed over to the run's end.
std::vector<std::int32_t> records_from(int batch, std::int32_t record, std::string_view target_key,
                                       std::string_view run_key)
{
    const std::int32_t count = batch_table[static_cast<std::size_t>(batch)].header.record_count;
    std::vector<std::int32_t> records;
    for (std::int32_t at = record; at < count; ++at) {
        const std::string entry_key = entry_sort_key(read_batch_record(batch, at));
        if (key_begins_with(entry_key, target_key) == 0)
            records.push_back(at);
        else if (key_begins_with(entry_key, run_key) != 0)
            break;
    }
    return records;
}

// One target's look-up among the entries whose keys begin with its key, met in turn.
struct TargetSearch {
    CheckState& state;
    std::int32_t record;
    XrefRecord& xref;
    int batch;
    std::string_view target_key;
    std::string_view run_key;
    // The first entry that names the target whole (any of them, unless the check is Matched);
    // the first whose main heading only begins with the target ("Dou 2035~!~, 368" for "Dou"),
    // which may sort before the whole heading.
    std::optional<std::string> first_whole{};
    std::optional<std::string> first_incomplete{};
    // The records of the run held that name the target, when they are met through it rather
    // than by the walk.
    std::optional<std::vector<std::int32_t>> named_in_run{};
    // What the check does next once the target is found.
    Step step = Step::next;

    // Whether entry `at` names the target with page references: its status is written then,
    // and its anchors, and `step` says what follows.
    bool names_target(std::int32_t at, const std::string& entry)
    {
        if (CROSS_REFERENCE == 2 && collate_compare(main_heading_key(entry), target_key) != 0) {
            if (!first_incomplete)
                first_incomplete = entry;
            return false;
        }
        if (!first_whole)
            first_whole = entry;
        if (!has_page_part(entry))
            return false;
        const int code = xref.with_status(XREF_PRESENT);
        state.report.print(WALK_ROW, entry, xref.marker(), xref.referrer,
                           xref_status_text(code));
        step = write_back(state, record, xref, code);
        if (step == Step::write_failed)
            return true;
        cprintf("Ok\r\x06");
        if (xref_hypertext_tags != 0)
            step = anchor_target(at);
        return true;
    }

    // Looks the target up among the records of the run held, where the walk stays.
    Step look_through_run()
    {
        named_in_run = state.run.records_named(target_key);
        for (const std::int32_t at : *named_in_run)
            if (names_target(at, read_batch_record(batch, at)))
                return step;
        return not_found();
    }

    // Writes the status of a target no entry named with page references.
    Step not_found()
    {
        if (!first_whole && first_incomplete) {
            const int code = xref.with_status(XREF_INCOMPLETE_MATCH);
            cprintf("%s\n", xref_status_text(code));
            state.report.print(FULL_ROW, *first_incomplete, xref.marker(), xref.referrer,
                               xref_status_text(code));
            return write_back(state, record, xref, code);
        }
        const int code = xref.with_status(first_whole ? XREF_NO_PAGE_REF : XREF_NOT_FOUND);
        cprintf("%s\n", xref_status_text(code));
        state.report.print(WALK_ROW, first_whole ? std::string_view(*first_whole) : xref.target,
                           xref.marker(), xref.referrer, xref_status_text(code));
        return write_back(state, record, xref, code);
    }

    // Anchors the target at entry `at` and at the entries after it that name it.
    Step anchor_target(std::int32_t at)
    {
        std::vector<std::int32_t> records;
        if (named_in_run)
            std::copy_if(named_in_run->begin(), named_in_run->end(), std::back_inserter(records),
                         [at](std::int32_t named) { return named >= at; });
        else
            records = records_from(batch, at, target_key, run_key);
        const AnchorResult result =
            insert_xref_anchors(batch, records, xref.target, state.anchor_reported);
        if (named_in_run)
            state.run.reread(records);
        switch (result) {
        case AnchorResult::done: return Step::next;
        case AnchorResult::record_too_short: return Step::end_check;
        case AnchorResult::write_failed: return Step::write_failed;
        }
        return Step::next;
    }
};

// Looks up one record's target in its batch and writes its status.
Step check_record(CheckState& state, std::int32_t record, XrefRecord& xref)
{
    if (!xref.has_code) {
        // Nothing tells what the record refers from: it counts as not found, left as it is.
        cprintf("\x02%-25.25s %c %-25.25s.. %s\n", xref.target, xref.marker(), xref.referrer,
                xref_status_text(XREF_NOT_FOUND));
        state.report.print(FULL_ROW, xref.target, xref.marker(), xref.referrer,
                           xref_status_text(XREF_NOT_FOUND));
        return Step::next;
    }
    const int batch = entry_batch(xref.target);
    if (batch < 1) {
        const int code = xref.with_status(XREF_BAD_FIRST_LETTER);
        state.report.print(FULL_ROW, xref.target, xref.marker(), xref.referrer,
                           xref_status_text(code));
        cprintf("\x02%-25.25s %c %-25.25s.. %s\n", xref.target, xref.marker(), xref.referrer,
                xref_status_text(code));
        return write_back(state, record, xref, code);
    }
    const std::string target_key = heading_sort_key(xref.target);
    const std::string run_key = main_heading_run_key(xref.target);
    // A target below a main heading is found only among the records of the main heading's run.
    const bool names_subheading = key_begins_with(target_key, run_key) == 0;
    TargetWalk& walk = state.walk;
    walk.go_to(batch);
    show_record_line(xref);
    const std::int32_t count = walk.record_count();
    if (count <= 1) {
        const int code = xref.with_status(XREF_NOT_FOUND);
        cprintf("Not found\n");
        state.report.print(FULL_ROW, xref.target, xref.marker(), xref.referrer,
                           xref_status_text(code));
        return write_back(state, record, xref, code);
    }
    TargetSearch search{state, record, xref, batch, target_key, run_key};
    HeadingRun& run = state.run;
    if (names_subheading && run.holds(batch, walk.position, run_key))
        return search.look_through_run();
    // The first entry whose key begins with the target's, or with its main heading's and a
    // comma, where a later target's walk starts.
    std::int32_t first_match = 0;
    while (walk.position < count) {
        const std::int32_t at = walk.position++;
        const std::string entry = read_batch_record(batch, at);
        const std::string entry_key = entry_sort_key(entry);
        const int order = key_begins_with(entry_key, target_key);
        // Among the records of the target's main heading, and of those that key alike, which
        // stand in turn, the keys of the levels below need not rise: the walk goes on to the
        // run's end.
        const bool in_run = key_begins_with(entry_key, run_key) == 0;
        if (in_run && first_match == 0) {
            first_match = at;
            if (names_subheading) {
                walk.position = at;
                run.read(batch, at, count, run_key);
                return search.look_through_run();
            }
        }
        if (order < 0 || (order > 0 && in_run))
            continue;
        if (order > 0)
            break;
        if (first_match == 0)
            first_match = at;
        if (search.names_target(at, entry)) {
            walk.position = first_match;
            return search.step;
        }
    }
    // A later reference to the same target starts at its first heading again.
    walk.position = first_match != 0 ? first_match : std::max<std::int32_t>(walk.position - 1, 1);
    return search.not_found();
}

// F1 waiting ends the check; other keys are dropped.
bool stop_requested()
{
    bool stop = false;
    while (key_waiting())
        if (get_key(0, 0) == KEY_ABANDON)
            stop = true;
    return stop;
}

// Sorts batch 12 by target; false when the user abandoned the sort, or when it failed (its own
// message shown): an unsorted batch would be walked past targets that are there.
bool sort_cross_references()
{
    int result = 0;
    try {
        result = sort_index(index_path, SORT_CROSS_REFERENCES);
    } catch (const RecoveryJump&) {
        return false;
    }
    if (result == SORT_RESULT_DONE || result == SORT_RESULT_DONE_MERGE_NEXT)
        return true;
    // A batch it could not read the sort has named already, and waited under.
    if (result != SORT_RESULT_READ_FAILED)
        show_error(-(23 + result), ERROR_BOX);
    return false;
}

}  // namespace

AnchorResult insert_xref_anchors(int batch, std::span<const std::int32_t> records,
                                 std::string_view target, bool& reported)
{
    const std::string anchor = xref_target_before + fold_to_first_letters(target) + xref_target_after;
    if (anchor.size() + 1 >= RECSIZE) {
        show_error(MSG_RECORD_TOO_SHORT_FOR_HYPERTEXT, ERROR_BOX);
        return AnchorResult::record_too_short;
    }
    for (const std::int32_t at : records) {
        std::string entry = read_batch_record(batch, at);
        if (!xref_target_before.empty() && entry.starts_with(xref_target_before))
            continue;
        if (anchor.size() + entry.size() > RECSIZE) {
            // Cut, the entry would lose its page references: it keeps its text, unanchored.
            if (!reported)
                show_error(MSG_RECORD_TOO_SHORT_FOR_HYPERTEXT, ERROR_BOX);
            reported = true;
            continue;
        }
        if (write_batch_record(batch, at, anchor + entry) != 1) {
            forget_cached_entry();
            return AnchorResult::write_failed;
        }
    }
    forget_cached_entry();
    return AnchorResult::done;
}

void xref::run_cross_reference_check()
{
    xref_check_ran = false;
    xref_records_checked = 0;
    if (!sort_cross_references())
        return;
    if (open_batch_file(index_path, cross_reference_batch) != 0)
        throw ProgramExit{1};
    xref_check_ran = true;
    const std::int32_t n = batch_table[cross_reference_batch].header.record_count - 1;
    cprintf("\x0c%nChecking %n%ld%n cross-references..\n", colour_information, colour_emphasis,
            static_cast<long>(n), colour_information);
    cprintf("%-25.25s%-25.25s%-18.18s\n\n", "Target entry", "Cross reference", "Status");
    set_cursor_shape(8192);

    ReportFile report(index_path + ".XRF");
    std::string stamp;
    report.print("Cross Reference Table for Index: %s, prepared %s\n", index_path,
                 date_time_stamp(stamp));
    report.write("(+ indicates a \"see also\" reference, - indicates a \"see\" reference)\n\n");
    report.print("%-33.32s%-28.26s%-18.18s\n\n", "Target entry", "Cross reference", "Status");

    bool stopped = false;
    bool write_failed = false;
    {
        CheckState state{report, {}, {}, false, {}};
        for (std::int32_t record = 1; record <= n; ++record) {
            if (stop_requested()) {
                stopped = true;
                break;
            }
            XrefRecord xref = split_xref_record(read_batch_record(cross_reference_batch, record));
            const Step step = check_record(state, record, xref);
            if (step == Step::write_failed) {
                // What this record holds is not what the check found: it is not counted, and
                // the tagging leaves it alone.
                show_error(state.write_failure.message(), ERROR_BOX);
                stopped = write_failed = true;
                break;
            }
            xref_records_checked = record;
            if (step == Step::end_check) {
                stopped = true;
                break;
            }
        }
    }
    close_batch_file(cross_reference_batch);
    // After a failed write the old report stays: the cause has been said.
    if (!write_failed)
        report.finish();
    if (stopped || TAG_XREF != 0)
        return;
    show_error(MSG_XREF_CHECK_COMPLETE, ERROR_BOTTOM_LINE);
    cprintf("%h%nPress any key ==> ", (screen_rows - 3) << 8, colour_question);
    if (await_key() == KEY_ABANDON)
        return;
    cross_reference_menu();
}

}  // namespace veldor
