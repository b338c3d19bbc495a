#include "sortmerge/merge_groups.h"

#include "indexdata/case_tables.h"
#include "indexdata/index_definition.h"
#include "indexdata/message_table.h"
#include "indexdata/page_limits.h"
#include "indexdata/page_ref_parser.h"
#include "indexdata/program_options.h"
#include "indexdata/see_references.h"
#include "sortmerge/merge_checks.h"
#include "sortmerge/merge_settings.h"
#include "sortmerge/page_ref_append.h"
#include "sortmerge/page_ref_order.h"
#include "sortmerge/page_squash.h"
#include "sortmerge/sort_comparison.h"
#include "sortmerge/sort_settings.h"

#include <algorithm>
#include <numeric>

namespace veldor {

namespace {

void convert_entry(BatchWork& work, std::string& text)
{
    if (REPLACE_PRCS != 0)
        work.codes_to_chars(text);
    if (EXPAND_PRCS != 0 && chars_to_codes(text, static_cast<int>(RECSIZE)) < 0)
        work.screen.error(MSG_TOO_LONG_IF_CODES_REPLACED);
}

bool headings_equal(std::string_view a, std::string_view b)
{
    return RESPECT_CASE != 0 ? a == b : compare_nocase(a, b) == 0;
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

bool differ_in_case_only(const MergeEntry& current, const MergeEntry& next)
{
    return current.parts.heading != next.parts.heading &&
           compare_nocase(current.parts.heading, next.parts.heading) == 0;
}

void report_case(BatchWork& work, const MergeEntry& current, const MergeEntry& next)
{
    work.screen.report(current.parts.heading, next.parts.heading,
                       "These entries are the same except for case");
}

bool headings_differ(BatchWork& work, const MergeEntry& current, const MergeEntry& next)
{
    const bool exact = current.parts.heading != next.parts.heading;
    const bool loose = exact && compare_nocase(current.parts.heading, next.parts.heading) != 0;
    if (!work.ordering && exact && !loose)
        report_case(work, current, next);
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

// Whether the merged heading is written with a comma before its page references: as the first
// entry that has page references was. An entry with none (a cross-reference) has no say, so
// that merging the records again, in whatever order the sort leaves them, gives them again.
bool group_comma(std::span<const MergeEntry> group)
{
    const auto with_pages = std::find_if(group.begin(), group.end(), [](const MergeEntry& entry) {
        return !entry.parts.page_part.empty();
    });
    return with_pages != group.end() && with_pages->parts.comma;
}

// The merged heading's records into work.records: false when a reference would have to be
// dropped to fit the record length.
bool build_group_records(BatchWork& work, int n, int range_flags, bool& duplicated)
{
    const std::string& heading = work.group.front().parts.heading;
    const bool comma = group_comma(work.group);
    work.records.clear();
    work.record_keys.clear();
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
        const std::string opening =
            work.list[static_cast<std::size_t>(last) + 1].ref_kind == REF_PAGE
                ? heading + (comma ? ", " : " ")
                : heading;
        std::string record;
        std::string key;
        bool several = false;
        const std::size_t bare = opening.size();
        const int before = last;
        int fit = 1;
        // A heading's references that take several records fill each only as far as its sort
        // key still takes every replacement: a record whose key leaves one out sorts away from
        // the others, and merging them again would share the references out otherwise.
        for (std::size_t limit = RECSIZE;; limit = record.size()) {
            std::string attempt = opening;
            int attempt_fit = 1;
            const int attempt_last =
                append_page_refs(attempt, work.list, n, before + 1, attempt_fit, limit);
            // Nothing fits a shorter record (the reference left repeats the one before): the
            // longer one stays.
            if (attempt_last <= before && limit < RECSIZE)
                break;
            record = std::move(attempt);
            fit = attempt_fit;
            last = attempt_last;
            several = last < n || !work.records.empty();
            if (!several)
                break;
            SortKey buffer;
            bool complete = true;
            key = sort_key_checked(record, buffer, complete);
            if (complete || last <= before + 1)
                break;
        }
        if (last <= before)
            return false;
        if (record.size() == bare) {
            // Nothing placed although the rest counts as placed: what was left only repeated
            // the reference before it.
            if (before == 0 || !only_repeats(work.list, before, n))
                return false;
            continue;
        }
        if (range_flags != 0 && last == n && !tagged) {
            append_page_range_tags(range_flags, record, RECSIZE);
            tagged = true;
            if (several) {
                SortKey buffer;
                key = sort_key_fn(record, buffer);
            }
        }
        work.records.push_back(std::move(record));
        if (several)
            work.record_keys.push_back(std::move(key));
        if (last < n && fit == 1)
            duplicated = true;
    }
    if (tagged)
        ++work.out_of_range;
    return true;
}

// The records of one heading in the order the sort gives them by their `keys` (a see-also
// reference written apart, with its comma, may sort before the page references), so that
// sorting the batch again leaves them as they are.
void order_group_records(std::vector<std::string>& records, const std::vector<std::string>& keys)
{
    if (records.size() < 2)
        return;
    std::vector<std::size_t> order(records.size());
    std::iota(order.begin(), order.end(), std::size_t{0});
    std::stable_sort(order.begin(), order.end(), [&keys](std::size_t a, std::size_t b) {
        return collate_compare(keys[a], keys[b]) < 0;
    });
    std::vector<std::string> ordered;
    ordered.reserve(records.size());
    for (const std::size_t i : order)
        ordered.push_back(std::move(records[i]));
    records = std::move(ordered);
}

void report_entries_left(BatchWork& work, std::string_view why)
{
    work.screen.report(work.group.front().parts.heading, why,
                       "These entries have been left unmerged");
}

bool write_record(BatchWork& work, RecordWriter& writer, std::string_view record, bool begins,
                  const MergeEntry* entry = nullptr)
{
    if (work.held != nullptr)
        work.held->push(record);
    else if (write_buffered_record(writer, record) != RECORD_WRITTEN)
        return false;
    note_written(work, record, begins, entry);
    return true;
}

// Writes the group's records (made of its first entry when `merged`, else one of each entry),
// `next` the entry read after the group; false when a write failed.
bool write_records(BatchWork& work, RecordWriter& writer, bool merged, std::string_view next)
{
    // Where each record goes: in its place, or set aside.
    std::vector<bool> in_place(work.records.size(), true);
    bool parted = false;
    std::string_view last = work.last_written;
    std::int32_t written = work.written;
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
        const RecordPlace place = record_place(record, origin.as_read(), last, next);
        if (place != RecordPlace::kept) {
            if (work.sets_aside) {
                const bool later = place == RecordPlace::after_next && work.ahead != nullptr;
                (later ? *work.ahead : work.order.set_aside)
                    .push_back(set_aside_record(record, written));
                in_place[i] = false;
                parted = true;
                continue;
            }
            if (work.order.first_out_of_order == 0)
                work.order.first_out_of_order = written + 1;
        }
        last = record;
        ++written;
    }
    // A heading's records with some of them set aside are no longer what merging them gives:
    // each is written as a group of its own, which a further merge joins to the one before.
    bool begins = true;
    for (std::size_t i = 0; i < work.records.size(); ++i) {
        if (!in_place[i])
            continue;
        // A record that is its entry as read needs no reading again.
        const MergeEntry& origin = merged ? work.group.front() : work.group[i];
        const MergeEntry* entry = work.records[i] == origin.text ? &origin : nullptr;
        if (!write_record(work, writer, work.records[i], begins || parted, entry))
            return false;
        begins = false;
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
        // Records merged again in order were tagged when first merged.
        const int flags = TAG_PAGES_OUT_OF_RANGE != 0 && !work.ordering
                              ? page_range_flags(work.list, ordered)
                              : 0;
        work.screen.cross_references(work.group.front().parts.heading, work.list, ordered);
        merged = build_group_records(work, ordered, flags, duplicated);
        if (!merged) {
            // The references would not all fit: the entries keep them, written as they were,
            // and the user is stopped to see which.
            report_entries_left(work, "Entry too long if merged");
            work.screen.wait_for_key();
        }
    }
    if (merged && work.keeps_order) {
        order_group_records(work.records, work.record_keys);
    } else if (!merged) {
        work.records.clear();
        for (const MergeEntry& entry : work.group)
            work.records.push_back(entry.text);
    }
    if (!write_records(work, writer, merged, next))
        return RecordsMerged::write_failed;
    // Reported when the heading was first merged.
    if (duplicated && !work.ordering)
        work.screen.report(work.group.front().parts.heading, {},
                           "This entry duplicated because of the number of page references");
    return RecordsMerged::whole;
}

// In a pass that puts merged records in order: the group is the records of one group of the
// file read, whole and in their order, and nothing placed among them. Merged again it would
// give the same records, so they are written as they stand.
bool group_as_it_was(const BatchWork& work)
{
    const std::vector<MergeEntry>& group = work.group;
    if (!work.ordering || !group.front().begins_group)
        return false;
    for (std::size_t i = 0; i < group.size(); ++i)
        if (group[i].placed || (i > 0 && group[i].begins_group))
            return false;
    for (std::size_t i = 1; i < group.size(); ++i)
        if (group[i].number != group[i - 1].number + 1)
            return false;
    const auto after = static_cast<std::size_t>(group.back().number) + 1;
    return after >= work.input_begins->size() || (*work.input_begins)[after];
}

}  // namespace

void HeldRecords::pop_front()
{
    start_ = ends_[first_++];
    // The buffer is moved down once half of it is gone, so that each text is moved about once.
    if (start_ > texts_.size() / 2 && first_ > 1024) {
        texts_.erase(0, start_);
        ends_.erase(ends_.begin(), ends_.begin() + static_cast<std::ptrdiff_t>(first_));
        for (std::size_t& end : ends_)
            end -= start_;
        first_ = 0;
        start_ = 0;
    }
}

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
    if (work.ordering || (REPLACE_PRCS == 0 && EXPAND_PRCS == 0))
        return written_entry(std::string(record));
    std::string text(record);
    convert_entry(work, text);
    MergeEntry entry = written_entry(std::move(text));
    if (entry.text != record)
        entry.record = record;
    return entry;
}

bool LastGroup::note(std::string_view record, bool begins, const MergeEntry* entry)
{
    if (!begins) {
        if (rest_count_ == rest_.size())
            rest_.emplace_back();
        rest_[rest_count_++].assign(record);
        return false;
    }
    MergeEntry read;
    if (entry == nullptr) {
        read = written_entry(std::string(record));
        entry = &read;
    }
    bool joins = any_ && headings_equal(heading_, entry->parts.heading) &&
                 first_kind_ + entry->kind != 3;
    for (std::size_t i = 0; joins && i < rest_count_; ++i)
        joins = written_entry(rest_[i]).kind + entry->kind != 3;
    heading_ = entry->parts.heading;
    first_kind_ = entry->kind;
    rest_count_ = 0;
    any_ = true;
    return joins;
}

void LastGroup::take(const std::vector<std::string>& records)
{
    any_ = false;
    rest_count_ = 0;
    for (std::size_t i = 0; i < records.size(); ++i)
        note(records[i], i == 0);
}

void note_written(BatchWork& work, std::string_view record, bool begins, const MergeEntry* entry)
{
    ++work.written;
    work.last_written.assign(record);
    if (!work.keeps_order)
        return;
    work.order.begins_group.push_back(begins);
    if (work.last_group.note(record, begins, entry))
        work.order.joins_before.push_back(work.written);
}

RecordsMerged end_group(BatchWork& work, RecordWriter& writer, std::string_view next)
{
    if (work.screen.group_end())
        return RecordsMerged::abandoned;
    RecordsMerged written = RecordsMerged::whole;
    if (group_as_it_was(work)) {
        bool begins = true;
        for (const MergeEntry& entry : work.group) {
            if (!write_record(work, writer, entry.text, begins, &entry)) {
                written = RecordsMerged::write_failed;
                break;
            }
            begins = false;
        }
    } else {
        written = write_group(work, writer, next);
    }
    work.group.clear();
    return written;
}

RecordsMerged collect(BatchWork& work, MergeEntry entry, RecordWriter& writer)
{
    if (!work.group.empty()) {
        const MergeEntry& current = work.group.front();
        const bool stop =
            headings_differ(work, current, entry) || mixes_see_kinds(work.group, entry);
        // A pass that puts merged records in order reports only the headings it joins anew;
        // the merge reported those it found side by side.
        if (work.ordering && !stop && (current.placed || entry.placed || entry.begins_group) &&
            differ_in_case_only(current, entry))
            report_case(work, current, entry);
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
    if (work.held != nullptr)
        return RecordsMerged::whole;
    return flush_record_writer(writer) ? RecordsMerged::whole : RecordsMerged::write_failed;
}

}  // namespace veldor
