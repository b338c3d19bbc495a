/*
 * Counts the entries by their number of page references, lets the user choose what to do with
 * those above a maximum, and then carries it out. The first walk fills a RefCountTable, which the
 * options screen shows as a grid and the check for tagging room uses for its lengths. The second
 * walk groups the records afresh and lists, prints or tags each group over the maximum. Tagged
 * texts are gathered by record number and written at the end of their batch, so each batch file is
 * replaced at most once.
 */
#include "statistics/page_ref_report.h"

#include "statistics/batch_walk.h"
#include "statistics/page_ref_groups.h"
#include "state/util_state.h"

#include "console/error_display.h"
#include "console/formatted_output.h"
#include "console/key_codes.h"
#include "console/key_reader.h"
#include "console/message_printer.h"
#include "console/option_dialogs.h"
#include "console/option_keys.h"
#include "console/option_menu.h"
#include "console/report_lines.h"
#include "console/screen.h"
#include "console/yes_no.h"
#include "indexdata/batch_file.h"
#include "indexdata/colours.h"
#include "indexdata/index_definition.h"
#include "indexdata/list_file.h"
#include "indexdata/message_codes.h"
#include "platform/files.h"

#include <algorithm>
#include <map>
#include <memory>
#include <vector>

namespace veldor {

namespace {

// Batch 11 holds queries and keyword records, which are no entries of the index.
constexpr int LAST_COUNTED_BATCH = final_batch - 1;
constexpr int PROGRESS_ROW = 5;
constexpr int PROMPT_ROW = 7;
constexpr int LEGEND_ROW = 8;
constexpr int GRID_ROW = 11;
constexpr int GRID_ROWS = 13;
// Five columns of 16 characters fill a line of 80.
constexpr int SLOT_WIDTH = 16;
constexpr int MAXIMUM_LIMIT = 32000;
constexpr char FORM_FEED = 12;

struct Options {
    int maximum = 5;
    bool tag = false;
    bool print = false;
    bool file = false;
};

void show_pass(std::string_view pass)
{
    clear_screen();
    cprintf("%h%nSearching index \x02%s\x01 --  %s\nDescription: %s\n"
            "Checking numbers of page references\n",
            0, colour_information, index_path, pass, INDEX_DESCRIPTION);
}

// Serves as the start callback of both passes.
void show_batch(int batch, std::int32_t entries)
{
    cprintf("%h%nChecking batch %d: Number of entries %d\x06", PROGRESS_ROW << 8,
            colour_information, batch, entries);
}

// Walks batches 1 to 10, handing each group of records with one heading to `take`; `end` runs
// after each batch. False when the user stopped.
bool walk_groups(std::string_view pass, const std::function<void(const RefGroup&)>& take,
                 const std::function<void(int)>& end)
{
    // The heading is drawn before the walk, since the progress line is written below it on the
    // same screen.
    show_pass(pass);
    // The groups live across the whole walk, but each batch closes its last one, so no entry is
    // joined over a batch boundary.
    RefGroups groups;
    const BatchVisitor visitor{
        .start = show_batch,
        .record =
            [&](int, std::int32_t record, const std::string& text) {
                if (const std::optional<RefGroup> ended = groups.add(record, text))
                    take(*ended);
            },
        .end =
            [&](int batch) {
                // The open group must be handed over before end runs, as the second pass writes
                // the batch there and would otherwise miss the tag of its last entry.
                if (const std::optional<RefGroup> ended = groups.finish())
                    take(*ended);
                // The first pass gives no end callback, and calling an empty std::function throws.
                if (end)
                    end(batch);
            },
    };
    return walk_batches(1, LAST_COUNTED_BATCH, visitor);
}

// One cell of the grid: its label and the entries of rows `from` to `to`.
struct Slot {
    std::string label;
    std::int64_t entries = 0;
};

std::vector<Slot> grid_slots(const RefCountTable& table)
{
    std::vector<Slot> slots;
    const auto sum = [&](int from, int to) {
        std::int64_t entries = 0;
        for (int row = from; row <= to; ++row)
            add_saturating(entries, table.rows[static_cast<std::size_t>(row)].entries);
        return entries;
    };
    const auto add = [&](int from, int to, bool single) {
        // Slots are added in rising order, so the grid stops at the highest row in use. Row 0 is
        // shown even for an empty table.
        if (from > table.largest)
            return;
        std::string label;
        // A range is labelled with its upper bound: rows 26 to 30 become <30. Both forms fill six
        // characters, which keeps the counts aligned.
        format_to_buffer(label, 16, single ? "%-6d" : "<%-5d", single ? from : to);
        slots.push_back({label, sum(from, to)});
    };
    // Rows 0 to 25 get a slot each (26), then come 15 slots of five rows and 17 of fifty: 58 at
    // most, within the 65 places of 13 rows by 5 columns.
    for (int row = 0; row <= 25; ++row)
        add(row, row, true);
    for (int from = 26; from <= 96; from += 5)
        add(from, from + 4, false);
    for (int from = 101; from <= 901; from += 50)
        add(from, from + 49, false);
    return slots;
}

void draw_options(const Options& options, const RefCountTable& table)
{
    select_palette(two_column_menus_palette);
    clear_screen();
    centred_line(colour_menu_inverted, "PAGE REFERENCES PER ENTRY", 0);
    // option_line returns the line for the next option, so the options must be drawn in this order
    // to match the letters A to E in choose_options.
    int line = option_line(0, "Maximum number of page references ");
    cprintf("%d", options.maximum);
    line = option_line(line, "Tag excessive page references ");
    show_yes_no(options.tag);
    line = option_line(line, "Text to tag references ");
    cprintf("%s", page_ref_tag);
    line = option_line(line, "Print excessive page references ");
    show_yes_no(options.print);
    option_line(line, "Make a file of excessive page references ");
    show_yes_no(options.file);
    cprintf("%h%n(a) = number of page references\n"
            "(b) = number of entries with this number of page references\n",
            LEGEND_ROW << 8, colour_information);
    for (int column = 0; column < 5; ++column)
        cprintf("%h(a)   (b)", (GRID_ROW - 1) << 8 | column * SLOT_WIDTH);
    const std::vector<Slot> slots = grid_slots(table);
    for (std::size_t i = 0; i < slots.size(); ++i) {
        // The grid is filled down each column first: slot 30 stands on row 11 + 4 = 15, in the
        // column starting at 32.
        const int row = GRID_ROW + static_cast<int>(i) % GRID_ROWS;
        const int column = static_cast<int>(i) / GRID_ROWS * SLOT_WIDTH;
        cprintf("%h%s%w", row << 8 | column, slots[i].label, slots[i].entries);
    }
    cprintf("%h%nSet options as needed.  Press <ENTER> when done ==> ", PROMPT_ROW << 8,
            colour_question);
}

// Any answer other than 1 counts as no, so an option already on is switched off by it.
bool yes(std::string_view question)
{
    return ask_yes_no(0, question, colour_question, colour_menu_selected, colour_menu_hot_letter,
                      HELP_PAGE_NOT_READY) == 1;
}

// False when the user leaves with F1.
bool choose_options(Options& options, const RefCountTable& table)
{
    for (;;) {
        // The screen is drawn afresh after each key, since the dialogs cover parts of it and the
        // values may have changed.
        draw_options(options, table);
        const KeyCode key = option_menu_keys("ABCDE\x11\r", KEY_ENTER, HELP_PAGE_NOT_READY);
        switch (key) {
        case KEY_ENTER:
            return true;
        case KEY_ABANDON:
            return false;
        case 'A':
            options.maximum =
                number_box("Maximum number of page references required on one entry",
                           options.maximum, 1, MAXIMUM_LIMIT, -1, -1);
            break;
        case 'B':
            options.tag = yes("Do you want to flag entries with more than\n"
                              "the maximum number of page references?");
            break;
        case 'C':
            // The tag text is not part of Options but shared state, so an edit stays in force
            // after the report, even when the user then leaves with F1.
            edit_field("text with which to tag entries with excessive page references",
                       page_ref_tag, PAGE_REF_TAG_MAX);
            break;
        case 'D':
            options.print = yes("Do you want the entries with more than the maximum number\n"
                                "of page references listed on the printer?");
            break;
        case 'E':
            options.file = yes("Do you want the entries with more than the maximum number\n"
                               "of page references listed in a file?");
            break;
        default:
            break;
        }
    }
}

// The prompt follows the text on the same row, which is why the messages passed in end with two
// spaces.
void wait_on_last_row(std::string_view text)
{
    cprintf("%h%n%s\x06", (screen_rows - 1) << 8, colour_error, text);
    cprintf("Press any key ==> ");
    await_key();
}

// The length the longest entry to be tagged would have, against the record length.
bool room_for_tag(const Options& options, const RefCountTable& table)
{
    std::size_t longest = 0;
    // Only groups above the maximum are tagged, so with a maximum of 5 the search starts at row 6.
    // The lengths in the rows are those of each group's last record, the one that gets the tag.
    for (int row = RefCountTable::row_of(options.maximum) + 1; row <= MOST_COUNTED_REFS; ++row)
        longest = std::max(longest, table.rows[static_cast<std::size_t>(row)].longest);
    const std::size_t needed = longest + page_ref_tag.size();
    // The tagged text may fill the record exactly.
    if (needed <= RECSIZE)
        return true;
    clear_screen();
    cprintf("%h%nMaximum length needs to be \x02%w\x01 to permit tagging\n"
            "Current maximum length is \x02%d\x01\n\n",
            2 << 8, colour_information, needed, RECSIZE);
    cprintf("%nPress any key ==> ", colour_question);
    await_key();
    return false;
}

// The batch with its tagged records written to a new file renamed over the old one, so that
// a stop half way leaves the batch whole, old or new.
bool write_tagged_batch(int batch, const std::map<std::int32_t, std::string>& tagged)
{
    const std::string name = batch_file_name(index_path, batch);
    std::string bytes;
    {
        plat::fs::File file = plat::fs::open(name, {});
        // A file that cannot be opened gets size -1 and so fails the same test as a size that
        // cannot be read.
        const std::int64_t size = file ? file.size() : -1;
        if (size < 0)
            return false;
        bytes.resize(static_cast<std::size_t>(size));
        if (file.read(bytes.data(), bytes.size()) != static_cast<long>(bytes.size()))
            return false;
    }
    for (const auto& [record, text] : tagged) {
        // Records have a fixed size, so record 3 starts at 3 x RECSIZE. One that would reach past
        // the end of the file fails the whole batch before anything is written.
        const std::size_t at = static_cast<std::size_t>(record) * RECSIZE;
        if (at + RECSIZE > bytes.size())
            return false;
        // As many bytes are taken out as are put in, both capped at RECSIZE, so the records after
        // it keep their places; bytes of the record beyond the text stay as they were.
        bytes.replace(at, std::min<std::size_t>(text.size(), RECSIZE), text, 0, RECSIZE);
    }
    plat::fs::Replacement replacement(name);
    // The tests run from left to right, so commit is reached only after every byte was written.
    return replacement.file().is_open() &&
           replacement.file().write(bytes.data(), bytes.size()) ==
               static_cast<long>(bytes.size()) &&
           replacement.commit();
}

// The second pass and its end. The list file is open when the file option is on.
void act_on_excess(const Options& options, plat::fs::Stream& list)
{
    const std::string list_name = excess_list_name();
    std::int64_t listed = 0;
    bool stopped = false;
    std::map<std::int32_t, std::string> tagged;
    const auto take = [&](const RefGroup& group) {
        // An entry with exactly the maximum is left alone. After a failure the walk goes on, but
        // the groups that follow are ignored.
        if (stopped || group.counts.pages <= options.maximum)
            return;
        if (options.file) {
            if (!list.write(group.last_text) || !list.write("\n")) {
                std::string message;
                format_to_buffer(message, 400, "Can't write file: %s: disk full?  ", list_name);
                wait_on_last_row(message);
                stopped = true;
                return;
            }
            ++listed;
        }
        if (options.print && list_file_line(group.last_text, 1) != 0) {
            show_error(MSG_PRINTER_NOT_READY, ERROR_BOX);
            stopped = true;
            return;
        }
        // Tagging comes last, so an entry whose listing or printing failed is not tagged.
        if (options.tag)
            tagged[group.last_record] = group.last_text + page_ref_tag;
    };
    const auto end = [&](int batch) {
        // After a failure the tags gathered for this batch are dropped, while batches written
        // earlier keep theirs.
        if (!stopped && !tagged.empty() && !write_tagged_batch(batch, tagged)) {
            std::string message;
            format_to_buffer(message, 400, "Can't write %s  ", batch_file_name(index_path, batch));
            wait_on_last_row(message);
            stopped = true;
        }
        // Record numbers belong to one batch, so tags left in the map would be written to the
        // wrong records of the next.
        tagged.clear();
    };
    // When the user stops the walk, the closing message and the form feed are both skipped.
    if (!walk_groups("Second pass", take, end))
        return;
    if (options.file) {
        // Buffered text may reach the disk only on closing, so a full disk can show up here
        // although each write succeeded. The list is closed after a failure too, but then no count
        // is shown.
        if (!list.close()) {
            std::string message;
            format_to_buffer(message, 400, "Can't close file: %s: disk full?  ", list_name);
            wait_on_last_row(message);
        } else if (!stopped) {
            clear_screen();
            cprintf("%h%n%w entries with more than %d pages references have been written to:\n"
                    "%s\n\n",
                    2 << 8, colour_information, listed, options.maximum, list_name);
            cprintf("%nPress any key ==> ", colour_question);
            await_key();
        }
    }
    // The printer is created and owned outside this report and may be absent; the form feed ends
    // the last page.
    if (options.print && message_printer)
        ntprinter_print_char(*message_printer, FORM_FEED);
}

}  // namespace

std::string excess_list_name() { return index_path + ".EXC"; }

void check_page_references()
{
    RefCountTable table;
    // The table must be complete before the options are shown, so a stopped first pass ends the
    // report.
    if (!walk_groups("First pass", [&](const RefGroup& group) { table.add(group); }, {}))
        return;
    Options options;
    if (!choose_options(options, table))
        return;
    plat::fs::Stream list;
    if (options.file) {
        // Opening with "w" empties a list left by an earlier run. It happens before the second
        // pass, so a file that cannot be opened ends the report with the index unchanged.
        list = plat::fs::fopen(excess_list_name(), "w");
        if (!list) {
            clear_screen();
            cprintf("%h%nCan't open file: %s\n", 2 << 8, colour_error, excess_list_name());
            cprintf("%nPress any key ==> ", colour_question);
            await_key();
            return;
        }
    }
    // Checked before the second pass, so that no batch has been rewritten when the tag turns out
    // not to fit.
    if (options.tag && !room_for_tag(options, table))
        return;
    act_on_excess(options, list);
}

}  // namespace veldor
