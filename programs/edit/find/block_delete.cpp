// Block delete; see the header.
#include "find/block_delete.h"

#include "listing/screen_entries.h"

#include "console/error_display.h"
#include "console/help_pages.h"
#include "console/key_reader.h"
#include "console/message_box.h"
#include "console/number_prompt.h"
#include "console/yes_no.h"
#include "indexdata/batch_file.h"
#include "indexdata/colours.h"
#include "indexdata/entry_store.h"
#include "indexdata/error_at_row.h"
#include "indexdata/list_file.h"
#include "indexdata/memory_pool.h"
#include "indexdata/program_options.h"

#include <optional>
#include <string>

namespace veldor {

namespace {

// The code tests only for 0 and 1; with any other value entries are deleted without being kept as
// queries.
constexpr int BLOCK_DELETE_OFF = 0;
constexpr int BLOCK_DELETE_KEEP_QUERIES = 1;
// An entry whose text has 3003 characters or more is still logged and deleted, but not kept as a
// query.
constexpr std::size_t QUERY_COPY_LIMIT = 3003;
constexpr std::string_view DELETED_LABEL = " DELETED:- ";

// Gives no value when the prompt ends with a nonzero status; block_delete then returns with
// nothing deleted.
std::optional<std::int64_t> ask_number(std::string_view question, int row, std::int64_t value,
                                       std::int64_t minimum, std::int64_t maximum)
{
    NumberPrompt prompt;
    number_prompt_create(prompt, question,
                         {.value = value, .minimum = minimum, .maximum = maximum,
                          .colours = {colour_question, colour_edit_text, colour_question,
                                      colour_error},
                          .column = 10, .row = row});
    int status = 0;
    const std::int64_t number = number_prompt_run(prompt, &status);
    number_prompt_destroy(prompt);
    if (status != 0)
        return std::nullopt;
    return number;
}

// Only the result 1 counts as yes, so any other way of leaving the question declines.
bool yes(std::string_view question)
{
    return ask_yes_no(0, question, colour_popup, colour_menu_selected, colour_menu_hot_letter,
                      HELP_PAGE_NOT_READY) == 1;
}

bool in_final_batch(std::int32_t entry)
{
    std::int32_t record = 0;
    return entry_to_batch_record(entry, record) == final_batch;
}

// Deletes `entry` (logged under `logged_as`), first keeping it as a query when asked.
void delete_one(std::int32_t entry, std::int32_t logged_as, std::int32_t& count, bool keep)
{
    // The text must be fetched before the entry is replaced, since both the log line and the query
    // are made from it. An error in logging or in adding the query is shown, and the deletion goes
    // on.
    std::string text = screen_entry_text(entry);
    if (const int logged = log_entry_line(std::to_string(logged_as), DELETED_LABEL, text);
        logged < 0)
        show_error(logged, ERROR_BOX);
    if (keep && text.size() < QUERY_COPY_LIMIT) {
        const std::string query = "? " + text;
        last_stored_position = 0;
        // The query is a new entry, so `count` can grow here while the block is being deleted.
        if (const int added = add_entry_to_batch(final_batch, query, count); added < 0)
            show_error(added, ERROR_BOTTOM_LINE);
    }
    std::string empty;
    last_stored_position = entry - 1;
    // Storing an empty text in place of the entry is what deletes it.
    replace_entry(entry, count, empty);
}

}  // namespace

std::int32_t block_delete(std::int32_t first_shown, std::int32_t count)
{
    if (BLOCK_DELETE == BLOCK_DELETE_OFF) {
        MessageBox box;
        message_box_create(box,
                           "<CTRL>D (Block delete) is disabled\nYou can enable it from "
                           "Options->General Options 2\n\nPress any key ==>",
                           colour_question, 5, 5);
        await_key();
        message_box_destroy(box);
        return count;
    }
    // `count` is one more than the last entry number, so below 2 there is no entry to delete.
    if (count < 2)
        return count;
    // The loop goes round again only when the user declines the question about queries, which
    // starts the range prompts afresh.
    for (;;) {
        const std::optional<std::int64_t> first =
            ask_number("Enter the first number to delete", 5, first_shown, 1, count - 1);
        if (!first)
            return count;
        // The number after the first is both offered and the lowest allowed: with a count of 13,
        // first 5 gives 6, and first 12 gives 12. A single entry can therefore be chosen only at
        // the very end.
        const std::int64_t lowest_last = *first < count - 1 ? *first + 1 : *first;
        const std::optional<std::int64_t> last = ask_number(
            "Enter the last number to delete ", 11, lowest_last, lowest_last, count - 1);
        if (!last)
            return count;
        const auto from = static_cast<std::int32_t>(*first);
        const auto to = static_cast<std::int32_t>(*last);
        bool keep = BLOCK_DELETE == BLOCK_DELETE_KEEP_QUERIES;
        // Queries are kept in the final batch, so entries already there are not copied to it
        // again. A range lying wholly in that batch goes on without a question; one that only ends
        // in it must be confirmed. Just the two ends are looked up.
        if (keep && in_final_batch(to)) {
            if (!in_final_batch(from) &&
                !yes("Selection contains queries so cannot move\ndeleted entries to query "
                     "file\nContinue?"))
                continue;
            keep = false;
        }
        // Both ends count, so 2 to 11 is 10 entries. A threshold of 10 lets that pass without a
        // question, and answering no here ends the command.
        const std::int32_t number = to - from + 1;
        if (number > BLOCK_DELETE_WARNING_THRESHOLD &&
            !yes("Are you sure you want to delete " + std::to_string(number) + " entries"))
            return count;
        for (std::int32_t i = 0; i < number; ++i) {
            // With INSTASORT the same number is deleted each time, which relies on the following
            // entry having moved up into it. Otherwise deleted entries keep their numbers and the
            // loop steps through the range.
            if (INSTASORT)
                delete_one(from, from, count, keep);
            else
                delete_one(from + i, from + i, count, keep);
        }
        return count;
    }
}

}  // namespace veldor
