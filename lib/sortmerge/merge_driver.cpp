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
#include "sortmerge/merge_checks.h"
#include "sortmerge/merge_menus.h"
#include "sortmerge/merge_settings.h"
#include "sortmerge/page_ref_append.h"
#include "sortmerge/page_ref_order.h"
#include "sortmerge/page_squash.h"
#include "sortmerge/record_window.h"
#include "sortmerge/sort_settings.h"

#include <algorithm>
#include <optional>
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
    EntryParts parts;
    int kind = SEE_KIND_NONE;
    bool temporary = false;
};

// What one merge works with.
struct MergeRun {
    std::string_view index_path;
    std::vector<PageRef> list;
    std::span<char> reference_area;
    std::int32_t temporary_count = 0;
    bool reported = false;
    std::vector<MergeEntry> group;
    std::vector<std::string> records;
    // The codes in use, worked out once the menu is done: nothing changes them while the merge
    // runs.
    std::optional<CodesToChars> codes_to_chars;
    // Batches that could not be written whole, in the order met.
    std::vector<int> left_unmerged;
    // Batch 12 while CROSS_REFERENCE is on.
    std::optional<CrossReferenceOutput> cross_references;
};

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

void convert_entry(const MergeRun& run, std::string& text)
{
    if (REPLACE_PRCS != 0)
        (*run.codes_to_chars)(text);
    if (EXPAND_PRCS != 0 && chars_to_codes(text, static_cast<int>(RECSIZE)) < 0)
        show_error(MSG_TOO_LONG_IF_CODES_REPLACED, ERROR_BOX);
}

MergeEntry read_entry(const MergeRun& run, std::string_view record)
{
    MergeEntry entry;
    entry.text = record;
    convert_entry(run, entry.text);
    entry.parts = split_entry_parts(entry.text);
    entry.kind = see_kind;
    // Temporary page numbers: the entry joins only an identical one, and is written as it is.
    if (entry.parts.page_part.find('|') != std::string::npos) {
        entry.temporary = true;
        entry.parts = EntryParts{entry.text, {}, {}, false};
    }
    return entry;
}

bool headings_differ(MergeRun& run, const MergeEntry& current, const MergeEntry& next)
{
    const bool exact = current.parts.heading != next.parts.heading;
    const bool loose = compare_nocase(current.parts.heading, next.parts.heading) != 0;
    if (exact && !loose) {
        run.reported = true;
        report_merge_message(run.index_path, current.parts.heading, next.parts.heading,
                             "These entries are the same except for case");
    }
    return RESPECT_CASE != 0 ? exact : loose;
}

// The group's references, parsed into the list from 1: n, or a parse error.
int parse_group(MergeRun& run)
{
    page_ref_pool_set(run.reference_area);
    int n = 0;
    for (const MergeEntry& entry : run.group) {
        const int last = parse_page_refs(entry.parts.page_part, entry.parts.cross_reference,
                                         run.list, n + 1, PARSE_MERGE);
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

// The merged heading's records into run.records: false when a reference would have to be
// dropped to fit the record length.
bool build_group_records(MergeRun& run, int n, int range_flags, bool& duplicated)
{
    const EntryParts& first = run.group.front().parts;
    const std::string& heading = first.heading;
    const bool comma = first.comma;
    run.records.clear();
    duplicated = false;
    if (n == 0) {
        run.records.push_back(heading);
        return true;
    }
    if (heading.size() + (comma ? 1 : 0) + 1 >= RECSIZE)
        return false;
    int last = 0;
    bool tagged = false;
    while (last < n) {
        std::string record = heading;
        if (run.list[static_cast<std::size_t>(last) + 1].ref_kind == REF_PAGE)
            record += comma ? ", " : " ";
        const std::size_t bare = record.size();
        const int before = last;
        int fit = 1;
        last = append_page_refs(record, run.list, n, last + 1, fit);
        if (last <= before)
            return false;
        if (record.size() == bare) {
            // Nothing placed although the rest counts as placed: what was left only repeated
            // the reference before it.
            if (before == 0 || !only_repeats(run.list, before, n))
                return false;
            continue;
        }
        if (TAG_PAGES_OUT_OF_RANGE != 0 && last == n && range_flags != 0 && !tagged) {
            append_page_range_tags(range_flags, record, RECSIZE);
            tagged = true;
        }
        run.records.push_back(std::move(record));
        if (last < n && fit == 1)
            duplicated = true;
    }
    if (tagged)
        ++out_of_range_count;
    return true;
}

void wait_for_any_key()
{
    set_cursor_info(99, true);
    get_key(0, 0);
    set_cursor_info(100, true);
}

void report_entries_left(MergeRun& run, std::string_view why)
{
    run.reported = true;
    report_merge_message(run.index_path, run.group.front().parts.heading, why,
                         "These entries have been left unmerged");
}

// Writes the group's records; false when a write failed.
bool write_records(MergeRun& run, RecordWriter& writer, std::int32_t& written)
{
    for (const std::string& record : run.records) {
        if (write_buffered_record(writer, record) != RECORD_WRITTEN)
            return false;
        // Most records hold no markup at all: one look at each then does.
        if (std::any_of(record.begin(), record.end(),
                        [](char c) { return c == '~' || c == '^' || c == '\\'; }))
            for (const char c : {'~', '^', '\\'})
                if (report_unmatched_marker(record, c))
                    run.reported = true;
        ++written;
        if (written % 10 == 0)
            cprintf(" %ld entries written\r", static_cast<long>(written));
        show_cursor();
    }
    return true;
}

bool write_group(MergeRun& run, RecordWriter& writer, std::int32_t& written)
{
    const int n = parse_group(run);
    bool duplicated = false;
    bool merged = false;
    if (n < 0) {
        const ErrorMessage* message = error_message(n);
        report_entries_left(run, message != nullptr ? message->message : "");
    } else {
        const int ordered = sort_page_refs(run.list, n);
        const int flags = TAG_PAGES_OUT_OF_RANGE != 0 ? page_range_flags(run.list, ordered) : 0;
        if (record_cross_references != nullptr && CROSS_REFERENCE != 0) {
            BatchHeader& xref = batch_table[cross_reference_batch].header;
            xref.record_count = record_cross_references(run.group.front().parts.heading,
                                                        run.list, ordered, xref.record_count);
        }
        merged = build_group_records(run, ordered, flags, duplicated);
        if (!merged) {
            // The references would not all fit: the entries keep them, written as they were,
            // and the user is stopped to see which.
            report_entries_left(run, "Entry too long if merged");
            wait_for_any_key();
        }
    }
    if (!merged) {
        run.records.clear();
        for (const MergeEntry& entry : run.group)
            run.records.push_back(entry.text);
    }
    if (!write_records(run, writer, written))
        return false;
    if (duplicated) {
        run.reported = true;
        report_merge_message(run.index_path, run.group.front().parts.heading, {},
                             "This entry duplicated because of the number of page references");
    }
    return true;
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

// A waiting F1 or Ctrl-Q asks whether to abandon: true when the user says so.
bool abandon_requested()
{
    if (!key_waiting())
        return false;
    return get_key(0, 0) == KEY_ABANDON && check_abandon_merge();
}

BatchOutcome merge_batch(MergeRun& run, int batch, std::int32_t record_count)
{
    BatchRow& row = batch_table[static_cast<std::size_t>(batch)];
    const std::int32_t sorted = SORT_FLAG == 0 ? row.header.sorted_word_by_word
                                               : row.header.sorted_letter_by_letter;
    if (open_batch_file(run.index_path, batch) != 0)
        throw ProgramExit{1};

    const std::string temp_name = std::string(run.index_path) + ".$$$";
    plat::fs::remove(temp_name);
    plat::fs::Replacement output(batch_file_name(run.index_path, batch), temp_name);
    if (!output.file()) {
        row.file.close();
        fatal_error(MSG_DISK_OR_DIRECTORY_FULL, ERROR_BOX);
    }
    RecordWriter writer;
    writer.file = &output.file();
    writer.mode = WriteMode::merge;
    std::fill_n(writer.window.bytes.begin(), RECSIZE, '\0');
    writer.window.position = RECSIZE;

    const std::int32_t xref_count = batch_table[cross_reference_batch].header.record_count;
    RecordWindow window;
    place_window(row.file, window, 1);
    std::int32_t written = 0;
    bool ok = true;
    run.group.clear();
    for (std::int32_t record = 1; record < record_count && ok; ++record) {
        MergeEntry entry = read_entry(run, read_window_record(row.file, window));
        if (entry.temporary)
            ++run.temporary_count;
        if (!run.group.empty()) {
            const MergeEntry& current = run.group.front();
            const bool stop = headings_differ(run, current, entry) ||
                              run.group.back().kind + entry.kind == 3;
            if (!stop) {
                run.group.push_back(std::move(entry));
                continue;
            }
            if (abandon_requested()) {
                row.file.close();
                return BatchOutcome::abandoned;
            }
            ok = write_group(run, writer, written);
            run.group.clear();
        }
        run.group.push_back(std::move(entry));
    }
    if (ok && !run.group.empty()) {
        if (abandon_requested()) {
            row.file.close();
            return BatchOutcome::abandoned;
        }
        ok = write_group(run, writer, written);
    }
    ok = ok && flush_record_writer(writer);

    BatchHeader header = row.header;
    const std::int32_t removed = record_count - 1 - written;
    const std::int32_t now_sorted = sorted == 0 ? 0 : std::max(sorted - removed, 0);
    header.record_count = written + 1;
    header.sorted_word_by_word = SORT_FLAG == 0 ? now_sorted : 0;
    header.sorted_letter_by_letter = SORT_FLAG == 0 ? 0 : now_sorted;
    const auto bytes = encode_batch_header(header);
    ok = ok && output.file().seek(0, plat::fs::Origin::begin) == 0 &&
         output.file().write(bytes.data(), bytes.size()) == static_cast<long>(bytes.size());
    row.file.close();
    if (!ok || !output.commit()) {
        // The batch stays as it was; the cross-references of its groups are taken back, so
        // that a later merge does not record them twice.
        batch_table[cross_reference_batch].header.record_count = xref_count;
        report_batch_left(run, batch);
        return BatchOutcome::left_unmerged;
    }
    row.header = header;
    return BatchOutcome::merged;
}

void range_box(const char* format, long count)
{
    TextWindow box;
    const WindowGuard guard{window_open(box, 20, 10, 60, 18, colour_information, 1)};
    window_printf_inner(box, format, 1 * 256 + 1, count, colour_question);
    get_key(0, 0);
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
        cprintf("Going to \x02Check cross-references \x01when done\n");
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
    for (int batch = first; first > 0 && last > 0 && batch <= last; ++batch) {
        const BatchHeader& header = batch_table[static_cast<std::size_t>(batch)].header;
        const std::int32_t count = header.record_count;
        const std::int32_t sorted = SORT_FLAG == 0 ? header.sorted_word_by_word
                                                   : header.sorted_letter_by_letter;
        cprintf("Merging batch \x02%d\x01: Number of entries \x02%ld\x01", batch,
                static_cast<long>(count - 1));
        if (count < 2 || (sorted < count - 2 && count > 2 && MERGE_UNSORTED == 0)) {
            if (count >= 2) {
                cprintf(" -- Not sorted so can't merge");
                run.reported = true;
            }
            cprintf("\n");
            continue;
        }
        cprintf("\n");
        const BatchOutcome outcome = merge_batch(run, batch, count);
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
    int column = 0;
    int row = 0;
    read_console_cursor(column, row);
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
