#include "indexdata/index_save.h"

#include "console/key_reader.h"
#include "console/message_box.h"
#include "console/option_keys.h"
#include "console/program_exit.h"
#include "console/scoped_value.h"
#include "console/text_window.h"
#include "indexdata/batch_file.h"
#include "indexdata/colours.h"
#include "indexdata/index_definition.h"
#include "indexdata/memory_pool.h"
#include "indexdata/program_options.h"
#include "platform/console_device.h"
#include "sortmerge/record_window.h"

#include <algorithm>
#include <string>

namespace veldor {

namespace {

constexpr int SAVE_INTERRUPTED = 1;
constexpr int SAVE_FAILED = -1;
constexpr int last_letter_batch = 10;
// Keys typed during a save that are kept, and the most the key buffer takes.
constexpr std::size_t KEPT_KEYS_LIMIT = 3003;

TextWindow& open_save_box(TextWindow& box)
{
    window_open(box, 28, 8, 52, 16, colour_information_box, BORDER_SINGLE,
                "Press F1 to interrupt");
    // Writing the bottom text left the cursor on the border: what the box says goes inside.
    window_printf(box, "%h", 0);
    return box;
}

// Keys typed during a save, queued for reading after it when the key buffer has room.
struct KeptKeys {
    ~KeptKeys()
    {
        if (key_buffer.size() + keys.size() <= KEPT_KEYS_LIMIT)
            key_buffer += keys;
    }
    std::u16string keys;
};

// Reads a waiting key: F1 asks whether to interrupt, any other key is kept. True when the user
// answers Y.
bool interrupt_wanted(const TextWindow& box, KeptKeys& kept)
{
    if (!key_waiting())
        return false;
    const KeyCode key = get_key(0, 0);
    if (key != KEY_ABANDON) {
        if (kept.keys.size() < KEPT_KEYS_LIMIT)
            kept.keys.push_back(static_cast<char16_t>(key));
        return false;
    }
    window_printf(box, "\nInterrupt (Y or N)? ");
    return wait_option_key("YN\r\x11", 'N') == 'Y';
}

// Writes the batch's entries from the pool into a new batch file, its header row with the
// entry count first, puts it in place of the old one and opens it. `interrupted` is set when
// the user asks to stop; the batch is finished all the same.
int write_pool_batch(int batch, const TextWindow& box, KeptKeys& kept, bool& interrupted)
{
    BatchHeader& header = batch_table[static_cast<std::size_t>(batch)].header;
    header.next_entry_number = entry_count;
    plat::fs::Replacement replacement(batch_file_name(index_path, batch));
    if (!replacement.file())
        return SAVE_FAILED;
    RecordWriter writer;
    writer.file = &replacement.file();
    writer.mode = WriteMode::merge;
    const auto header_bytes = encode_batch_header(header);
    std::copy(header_bytes.begin(), header_bytes.end(), writer.window.bytes.begin());
    writer.window.position = RECSIZE;
    for (std::int32_t slot = batch_slot_base[static_cast<std::size_t>(batch)] + 1;
         slot <= batch_slot_base[static_cast<std::size_t>(batch) + 1]; ++slot) {
        if (!interrupted)
            interrupted = interrupt_wanted(box, kept);
        if (write_buffered_record(writer, pool_entry_text(slot).substr(0, RECSIZE)) !=
            RECORD_WRITTEN)
            return SAVE_FAILED;
    }
    if (!flush_record_writer(writer) || !replacement.commit())
        return SAVE_FAILED;
    // The handle still reads the file that was replaced.
    close_batch_file(batch);
    forget_cached_entry();
    return open_batch_file(index_path, batch) == 0 ? 0 : SAVE_FAILED;
}

int write_pool(const TextWindow& box)
{
    KeptKeys kept;
    bool interrupted = false;
    for (int batch = 1; batch <= last_letter_batch; ++batch) {
        window_printf(box, "\nBatch: %d ", batch);
        if (write_pool_batch(batch, box, kept, interrupted) != 0)
            return SAVE_FAILED;
        if (interrupted)
            return SAVE_INTERRUPTED;
    }
    write_all_batch_headers(entry_count);
    return 0;
}

// Closes and reopens batches 1 to 11, each shown in `box`; the batches that failed to reopen
// have said why. False when any failed.
bool reopen_batches(const TextWindow& box)
{
    bool all = true;
    for (int batch = 1; batch <= final_batch; ++batch) {
        window_printf(box, "\nBatch: %d ", batch);
        close_batch_file(batch);
        if (open_batch_file(index_path, batch) != 0)
            all = false;
    }
    forget_cached_entry();
    return all;
}

}  // namespace

int save_index(int reason)
{
    TextWindow box;
    const WindowGuard box_guard{open_save_box(box)};
    if (!pool_modified)
        return 0;
    const ScopedValue no_autosave{SAVE_INTERVAL, 0};
    set_cursor_shape(CURSOR_HIDDEN);
    if (reason == SAVE_REASON_AUTOSAVE && BEEP_ON) {
        plat::con::device().beep();
        plat::con::device().beep();
    }
    window_printf(box, "Saving Index\n%s", index_path);
    const int result = write_pool(box);
    if (result == 0) {
        if (!reopen_batches(box)) {
            MessageBox message;
            const MessageBoxGuard message_guard{message};
            message_box_create(message,
                               "There was an error saving the index\nYou are recommended to "
                               "make a backup file\nthe exit and re-open the index",
                               colour_error, 20, 10);
            message_box_wait(message);
        }
        index_modified = false;
        pool_modified = false;
        if (reason != SAVE_REASON_AUTOSAVE) {
            empty_pool_text();
            batch_slot_base = {};
        }
    }
    return result;
}

void flush_added_entries()
{
    TextWindow box;
    const WindowGuard box_guard{open_save_box(box)};
    if (!reopen_batches(box))
        program_exit(1);
    index_modified = false;
    pool_modified = false;
}

}  // namespace veldor
