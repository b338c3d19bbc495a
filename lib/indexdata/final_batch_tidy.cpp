/*
 * Tidies the final batch in two stages: a walk that only decides which records stay, then a
 * rewrite that carries the decision out. The plan's record numbers are those of the old batch, so
 * the followed entries, the sorted prefixes and the copying all work from the old numbering. The
 * file is closed and opened again only after the copy is finished, and the headers of all batches
 * are written last, with the lowered entry count.
 */
#include "indexdata/final_batch_tidy.h"

#include "console/formatted_output.h"
#include "console/message_box.h"
#include "console/yes_no.h"
#include "indexdata/batch_file.h"
#include "indexdata/colours.h"
#include "indexdata/entry_batches.h"
#include "indexdata/followed_entries.h"
#include "indexdata/index_definition.h"
#include "sortmerge/batch_sort.h"

#include <algorithm>
#include <string>
#include <vector>

namespace veldor {

namespace {

// The test for an empty text comes first because front() on an empty string is undefined.
bool is_keyword_record(std::string_view text)
{
    return !text.empty() && (text.front() == '*' || text.front() == '#');
}

// What the walk over the batch decided.
struct TidyPlan {
    std::vector<std::int32_t> kept;  // record numbers, in order
    std::int32_t queries = 0;
    std::int32_t keywords = 0;
};

TidyPlan plan_tidy(std::int32_t records, bool ask)
{
    TidyPlan plan;
    // -1 not asked yet; then 1 remove every keyword record, 0 keep them.
    int remove_keywords = ask ? -1 : 0;
    // Record 0 is the header row, so the texts begin at 1.
    for (std::int32_t record = 1; record < records; ++record) {
        const std::string text = read_batch_record(final_batch, record);
        if (text == QUERY_DELETED_MARKER || text == QUERY_MOVED_MARKER) {
            ++plan.queries;
            continue;
        }
        if (is_keyword_record(text)) {
            if (remove_keywords == -1) {
                const int answer = ask_yes_no_nohelp(
                    0,
                    "Do you want to remove the keywords?\nIf you have scanned them (option R) it "
                    "is safe to remove them",
                    colour_question, colour_menu_selected, colour_menu_hot_letter);
                // Abandoning the question keeps this record and asks again at the next.
                if (answer == -1) {
                    plan.kept.push_back(record);
                    continue;
                }
                remove_keywords = answer;
            }
            if (remove_keywords == 1) {
                ++plan.keywords;
                continue;
            }
        }
        plan.kept.push_back(record);
    }
    return plan;
}

// A sorted-prefix word after the removal: the records kept of those it covered stay in order.
std::int32_t kept_prefix(const TidyPlan& plan, std::int32_t prefix)
{
    // A prefix of n covers records 1 to n + 1, and -1 covers none. With prefix 4 and records 1, 3,
    // 4 and 6 kept, three of the covered records remain and the result is 2. With -1 nothing is
    // counted and the result is -1 again.
    std::int32_t kept = 0;
    for (const std::int32_t record : plan.kept)
        kept += record <= prefix + 1 ? 1 : 0;
    return std::min(prefix, kept - 1);
}

// The entries of the records the plan drops leave the index, the highest first so that each
// number is still the record's own when it goes.
void follow_removed_records(const TidyPlan& plan, std::int32_t records)
{
    const std::int32_t first = batch_first_entry(final_batch);
    // The kept numbers ascend, so reading them backwards keeps step with the descending loop, and
    // one pass finds every gap.
    auto kept = plan.kept.rbegin();
    for (std::int32_t record = records - 1; record >= 1; --record) {
        if (kept != plan.kept.rend() && *kept == record)
            ++kept;
        else
            follow_removal(first + record - 1);
    }
}

}  // namespace

void tidy_final_batch(std::int32_t& count, bool ask)
{
    BatchRow& row = batch_table[final_batch];
    const TidyPlan plan = plan_tidy(row.header.record_count, ask);
    // The record count includes the header row: 7 rows with 4 records kept means 2 removed.
    const auto removed = row.header.record_count - 1 - static_cast<std::int32_t>(plan.kept.size());
    if (removed > 0) {
        follow_removed_records(plan, row.header.record_count);
        count -= removed;
        row.header.record_count -= removed;
        row.header.next_entry_number = count;
        row.header.sorted_word_by_word = kept_prefix(plan, row.header.sorted_word_by_word);
        row.header.sorted_letter_by_letter = kept_prefix(plan, row.header.sorted_letter_by_letter);
        BatchRewrite rewrite(batch_file_name(index_path, final_batch));
        begin_batch_rewrite(rewrite, final_batch);
        // The old file is still the open one here, so the old record numbers still find their
        // texts.
        for (const std::int32_t record : plan.kept)
            write_buffered_record(rewrite.writer, read_batch_record(final_batch, record));
        finish_batch_rewrite(rewrite);
        close_batch_file(final_batch);
        open_batch_file(index_path, final_batch);
        // Entries behind a dropped record have new numbers now, so a text remembered under an old
        // number must not be used.
        forget_cached_entry();
        write_all_batch_headers(count);
    }
    if (ask) {
        std::string report;
        // A keyword takes two records, hence the halving; 3 removed records are reported as 1.
        format_to_buffer(report, 160,
                         "%d deleted queries removed\n%d deleted keywords removed\nFinished "
                         "tidying batch\n\nPress any key ==>",
                         plan.queries, plan.keywords / 2);
        MessageBox box;
        message_box_create(box, report, colour_information, -1, -1);
        message_box_wait(box);
        message_box_destroy(box);
    }
}

}  // namespace veldor
