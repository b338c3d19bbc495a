/*
 * Goes through the batches for headers flagged as sorted in another order, clears the flag, writes
 * each such header back, and tells the user once, however many there were.
 */
#include "indexdata/earlier_sort_order.h"

#include "console/message_box.h"
#include "indexdata/batch_file.h"
#include "indexdata/colours.h"

namespace veldor {

void forget_earlier_sort_order()
{
    bool forgotten = false;
    for (int batch = 1; batch <= final_batch; ++batch) {
        BatchHeader& header = batch_table[static_cast<std::size_t>(batch)].header;
        // A flagged batch without a file is passed over and keeps its flag.
        if (!header.sorted_in_another_order || !batch_table[static_cast<std::size_t>(batch)].file)
            continue;
        // Cleared in memory as well, so a second call does not find this batch again and shows no
        // box for it.
        header.sorted_in_another_order = false;
        write_batch_header(batch, header.next_entry_number);
        forgotten = true;
    }
    if (!forgotten)
        return;
    MessageBox box;
    message_box_create(box,
                       "This index was sorted by an earlier version of VELDOR, which\n"
                       "sorted some headings otherwise. Its entries count as unsorted\n"
                       "until they are sorted again: by the automatic sort as they\n"
                       "load, or by Combined sort and merge.\n\n"
                       "Press any key ==>",
                       colour_information_box, -1, -1);
    const MessageBoxGuard guard{box};
    message_box_wait(box);
}

}  // namespace veldor
