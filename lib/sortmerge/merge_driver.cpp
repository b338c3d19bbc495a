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
#include "indexdata/index_definition.h"
#include "indexdata/list_file.h"
#include "indexdata/memory_pool.h"
#include "indexdata/page_limits.h"
#include "indexdata/page_ref_parser.h"
#include "indexdata/program_options.h"
#include "indexdata/see_references.h"
#include "indexdata/unicode_codes.h"
#include "sortmerge/batch_workers.h"
#include "sortmerge/merge_checks.h"
#include "sortmerge/merge_menus.h"
#include "sortmerge/merge_order.h"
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

// One entry as read: its text after the code conversions, and its parts.
struct MergeEntry {
    std::string text;
    // The record as read when the conversions changed it: the batch is in the order of its
    // records as read.
    std::string record;
    EntryParts parts;
    int kind = SEE_KIND_NONE;
    bool temporary = false;
    // Set aside by the pass before and placed here.
    bool placed = false;

    std::string_view as_read() const { return record.empty() ? text : std::string_view(record); }
};

// What one merge works with.
struct MergeRun {
    std::string_view index_path;
    std::vector<PageRef> list;
    std::span<char> reference_area;
    std::int32_t temporary_count = 0;
    bool reported = false;
    // The codes in use, worked out once the menu is done: nothing changes them while the merge
    // runs.
    std::optional<CodesToChars> codes_to_chars;
    // Batches that could not be written whole, in the order met.
    std::vector<int> left_unmerged;
    // Batch 12 while CROSS_REFERENCE is on.
    std::optional<CrossReferenceOutput> cross_references;
};

// What the merge of one batch works with: the driver's own areas, or a worker's.
struct BatchWork {
    const CodesToChars& codes_to_chars;
    MergeScreen& screen;
    std::span<PageRef> list;
    std::span<char> reference_area;
    // The area is a worker's share of the whole: a group whose texts do not fit it goes back
    // to the driver, which has the whole area, rather than being reported.
    bool share = false;
    std::vector<MergeEntry> group = {};
    std::vector<std::string> records = {};
    std::int32_t written = 0;
    std::int32_t temporary_count = 0;
    std::int32_t out_of_range = 0;
    // The batch was in order: a record that would not keep it so is set aside to be placed.
    bool sets_aside = false;
    // A pass that places the records the pass before set aside: what it reads was written by
    // the merge, and only the groups that take in a placed record are merged again.
    bool placing = false;
    std::vector<SetAsideRecord> set_aside = {};
    // Records were set aside since the last one written.
    bool parted = false;
    // Where the records go instead of the file: held back a while, or (a group merged again
    // among the held ones) collected.
    HeldRecords* held = nullptr;
    std::vector<std::string>* collected = nullptr;
    // The records set aside before it were looked for among the held ones.
    std::size_t tried = 0;
    std::string last_written = {};
    // The first record written out of its sorted place (0 for none).
    std::int32_t first_out_of_order = 0;
};

enum class RecordsMerged { whole, abandoned, write_failed, share_too_small };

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

void convert_entry(BatchWork& work, std::string& text)
{
    if (REPLACE_PRCS != 0)
        work.codes_to_chars(text);
    if (EXPAND_PRCS != 0 && chars_to_codes(text, static_cast<int>(RECSIZE)) < 0)
        work.screen.error(MSG_TOO_LONG_IF_CODES_REPLACED);
}

// A record as the merge wrote it, or an entry once converted.
MergeEntry written_entry(std::string text)
{
    MergeEntry entry;
    entry.text = std::move(text);
    entry.parts = split_entry_parts(entry.text);
    entry.kind = see_kind;
    // Temporary page numbers: the entry joins only an identical one, and is written as it is.
    if (entry.parts.page_part.find('|') != std::string::npos) {
        entry.temporary = true;
        entry.parts = EntryParts{entry.text, {}, {}, false};
    }
    return entry;
}

MergeEntry read_entry(BatchWork& work, std::string_view record)
{
    if (work.placing || (REPLACE_PRCS == 0 && EXPAND_PRCS == 0))
        return written_entry(std::string(record));
    std::string text(record);
    convert_entry(work, text);
    MergeEntry entry = written_entry(std::move(text));
    if (entry.text != record)
        entry.record = record;
    return entry;
}

// Whether two entries side by side belong to one group: their headings equal (ignoring case
// unless RESPECT_CASE), and not a see beside a see also.
bool same_group(const MergeEntry& first, const MergeEntry& second)
{
    const bool headings_equal =
        RESPECT_CASE != 0 ? first.parts.heading == second.parts.heading
                          : compare_nocase(first.parts.heading, second.parts.heading) == 0;
    return headings_equal && first.kind + second.kind != 3;
}

// Whether `entry` joined to `group` would join a see with a see also. They stay apart even with
// an entry of page references between them: joined, the see would be written as one of the see
// also's targets.
bool mixes_see_kinds(std::span<const MergeEntry> group, const MergeEntry& entry)
{
    return std::any_of(group.begin(), group.end(), [&entry](const MergeEntry& member) {
        return member.kind + entry.kind == 3;
    });
}

bool headings_differ(BatchWork& work, const MergeEntry& current, const MergeEntry& next)
{
    const bool exact = current.parts.heading != next.parts.heading;
    const bool loose = compare_nocase(current.parts.heading, next.parts.heading) != 0;
    // Headings the pass before wrote side by side were reported then.
    if (exact && !loose && (!work.placing || current.placed || next.placed))
        work.screen.report(current.parts.heading, next.parts.heading,
                           "These entries are the same except for case");
    return RESPECT_CASE != 0 ? exact : loose;
}

// The group's references, parsed into the list from 1: n, or a parse error.
int parse_group(BatchWork& work)
{
    page_ref_pool_set(work.reference_area);
    int n = 0;
    for (const MergeEntry& entry : work.group) {
        const int last = parse_page_refs(entry.parts.page_part, entry.parts.cross_reference,
                                         work.list, n + 1, PARSE_MERGE);
        if (last < 0)
            return last;
        n = last;
    }
    return n;
}

// True when references after `last` up to n all read as reference `last` does.
bool only_repeats(std::span<PageRef> list, int last, int n)
{
    std::string previous;
    page_ref_to_text(previous, list[static_cast<std::size_t>(last)]);
    for (int i = last + 1; i <= n; ++i) {
        std::string own;
        page_ref_to_text(own, list[static_cast<std::size_t>(i)]);
        if (own != previous)
            return false;
    }
    return true;
}

// The merged heading's records into work.records: false when a reference would have to be
// dropped to fit the record length.
bool build_group_records(BatchWork& work, int n, int range_flags, bool& duplicated)
{
    const EntryParts& first = work.group.front().parts;
    const std::string& heading = first.heading;
    const bool comma = first.comma;
    work.records.clear();
    duplicated = false;
    if (n == 0) {
        work.records.push_back(heading);
        return true;
    }
    if (heading.size() + (comma ? 1 : 0) + 1 >= RECSIZE)
        return false;
    int last = 0;
    bool tagged = false;
    while (last < n) {
        std::string record = heading;
        if (work.list[static_cast<std::size_t>(last) + 1].ref_kind == REF_PAGE)
            record += comma ? ", " : " ";
        const std::size_t bare = record.size();
        const int before = last;
        int fit = 1;
        last = append_page_refs(record, work.list, n, last + 1, fit);
        if (last <= before)
            return false;
        if (record.size() == bare) {
            // Nothing placed although the rest counts as placed: what was left only repeated
            // the reference before it.
            if (before == 0 || !only_repeats(work.list, before, n))
                return false;
            continue;
        }
        if (TAG_PAGES_OUT_OF_RANGE != 0 && last == n && range_flags != 0 && !tagged) {
            append_page_range_tags(range_flags, record, RECSIZE);
            tagged = true;
        }
        work.records.push_back(std::move(record));
        if (last < n && fit == 1)
            duplicated = true;
    }
    if (tagged)
        ++work.out_of_range;
    return true;
}

void report_entries_left(BatchWork& work, std::string_view why)
{
    work.screen.report(work.group.front().parts.heading, why,
                       "These entries have been left unmerged");
}

bool write_record(BatchWork& work, RecordWriter& writer, std::string_view record)
{
    if (work.collected != nullptr)
        work.collected->emplace_back(record);
    else if (work.held != nullptr ? !work.held->push(record, writer)
                                  : write_buffered_record(writer, record) != RECORD_WRITTEN)
        return false;
    ++work.written;
    work.last_written.assign(record);
    work.parted = false;
    return true;
}

// Writes the group's records (made of its first entry when `merged`, else one of each entry),
// `next` the entry read after the group; false when a write failed.
bool write_records(BatchWork& work, RecordWriter& writer, bool merged, std::string_view next)
{
    for (std::size_t i = 0; i < work.records.size(); ++i) {
        const std::string& record = work.records[i];
        // Most records hold no markup at all: one look at each then does.
        if (std::any_of(record.begin(), record.end(),
                        [](char c) { return c == '~' || c == '^' || c == '\\'; }))
            for (const char c : {'~', '^', '\\'})
                if (std::count(record.begin(), record.end(), c) % 2 != 0)
                    work.screen.unmatched_marker(record, c);
        work.screen.record_written();
        const MergeEntry& origin = merged ? work.group.front() : work.group[i];
        if (!keeps_sorted_place(record, origin.as_read(), work.last_written, next)) {
            if (work.sets_aside) {
                work.set_aside.push_back(set_aside_record(record, work.written));
                work.parted = true;
                continue;
            }
            if (work.first_out_of_order == 0)
                work.first_out_of_order = work.written + 1;
        }
        if (!write_record(work, writer, record))
            return false;
    }
    return true;
}

RecordsMerged write_group(BatchWork& work, RecordWriter& writer, std::string_view next)
{
    const int n = parse_group(work);
    bool duplicated = false;
    bool merged = false;
    if (n < 0) {
        if (work.share && page_ref_pool.overflowed)
            return RecordsMerged::share_too_small;
        const ErrorMessage* message = error_message(n);
        report_entries_left(work, message != nullptr ? message->message : "");
    } else {
        const int ordered = sort_page_refs(work.list, n);
        const int flags = TAG_PAGES_OUT_OF_RANGE != 0 ? page_range_flags(work.list, ordered) : 0;
        work.screen.cross_references(work.group.front().parts.heading, work.list, ordered);
        merged = build_group_records(work, ordered, flags, duplicated);
        if (!merged) {
            // The references would not all fit: the entries keep them, written as they were,
            // and the user is stopped to see which.
            report_entries_left(work, "Entry too long if merged");
            work.screen.wait_for_key();
        }
    }
    if (!merged) {
        work.records.clear();
        for (const MergeEntry& entry : work.group)
            work.records.push_back(entry.text);
    }
    if (!write_records(work, writer, merged, next))
        return RecordsMerged::write_failed;
    if (duplicated)
        work.screen.report(work.group.front().parts.heading, {},
                           "This entry duplicated because of the number of page references");
    return RecordsMerged::whole;
}

RecordsMerged place_set_aside_among_held(BatchWork& work, std::string_view upcoming);
RecordsMerged join_parted(BatchWork& work, std::size_t at, std::string_view upcoming);

// Writes the group collected, `next` the entry read after it (none at the batch's end), and
// empties it. A placing pass merges again only a group that takes in a placed record; the
// others it writes as they were.
RecordsMerged end_group(BatchWork& work, RecordWriter& writer, std::string_view next)
{
    if (work.screen.group_end())
        return RecordsMerged::abandoned;
    const bool joins_anew =
        work.group.size() > 1 && std::any_of(work.group.begin(), work.group.end(),
                                             [](const MergeEntry& entry) { return entry.placed; });
    // The group's first record goes beside the last one written, with what stood between
    // them set aside.
    const bool parted = work.parted;
    const std::int32_t before = work.written;
    RecordsMerged written = RecordsMerged::whole;
    if (!work.placing || joins_anew) {
        written = write_group(work, writer, next);
    } else {
        for (const MergeEntry& entry : work.group)
            if (!write_record(work, writer, entry.text)) {
                written = RecordsMerged::write_failed;
                break;
            }
    }
    work.group.clear();
    if (written == RecordsMerged::whole && parted && work.held != nullptr) {
        const std::int32_t flushed = work.written - static_cast<std::int32_t>(work.held->size());
        if (before > flushed)
            written = join_parted(work, static_cast<std::size_t>(before - flushed), next);
    }
    if (written == RecordsMerged::whole && work.held != nullptr &&
        work.tried < work.set_aside.size())
        written = place_set_aside_among_held(work, next);
    return written;
}

// Where a set-aside record goes among the held records: before held record `at`, merged again
// with held records `first` to `end` - 1, the run side by side that joins it there.
struct HeldPlace {
    std::size_t at;
    std::size_t first;
    std::size_t end;
};

// Whether two records side by side are of one group.
bool records_join(std::string_view first, std::string_view second)
{
    return same_group(written_entry(std::string(first)), written_entry(std::string(second)));
}

// Nothing when its place, or a record that may join it there, lies outside the held records (it
// then waits for a pass over the batch).
std::optional<HeldPlace> find_held_place(const BatchWork& work, const SetAsideRecord& record)
{
    const HeldRecords& held = *work.held;
    const std::size_t count = held.size();
    const std::int32_t flushed = work.written - static_cast<std::int32_t>(count);
    const std::int32_t place =
        sorted_place(record, flushed + 1, work.written, [&held, flushed](std::int32_t number) {
            return held.at(static_cast<std::size_t>(number - flushed - 1));
        });
    // Its place comes later (the records it goes before are still to be written), or may lie
    // among those written out already.
    const std::size_t at = static_cast<std::size_t>(place - flushed - 1);
    if (at == count || (at == 0 && flushed > 0))
        return std::nullopt;
    HeldPlace found{at, at, at};
    if (at > 0 && records_join(held.at(at - 1), record.text))
        do
            --found.first;
        while (found.first > 0 && records_join(held.at(found.first - 1), held.at(found.first)));
    if (at < count && records_join(record.text, held.at(at)))
        do
            ++found.end;
        while (found.end < count && records_join(held.at(found.end - 1), held.at(found.end)));
    // The run may go on among the records written out, or those still to come.
    if ((found.first == 0 && at > 0 && flushed > 0) || (found.end == count && at < count))
        return std::nullopt;
    return found;
}

// Puts `record` in its place among the held records, merged again with the run there that
// joins it; what that merge sets aside waits for a pass over the batch. `upcoming` is the entry
// read after the held records (none at the batch's end).
RecordsMerged place_among_held(BatchWork& work, const SetAsideRecord& record,
                               const HeldPlace& place, std::string_view upcoming)
{
    HeldRecords& held = *work.held;
    PlacingScreen screen(work.screen);
    BatchWork placing{work.codes_to_chars, screen, work.list, work.reference_area, work.share};
    for (std::size_t i = place.first; i <= place.end; ++i) {
        if (i == place.at) {
            placing.group.push_back(written_entry(record.text));
            placing.group.back().placed = true;
        }
        if (i < place.end)
            placing.group.push_back(written_entry(held.at(i)));
    }
    // A run joined pairwise may hold a see and a see also with page references between them.
    const bool alone = placing.group.size() == 1 ||
                       std::any_of(placing.group.begin(), placing.group.end(),
                                   [&placing](const MergeEntry& entry) {
                                       return mixes_see_kinds(placing.group, entry);
                                   });
    if (alone) {
        held.replace(place.at, place.at, {record.text});
        ++work.written;
        // Placed last, the record may join the group written next.
        if (place.at + 1 == held.size())
            work.parted = true;
        return RecordsMerged::whole;
    }
    placing.placing = true;
    placing.sets_aside = true;
    std::vector<std::string> records;
    placing.collected = &records;
    if (place.first > 0)
        placing.last_written = held.at(place.first - 1);
    for (const MergeEntry& entry : placing.group)
        headings_differ(placing, placing.group.front(), entry);
    // The ranges of the records merged again were counted when they were first merged.
    const std::int32_t bad_ranges = bad_range_count;
    RecordWriter unused;
    const std::string_view next =
        place.end < held.size() ? std::string_view(held.at(place.end)) : upcoming;
    const RecordsMerged merged = write_group(placing, unused, next);
    bad_range_count = bad_ranges;
    if (merged != RecordsMerged::whole)
        return merged;
    const std::int32_t flushed = work.written - static_cast<std::int32_t>(held.size());
    for (SetAsideRecord& again : placing.set_aside) {
        again.after += flushed + static_cast<std::int32_t>(place.first);
        work.set_aside.push_back(std::move(again));
    }
    work.written += static_cast<std::int32_t>(records.size()) -
                    static_cast<std::int32_t>(place.end - place.first);
    const std::size_t after = place.first + records.size();
    held.replace(place.first, place.end, std::move(records));
    // A run that ends the held records may go on in the group written next.
    if (after == held.size())
        work.parted = true;
    if (placing.set_aside.empty())
        return RecordsMerged::whole;
    return join_parted(work, after, upcoming);
}

// A record set aside from between two held records of one group (held records `at` - 1 and
// `at`) left them side by side: they join as any two of one group do, with the run of that
// group around them, the second taken out and placed again where it stood.
RecordsMerged join_parted(BatchWork& work, std::size_t at, std::string_view upcoming)
{
    HeldRecords& held = *work.held;
    if (at == 0 || at >= held.size() || !records_join(held.at(at - 1), held.at(at)))
        return RecordsMerged::whole;
    const std::int32_t flushed = work.written - static_cast<std::int32_t>(held.size());
    const SetAsideRecord record =
        set_aside_record(held.at(at), flushed + static_cast<std::int32_t>(at));
    held.replace(at, at + 1, {});
    --work.written;
    HeldPlace place{at, at - 1, at};
    while (place.first > 0 && records_join(held.at(place.first - 1), held.at(place.first)))
        --place.first;
    if (place.end < held.size() && records_join(record.text, held.at(place.end)))
        do
            ++place.end;
        while (place.end < held.size() &&
               records_join(held.at(place.end - 1), held.at(place.end)));
    return place_among_held(work, record, place, upcoming);
}

// Places among the held records what the group just written set aside, as far as it can.
RecordsMerged place_set_aside_among_held(BatchWork& work, std::string_view upcoming)
{
    const auto tried = work.set_aside.begin() + static_cast<std::ptrdiff_t>(work.tried);
    std::vector<SetAsideRecord> fresh(std::make_move_iterator(tried),
                                      std::make_move_iterator(work.set_aside.end()));
    work.set_aside.resize(work.tried);
    for (SetAsideRecord& record : fresh) {
        const std::optional<HeldPlace> place = find_held_place(work, record);
        if (!place) {
            work.set_aside.push_back(std::move(record));
            continue;
        }
        if (const RecordsMerged placed = place_among_held(work, record, *place, upcoming);
            placed != RecordsMerged::whole)
            return placed;
    }
    work.tried = work.set_aside.size();
    return RecordsMerged::whole;
}

// Adds `entry` to the group being collected, or writes that group and begins the next with it.
RecordsMerged collect(BatchWork& work, MergeEntry entry, RecordWriter& writer)
{
    if (!work.group.empty()) {
        const MergeEntry& current = work.group.front();
        const bool stop =
            headings_differ(work, current, entry) || mixes_see_kinds(work.group, entry);
        if (!stop) {
            work.group.push_back(std::move(entry));
            return RecordsMerged::whole;
        }
        if (const RecordsMerged written = end_group(work, writer, entry.as_read());
            written != RecordsMerged::whole)
            return written;
    }
    work.group.push_back(std::move(entry));
    return RecordsMerged::whole;
}

RecordsMerged finish_groups(BatchWork& work, RecordWriter& writer)
{
    if (!work.group.empty())
        if (const RecordsMerged written = end_group(work, writer, {});
            written != RecordsMerged::whole)
            return written;
    if (work.held != nullptr && !work.held->release(writer))
        return RecordsMerged::write_failed;
    return flush_record_writer(writer) ? RecordsMerged::whole : RecordsMerged::write_failed;
}

// Merges the batch's records 1 to record_count - 1 from `input` into `writer`.
RecordsMerged merge_records(BatchWork& work, plat::fs::File& input, std::int32_t record_count,
                            RecordWriter& writer)
{
    RecordWindow window;
    place_window(input, window, 1);
    work.group.clear();
    for (std::int32_t record = 1; record < record_count; ++record) {
        MergeEntry entry = read_entry(work, read_window_record(input, window));
        if (entry.temporary)
            ++work.temporary_count;
        if (const RecordsMerged merged = collect(work, std::move(entry), writer);
            merged != RecordsMerged::whole)
            return merged;
    }
    return finish_groups(work, writer);
}

// Copies records `first` to `end` - 1 of `input` as they are into the writer's file, after what
// the writer holds; false when a read or a write failed.
bool copy_records(BatchWork& work, plat::fs::File& input, std::int32_t first, std::int32_t end,
                  RecordWriter& writer)
{
    if ((work.held != nullptr && !work.held->release(writer)) || !flush_record_writer(writer))
        return false;
    // The last record copied is held back, so that a group after it that a record set aside
    // parts from it may still join it.
    const std::int32_t copied_end = work.held != nullptr ? end - 1 : end;
    constexpr std::size_t CHUNK_RECORDS = 1024;
    std::vector<char> chunk(CHUNK_RECORDS * RECSIZE);
    const std::int64_t at = std::int64_t{first} * RECSIZE;
    if (input.seek(at, plat::fs::Origin::begin) != at)
        return false;
    for (std::int32_t number = first; number < copied_end;) {
        const std::size_t records =
            std::min<std::size_t>(CHUNK_RECORDS, static_cast<std::size_t>(copied_end - number));
        const std::size_t bytes = records * RECSIZE;
        if (input.read(chunk.data(), bytes) != static_cast<long>(bytes) ||
            writer.file->write(chunk.data(), bytes) != static_cast<long>(bytes))
            return false;
        const std::string_view last(chunk.data() + bytes - RECSIZE, RECSIZE);
        work.last_written.assign(last.substr(0, last.find('\0')));
        number += static_cast<std::int32_t>(records);
    }
    work.written += copied_end - first;
    if (copied_end == end)
        return true;
    std::string record(RECSIZE, '\0');
    if (input.read(record.data(), RECSIZE) != static_cast<long>(RECSIZE))
        return false;
    record.resize(std::min(record.size(), record.find('\0')));
    return write_record(work, writer, record);
}

// One placing pass: the records set aside go in among the `count` records the pass before wrote
// into `input`, each before the first that sorts after it. Only the records that may join one
// are read as entries; the others are copied as they were written.
RecordsMerged place_records(BatchWork& work, plat::fs::File& input, std::int32_t count,
                            RecordWriter& writer)
{
    // The last record read is kept: a group ended is checked against the record after it,
    // which the next step reads as its own.
    std::int32_t last_number = 0;
    std::string last_record;
    const auto read = [&input, &last_number, &last_record](std::int32_t number) {
        if (number == last_number)
            return last_record;
        std::string record(RECSIZE, '\0');
        const std::int64_t at = std::int64_t{number} * RECSIZE;
        if (input.seek(at, plat::fs::Origin::begin) != at || input.read(record.data(), RECSIZE) < 0)
            record.clear();
        record.resize(std::min(record.size(), record.find('\0')));
        last_number = number;
        last_record = record;
        return record;
    };
    const auto joins = [&work](std::string_view first, std::string_view second) {
        return same_group(read_entry(work, first), read_entry(work, second));
    };
    SetAsideQueue waiting(std::move(work.set_aside), count, read, joins);
    work.set_aside.clear();
    work.tried = 0;
    work.parted = false;
    work.group.clear();
    work.written = 0;
    work.last_written.clear();
    const auto placed = [&work](const SetAsideRecord& record) {
        MergeEntry entry = read_entry(work, record.text);
        entry.placed = true;
        return entry;
    };
    const auto holds_placed = [&work] {
        return std::any_of(work.group.begin(), work.group.end(),
                           [](const MergeEntry& entry) { return entry.placed; });
    };
    for (std::int32_t number = 1; number <= count;) {
        // After a record set aside the next one is read, to join the one before if it may.
        if (work.group.empty() && number < waiting.gathering_from() && !work.parted) {
            const std::int32_t end = std::min(waiting.gathering_from(), count + 1);
            if (!copy_records(work, input, number, end, writer))
                return RecordsMerged::write_failed;
            number = end;
            continue;
        }
        RecordsMerged merged = RecordsMerged::whole;
        while (merged == RecordsMerged::whole) {
            const SetAsideRecord* next = waiting.take_before(number);
            if (next == nullptr)
                break;
            merged = collect(work, placed(*next), writer);
        }
        if (merged == RecordsMerged::whole)
            merged = collect(work, read_entry(work, read(number)), writer);
        // A group of written records alone that nothing to be placed may join is done with.
        if (merged == RecordsMerged::whole && number + 1 < waiting.gathering_from() &&
            !holds_placed())
            merged = end_group(work, writer, number < count ? read(number + 1) : std::string());
        if (merged != RecordsMerged::whole)
            return merged;
        ++number;
    }
    while (const SetAsideRecord* next = waiting.take())
        if (const RecordsMerged merged = collect(work, placed(*next), writer);
            merged != RecordsMerged::whole)
            return merged;
    return finish_groups(work, writer);
}

RecordWriter merge_writer(plat::fs::File& file)
{
    RecordWriter writer;
    writer.file = &file;
    writer.mode = WriteMode::merge;
    std::fill_n(writer.window.bytes.begin(), RECSIZE, '\0');
    writer.window.position = RECSIZE;
    return writer;
}

// Places what the merge of a batch set aside, pass after pass, each pass written into a new file
// beside the batch (`batch_path`) that then takes `output`'s place as the batch's new file.
RecordsMerged place_set_aside_records(BatchWork& work, std::string_view batch_path,
                                      std::unique_ptr<plat::fs::Replacement>& output)
{
    if (work.set_aside.empty())
        return RecordsMerged::whole;
    PlacingScreen screen(work.screen);
    BatchWork placing{work.codes_to_chars, screen, work.list, work.reference_area, work.share};
    placing.placing = true;
    placing.set_aside = std::move(work.set_aside);
    work.set_aside.clear();
    // The ranges of the groups merged again were counted when they were first merged.
    const std::int32_t bad_ranges = bad_range_count;
    RecordsMerged merged = RecordsMerged::whole;
    for (int pass = 1; merged == RecordsMerged::whole && !placing.set_aside.empty(); ++pass) {
        placing.sets_aside = pass < merge_placing_passes;
        auto placed = std::make_unique<plat::fs::Replacement>(batch_path);
        if (!placed->file()) {
            merged = RecordsMerged::write_failed;
            break;
        }
        RecordWriter writer = merge_writer(placed->file());
        // Held back as in the merge's own pass: what this pass sets aside finds its place
        // there, and records it parts join there.
        HeldRecords held(merge_held_records);
        placing.held = &held;
        merged = place_records(placing, output->file(), work.written, writer);
        placing.held = nullptr;
        work.written = placing.written;
        output = std::move(placed);
    }
    bad_range_count = bad_ranges;
    work.first_out_of_order = placing.first_out_of_order;
    return merged;
}

// The merged batch's header: `written` records, and as many of them sorted as were before less
// those the merge joined, up to the first written out of its place.
BatchHeader merged_header(BatchHeader header, std::int32_t record_count, const BatchWork& work)
{
    const std::int32_t written = work.written;
    const std::int32_t removed = record_count - 1 - written;
    const std::int32_t sorted = current_sorted_prefix(header);
    std::int32_t now_sorted = sorted == 0 ? 0 : std::max(sorted - removed, 0);
    if (work.first_out_of_order > 0)
        now_sorted = std::min(now_sorted, std::max(work.first_out_of_order - 2, 0));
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

// On the batch's own line, in place of its progress, so that each batch left is named and
// none is written over by the next.
void report_batch_left(MergeRun& run, int batch)
{
    run.reported = true;
    run.left_unmerged.push_back(batch);
    const std::string line =
        "Disk full therefore batch " + std::to_string(batch) + " left unmerged";
    cprintf("\r%s\x06", line);
    print_line(line);
}

// A batch merged on a worker: its new file written and flushed but not yet in place, and what
// its merge showed, kept.
struct BatchMergedAhead {
    RecordedMergeScreen screen;
    BatchHeader header;
    // Every record and the header written and flushed.
    bool written = false;
    std::unique_ptr<plat::fs::Replacement> replacement = {};
    std::int32_t temporary_count = 0;
    std::int32_t out_of_range = 0;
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
    work.sets_aside = all_in_order(header);
    HeldRecords held(merge_held_records);
    if (work.sets_aside)
        work.held = &held;
    RecordWriter writer = merge_writer(result.replacement->file());
    bad_range_count = 0;
    RecordsMerged merged = merge_records(work, input, header.record_count, writer);
    if (merged == RecordsMerged::whole)
        merged = place_set_aside_records(work, batch_file_name(run.index_path, batch),
                                         result.replacement);
    if (merged == RecordsMerged::abandoned)
        throw BatchWorkStopped{};
    if (merged == RecordsMerged::share_too_small)
        return std::nullopt;
    result.header = merged_header(header, header.record_count, work);
    result.written = merged == RecordsMerged::whole &&
                     write_header(result.replacement->file(), result.header) &&
                     result.replacement->sync();
    result.temporary_count = work.temporary_count;
    result.out_of_range = work.out_of_range;
    result.bad_ranges = bad_range_count;
    return result;
}

// Puts a batch merged ahead in place, showing what its merge showed on the way.
BatchOutcome place_merged_batch(MergeRun& run, int batch, BatchMergedAhead& done)
{
    BatchRow& row = batch_table[static_cast<std::size_t>(batch)];
    row.file.close();
    const std::int32_t xref_count = batch_table[cross_reference_batch].header.record_count;
    LiveMergeScreen screen(run.index_path, run.reported);
    if (!done.screen.play(screen))
        return BatchOutcome::abandoned;
    run.temporary_count += done.temporary_count;
    out_of_range_count = static_cast<std::int16_t>(out_of_range_count + done.out_of_range);
    bad_range_count += done.bad_ranges;
    if (!done.written || !done.replacement->commit()) {
        batch_table[cross_reference_batch].header.record_count = xref_count;
        report_batch_left(run, batch);
        return BatchOutcome::left_unmerged;
    }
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
        row.file.close();
        fatal_error(MSG_DISK_OR_DIRECTORY_FULL, ERROR_BOX);
    }
    RecordWriter writer = merge_writer(output->file());
    const std::int32_t xref_count = batch_table[cross_reference_batch].header.record_count;
    LiveMergeScreen screen(run.index_path, run.reported);
    BatchWork work{*run.codes_to_chars, screen, run.list, run.reference_area};
    work.sets_aside = all_in_order(row.header);
    HeldRecords held(merge_held_records);
    if (work.sets_aside)
        work.held = &held;
    RecordsMerged merged = merge_records(work, row.file, record_count, writer);
    row.file.close();
    if (merged == RecordsMerged::whole)
        merged = place_set_aside_records(work, batch_path, output);
    if (merged == RecordsMerged::abandoned)
        return BatchOutcome::abandoned;
    run.temporary_count += work.temporary_count;
    out_of_range_count = static_cast<std::int16_t>(out_of_range_count + work.out_of_range);
    const BatchHeader header = merged_header(row.header, record_count, work);
    const bool ok = merged == RecordsMerged::whole && write_header(output->file(), header);
    if (!ok || !output->commit()) {
        // The batch stays as it was; the cross-references of its groups are taken back, so
        // that a later merge does not record them twice.
        batch_table[cross_reference_batch].header.record_count = xref_count;
        report_batch_left(run, batch);
        return BatchOutcome::left_unmerged;
    }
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
    // A merge that left a batch as it was did not complete: it ends with what stopped it.
    if (run.left_unmerged.empty())
        cprintf("\x02Merging complete     \x01");
    else
        cprintf("\x02%s\x01", error_message(MSG_DISK_FULL)->message);
    if (run.temporary_count > 0) {
        set_colour(colour_information);
        cprintf("\n\n%ld entries had temporary page numbers.  These have not been merged.\n\n",
                static_cast<long>(run.temporary_count));
    }
    if (run.temporary_count > 0 || run.reported)
        press_any_key("");
    if (TAG_BAD_PAGE_RANGES != 0)
        range_box("%h %d bad page range(s) tagged.\n\n%n Press any key ==> ", bad_range_count);
    if (TAG_PAGES_OUT_OF_RANGE != 0)
        range_box("%h %d Pages out of range tagged.\n\n%n Press any key ==> ", out_of_range_count);
    if (CROSS_REFERENCE != 0 && run.cross_references) {
        // The check reads batch 12: without the new one in place it would check the old. The
        // writer is let go first, so that nothing of it can touch the batch the check opens.
        const bool in_place = run.cross_references->finish();
        run.cross_references.reset();
        if (!in_place)
            show_error(MSG_DISK_FULL, ERROR_BOX);
        else if (run_cross_reference_check != nullptr)
            run_cross_reference_check();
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
    merge_held_records = MERGE_HELD_RECORDS;
    merge_placing_passes = MERGE_PLACING_PASSES;
    merge_page_ref_capacity = 0;
    abandon_merge = 0;
    out_of_range_count = 0;
}

int merge_index(std::string_view index_path, bool chained)
{
    abandon_merge = 0;
    out_of_range_count = 0;
    bad_range_count = 0;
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
    set_cursor(0, 3);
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
        cprintf("Merging batch \x02%d\x01: Number of entries \x02%ld\x01", batch,
                static_cast<long>(count - 1));
        if (!mergeable(header)) {
            if (count >= 2) {
                cprintf(" -- Not sorted so can't merge");
                run.reported = true;
            }
            cprintf("\n");
            continue;
        }
        cprintf("\n");
        std::optional<BatchMergedAhead> done;
        if (workers)
            done = workers->take(batch, [] {});
        const BatchOutcome outcome =
            done ? place_merged_batch(run, batch, *done) : merge_batch(run, batch, count);
        if (outcome == BatchOutcome::abandoned) {
            cprintf("\n\x02Merge abandoned\x01\n");
            run.cross_references.reset();
            return MERGE_RESULT_ABANDONED;
        }
        if (outcome == BatchOutcome::left_unmerged)
            result = MERGE_RESULT_BATCH_LEFT;
        cprintf("\n");
    }
    end_of_merge(run);
    return result;
}

bool check_abandon_merge()
{
    cprintf("%nAbandon merge (Y or N) ? ", colour_question);
    const KeyCode key = wait_option_key("YN\r", 'Y', HELP_PAGE_NOT_READY);
    set_colour(colour_information);
    return key != 'N';
}

int report_merge_message(std::string_view index_path, std::string_view text1,
                         std::string_view text2, std::string_view message)
{
    // Where the merge's output stands, not where the terminal's cursor was last shown: the
    // lines that follow go on under the merge's own.
    const int column = cursor_col;
    const int row = cursor_row;
    set_cursor(0, screen_rows - 5);
    cprintf("\nIndex - %s\x06", std::string(index_path).c_str());
    for (std::string_view text : {text1, text2, message})
        if (!text.empty())
            cprintf("\n%s\x06", std::string(text).c_str());
    if (PRINT_MESSAGE != 0) {
        list_file_line("\r\nIndex - ", 0);
        list_file_line(index_path, 1);
        for (std::string_view text : {text1, text2, message})
            if (!text.empty())
                list_file_line(text, 1);
    }
    set_cursor(column, row);
    show_cursor();
    return 1;
}

bool report_unmatched_marker(std::string_view text, char c)
{
    if (std::count(text.begin(), text.end(), c) % 2 == 0)
        return false;
    cprintf("\n%s\nUnmatched %c\n", std::string(text).c_str(), c);
    if (PRINT_MESSAGE != 0) {
        list_file_line(text, 1);
        list_file_line("Unmatched ", 0);
        list_file_line(std::string_view(&c, 1), 1);
    }
    return true;
}

}  // namespace veldor
