/*
 * Walks the final batch from a given record on, pairs each '*' record with the one after it and
 * hands the pair to the keyword list when the second begins '#'. The batch itself is only read, so
 * the records stay in it after the scan. What the list returns for each pair is summed for the
 * closing message box.
 */
#include "indexdata/final_batch_keywords.h"

#include "console/formatted_output.h"
#include "console/message_box.h"
#include "indexdata/batch_file.h"
#include "indexdata/colours.h"
#include "indexdata/word_lists.h"

#include <string>

namespace veldor {

namespace {

constexpr int report_row = 16;

}  // namespace

int scan_final_batch_keywords(std::int32_t first)
{
    const std::int32_t record_count = batch_table[final_batch].header.record_count;
    int added = 0;
    for (std::int32_t record = first; record < record_count; ++record) {
        const std::string text = read_batch_record(final_batch, record);
        if (!text.starts_with('*'))
            continue;
        // A keyword record at the very end has no text to go with it.
        if (record + 1 >= record_count)
            return 0;
        // The increment uses up the partner as well: '*' at record 3 takes record 4, and the loop
        // goes on at 5.
        const std::string replacement = read_batch_record(final_batch, ++record);
        if (replacement.starts_with('#'))
            added += keyword_list_add(keyword_table, std::string_view(text).substr(1),
                                      std::string_view(replacement).substr(1));
    }
    std::string report;
    format_to_buffer(report, ENTRY_BUFFER_SIZE,
                     "%d new keyword(s) scanned in from final batch\nTotal number of keywords is "
                     "now %d\n\nPress any key ==>",
                     added, keyword_list_count(keyword_table));
    MessageBox box;
    message_box_create(box, report, colour_information_box, -1, report_row);
    const MessageBoxGuard guard{box};
    message_box_wait(box);
    return 0;
}

}  // namespace veldor
