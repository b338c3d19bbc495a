/*
 * Rewrites every batch of the index for a new record length. change_record_length asks its
 * questions first; convert_batch then copies each batch into a staged file, stage_settings adds
 * the definition and the hand-over file, and one commit puts them in place of the old ones. Up to
 * the commit the old files are only read, so stopping leaves the index as it was. RECSIZE must
 * stay at the old length until the last batch is copied, and callers close their batches first,
 * since each is opened here with sharing denied.
 */
#include "recordlength/change_record_length.h"

#include "recordlength/overlength_editing.h"

#include "state/definition_record_length.h"
#include "state/util_batches.h"
#include "state/util_state.h"

#include "console/formatted_output.h"
#include "console/key_codes.h"
#include "console/key_reader.h"
#include "console/option_dialogs.h"
#include "console/option_keys.h"
#include "console/program_exit.h"
#include "console/screen.h"
#include "indexdata/batch_file.h"
#include "indexdata/colours.h"
#include "indexdata/handover_file.h"
#include "indexdata/index_change.h"
#include "indexdata/index_definition.h"
#include "indexdata/launcher_codes.h"
#include "indexdata/subprogram_routines.h"
#include "indexdata/utility_routines.h"
#include "platform/console_device.h"

#include <algorithm>
#include <cstring>
#include <optional>

namespace veldor {

namespace {

// Room the Part's estimate keeps for each batch beyond its records.
constexpr std::int64_t BATCH_SPACE_MARGIN = 1024;
// Screen positions are packed into one number, the row above the low eight bits: row 5, column 64
// is 5 * 256 + 64 = 1344.
constexpr int PROGRESS_ROW = 5;
constexpr int PROGRESS_COLUMN = 64;
constexpr int PROGRESS_STEP = 10;
constexpr int END_ROW = 14;
constexpr int LIST_COUNT_ROW = 12;
constexpr int FAILURE_ROW = 7;

// `none` has two uses: the user's wish to quit when reducing, and the plain state of a
// lengthening, where no entry can be too long.
enum class OverlengthAction { none, edit, list };

struct Lengths {
    int old_length = 0;
    int new_length = 0;
    bool reducing() const { return new_length < old_length; }
};

// The change under way: the staged files and the overlength list.
struct Conversion {
    Lengths lengths;
    OverlengthAction action = OverlengthAction::none;
    // Belongs to change_record_length, which declares it before the conversion, so it outlives
    // this reference.
    IndexChange& change;
    // The name the user is shown; the lines themselves go to a staged file until the commit.
    std::string list_name;
    std::string list_staged;
    plat::fs::Stream list;
    std::int32_t listed = 0;
    // Turns to moved with the first entry listed or edited. A caller holding record counts from
    // before the change can then no longer use them to find its place in a batch.
    RecordPlaces places = RecordPlaces::kept;
};

// Never returns, so the code after a call can rely on the step having succeeded. `format` takes
// `name` as its one argument.
[[noreturn]] void fail(std::string_view format, std::string_view name)
{
    cprintf("%h%n", FAILURE_ROW << 8, colour_error);
    cprintf(format, name);
    cprintf("\n");
    program_exit(1);
}

void wait_any_key_on_last_row(std::string_view text)
{
    cprintf("%h%n%s\x06", (screen_rows - 1) << 8, colour_question, text);
    cprintf("Press any key ==> ");
    await_key();
}

bool confirm_warning()
{
    clear_screen();
    cprintf("%h%nW A R N I N G ! !\n\n"
            "Changing the maximum length of entries rewrites every batch of the index. Should\n"
            "this be interrupted, for example by a power failure, the index could be lost.\n"
            "You are strongly advised to make a backup (.VBK) file first.\n\n"
            "Continue with changes (Y or N)? ",
            1 << 8, colour_information);
    return wait_option_key("YN\x11\r", 'N') == 'Y';
}

// All the new files exist beside the old ones until the change is made, so the space must
// hold every new batch at once, with the definition and the hand-over file.
bool enough_space(const Lengths& lengths)
{
    std::int64_t needed = file_size(index_path + ".vd9") + file_size(index_path + ".tmp");
    // Dividing first gives whole records, the header's included. A file of 20,000 bytes at length
    // 200 holds 100 records; at length 250 it needs 25,000 bytes, plus the margin of 1,024.
    for (int batch = 1; batch <= final_batch; ++batch)
        needed += file_size(batch_file_name(index_path, batch)) / lengths.old_length *
                      lengths.new_length +
                  BATCH_SPACE_MARGIN;
    if (index_drive_free_bytes(util_drive_number(index_drive)) >= needed)
        return true;
    // Two rows: with its key prompt the message would run past the last row's end.
    cprintf("%h%n", (screen_rows - 2) << 8, colour_error);
    cprintf("Not enough disk space to convert maximum length from %d to %d ", lengths.old_length,
            lengths.new_length);
    cprintf("%hPress any key ==> ", (screen_rows - 1) << 8);
    await_key();
    return false;
}

// Reduction only: what to do with the entries too long for the new length; none for F1.
OverlengthAction choose_overlength_action(const std::string& list_name)
{
    cprintf("Some entries may be too long for the new length (L of the Index Statistics menu\n"
            "lists them). They can be stored in a backup file to be dealt with later, or shown\n"
            "one by one for you to edit, with the chance to split a long entry into several.\n\n"
            "Select the action to take if an entry is too long for the new record length:\n"
            "   E - Edit each one\n"
            "   L - List them in the file %s\n"
            "   F1 - quits\n\n==> ",
            list_name);
    // An answer other than E or L comes out as none, which the caller takes as giving up the
    // change.
    switch (wait_option_key("EL\x11\r", 'L')) {
    case 'E':
        return OverlengthAction::edit;
    case 'L':
        return OverlengthAction::list;
    default:
        return OverlengthAction::none;
    }
}

void show_conversion(const Lengths& lengths)
{
    clear_screen();
    cprintf("%h%nConverting index \x02%s\x01\nDescription: %s\nfrom a maximum length of "
            "\x02%d\x01 to \x02%d\x01\n",
            1 << 8, colour_information, index_path, INDEX_DESCRIPTION, lengths.old_length,
            lengths.new_length);
}

// F1 between records asks whether to stop; stopping drops every staged file.
void list_overlength(Conversion& conversion, std::string_view text)
{
    // The list is staged with the first entry that needs it, so a change that meets no long entry
    // leaves no empty file behind. As part of the same change, it appears or is dropped together
    // with the batches.
    if (!conversion.list) {
        const std::optional<std::string> staged = conversion.change.stage(conversion.list_name);
        if (!staged)
            fail("Can't open %s", conversion.list_name);
        conversion.list_staged = *staged;
        conversion.list = plat::fs::fopen(*staged, "w");
        if (!conversion.list)
            fail("Can't open %s", conversion.list_name);
    }
    if (!conversion.list.write(text) || !conversion.list.write("\n")) {
        end_on_failure("Can't write " + conversion.list_name + "\nDisk full?", colour_error);
    }
    ++conversion.listed;
}

// Copies `batch` into its staged file with the new length. False when the user stopped.
bool convert_batch(Conversion& conversion, int batch)
{
    const std::string name = batch_file_name(index_path, batch);
    plat::fs::OpenFlags flags;
    flags.share = plat::fs::Share::deny_all;
    plat::fs::File old_file = plat::fs::open(name, flags);
    if (!old_file)
        fail("Can't find %s", name);
    std::array<char, BATCH_HEADER_SIZE> header_bytes{};
    if (old_file.read(header_bytes.data(), header_bytes.size()) !=
        static_cast<long>(header_bytes.size()))
        fail("Can't read file first record of file %s", name);
    BatchHeader header = decode_batch_header(header_bytes);
    // A header counting records the file does not hold: the batch cannot be read, and the
    // program ends before any file of the index is replaced.
    // (The record length in force is still the old one.)
    const std::int32_t count = header.record_count;
    if (!batch_header_fits(header, old_file.size()))
        fail("Can't read %s", name);
    // The count in the header includes the header's own record, number 0. A count of 101 therefore
    // means entries 1 to 100, and 100 is shown.
    cprintf("%h%nChanging batch %d: Number of entries %d   Number changed: \x06", PROGRESS_ROW << 8,
            colour_information, batch, count - 1);

    const std::optional<std::string> staged = conversion.change.stage(name);
    if (!staged)
        fail("Can't open %s", name);
    plat::fs::OpenFlags write_flags;
    write_flags.access = plat::fs::Access::write;
    write_flags.share = plat::fs::Share::deny_all;
    plat::fs::File new_file = plat::fs::open(*staged, write_flags);
    // The first write of this empty record holds the header's place. The header can be written
    // only at the end, once listing and editing have settled its counts.
    std::string record(static_cast<std::size_t>(conversion.lengths.new_length), '\0');
    if (!new_file || new_file.write(record.data(), record.size()) != static_cast<long>(record.size()))
        fail("Can't write first record of file %s", name);

    const auto write_record = [&](std::string_view text) {
        // The buffer is used again for each entry, so it is cleared first: after "abcdef", a
        // shorter "xyz" would otherwise be stored as "xyzdef". The text must not be longer than
        // the new length, as the copy makes no check.
        std::fill(record.begin(), record.end(), '\0');
        std::copy(text.begin(), text.end(), record.begin());
        if (new_file.write(record.data(), record.size()) != static_cast<long>(record.size()))
            fail("Can't write %s", name);
    };
    // Entries in the new file so far. Once a long entry has been edited, this differs from `r`,
    // the place in the old file.
    std::int32_t written = 0;
    std::string text;
    for (std::int32_t r = 1; r < count; ++r) {
        // Asked before each record is read, so a stop never leaves an entry half handled; the
        // caller then drops the staged files.
        if (interrupt_confirmed(screen_rows - 2,
                                "Interrupt and restore original length (Y or N)? "))
            return false;
        read_record_at(old_file, name, r, text);
        // An entry exactly as long as the new record still fits, with no padding after it.
        if (text.size() <= record.size()) {
            write_record(text);
            ++written;
        } else if (conversion.action == OverlengthAction::list) {
            conversion.places = RecordPlaces::moved;
            list_overlength(conversion, text);
            // Taking an entry out keeps the order of the others, so the sorted counts each give up
            // just one, and stop at 0. A header of 101 records with 100 sorted becomes 101 - 1 =
            // 100 with 99 sorted.
            --header.record_count;
            header.sorted_word_by_word = std::max(0, header.sorted_word_by_word - 1);
            header.sorted_letter_by_letter = std::max(0, header.sorted_letter_by_letter - 1);
        } else {
            // The copies take the entry's place; the records after them may be out of order.
            conversion.places = RecordPlaces::moved;
            // The entries written before this one keep their order, so the sorted part ends there
            // at the latest: with 100 sorted and 40 written it becomes 40. A later edit can lower
            // the figure no further, because `written` only grows.
            header.sorted_word_by_word = std::min(header.sorted_word_by_word, written);
            header.sorted_letter_by_letter = std::min(header.sorted_letter_by_letter, written);
            // Each copy adds one to the count, and the entry it replaces is taken off after the
            // editing. A count of 101 with one entry split into three ends at 101 + 3 - 1 = 103;
            // if no copy is written, it ends at 100.
            const auto write_copy = [&](std::string_view copy) {
                write_record(copy);
                ++written;
                ++header.record_count;
            };
            if (edit_overlength_entry(text, batch, r, conversion.lengths.new_length, write_copy) ==
                OverlengthOutcome::abandon)
                return false;
            --header.record_count;
        }
        if (r % PROGRESS_STEP == 0)
            cprintf("%h%d", PROGRESS_ROW << 8 | PROGRESS_COLUMN, r);
    }
    // The counts are final now. The header goes over the start of record 0, and the rest of that
    // record keeps its zero bytes.
    header_bytes = encode_batch_header(header);
    // Closing belongs to the test, since a failed write may come to light only then, and the
    // commit must not put an incomplete batch in place.
    if (new_file.seek(0, plat::fs::Origin::begin) != 0 ||
        new_file.write(header_bytes.data(), header_bytes.size()) !=
            static_cast<long>(header_bytes.size()) ||
        !new_file.close()) {
        end_on_failure("Can't complete record length change", colour_error);
    }
    return true;
}

// The definition and the hand-over file with the new length, staged with the batches.
void stage_settings(Conversion& conversion)
{
    const std::string definition = index_path + ".vd9";
    const std::optional<std::string> staged_definition = conversion.change.stage(definition);
    const std::optional<std::string> staged_handover =
        conversion.change.stage(handover_file_name(index_path));
    if (!staged_definition || !staged_handover)
        fail("Can't open %s", definition);
    // Set only now: the batches had to be read at the old length, while the two writers below are
    // passed no length and go by the settings in force.
    RECSIZE = static_cast<std::uint16_t>(conversion.lengths.new_length);
    write_index_definition(*staged_definition);
    if (write_handover_file_named(*staged_handover, static_cast<std::int16_t>(EXIT_UTILITIES)) != 0)
        program_exit(1);
    handover_status_written = true;
}

void finish_list(Conversion& conversion)
{
    // Closed before the commit, so that the lines still buffered are in the staged file when it
    // takes its final name. When no entry was listed there is nothing to close.
    if (conversion.list && !conversion.list.close()) {
        end_on_failure("Can't close " + conversion.list_name + "\nDisk full?", colour_error);
    }
}

void end_screen(std::string_view text)
{
    cprintf("%h%n%s", END_ROW << 8, colour_question, text);
    cprintf("Press any key ==> ");
    await_key();
    set_cursor_shape(CURSOR_BLOCK);
}

}  // namespace

// For index "book" this is "book!!.VBK". If that exists, a list from an earlier change perhaps
// still waiting to be dealt with, another name is made rather than writing over it. An empty
// result means no name was found.
std::string overlength_list_name(std::string_view index_path)
{
    const std::string plain = std::string(index_path) + "!!.VBK";
    if (!plat::fs::exists(plain))
        return plain;
    return make_unique_file_name(std::string(index_path) + "!!", "VBK", '_').value_or("");
}

// Returns kept on each path that leaves the index unchanged, and also after a change in which
// every entry was copied to its old number.
RecordPlaces change_record_length()
{
    if (!confirm_warning())
        return RecordPlaces::kept;
    RECSIZE = definition_record_length();
    Lengths lengths{RECSIZE, RECSIZE};
    clear_screen();
    lengths.new_length = static_cast<int>(ask_number_box("maximum length of entries", RECSIZE,
                                                         SHORTEST_NEW_RECSIZE,
                                                         LONGEST_NEW_RECSIZE, -1, -1,
                                                         colour_popup));
    if (lengths.new_length == lengths.old_length) {
        plat::con::device().beep();
        wait_any_key_on_last_row("New length is the same as the old length.  ");
        return RecordPlaces::kept;
    }
    // Checked before anything is staged, as running out of space midway would end the whole
    // program and not just the change.
    if (!enough_space(lengths))
        return RecordPlaces::kept;
    clear_screen();
    cprintf("%h%nThere is enough disk space for the change.\n\nF1 interrupts it at any time; the "
            "index then keeps its previous length.\n\n",
            1 << 8, colour_information);
    const std::string list_name = lengths.reducing() ? overlength_list_name(index_path) : "";
    OverlengthAction action = OverlengthAction::none;
    if (lengths.reducing()) {
        // Without a name for the list the question is not put at all, and the change ends here as
        // if the user had quit.
        action = list_name.empty() ? OverlengthAction::none : choose_overlength_action(list_name);
        if (action == OverlengthAction::none)
            return RecordPlaces::kept;
    }
    show_conversion(lengths);
    if (action == OverlengthAction::edit)
        show_overlength_editing_help(false);

    IndexChange change(index_path);
    // `places` is not given a value here and so starts as kept, its default.
    Conversion conversion{lengths, action, change, list_name, {}, {}, 0};
    // Batches without entries are converted too, since one record length holds for the whole
    // index.
    for (int batch = 1; batch <= final_batch; ++batch) {
        if (!convert_batch(conversion, batch)) {
            // Lets go of the list's stream first, so that its staged file is no longer open when
            // the change is abandoned.
            conversion.list = {};
            change.abandon();
            RECSIZE = static_cast<std::uint16_t>(lengths.old_length);
            end_screen("The index keeps its maximum length of entries.  ");
            // Kept even if entries had already been listed or edited: that happened in the staged
            // copies, which are gone.
            return RecordPlaces::kept;
        }
    }
    finish_list(conversion);
    // The definition goes into the same commit as the batches, because batches of one length under
    // a definition naming another could not be read.
    stage_settings(conversion);
    if (!change.commit()) {
        end_on_failure("Can't complete record length change", colour_error);
    }
    if (conversion.listed > 0)
        cprintf("%h%n%d overlength entries written to file %s", LIST_COUNT_ROW << 8,
                colour_information, conversion.listed, list_name);
    end_screen("Changes complete.  ");
    return conversion.places;
}

}  // namespace veldor
