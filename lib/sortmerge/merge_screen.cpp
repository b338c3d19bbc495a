/*
 * Sends what happens while a batch is merged either straight to the console and the
 * cross-reference batch, or into an in-memory log. The log is a list of 32-bit steps, with texts
 * and reference kinds held in a second list that steps point into by index. play() walks the steps
 * in order and makes the matching calls on another screen, so a recorded merge reaches the user
 * through the same interface as a live one. A user's wish to abandon comes back through
 * group_end().
 */
#include "sortmerge/merge_screen.h"

#include "console/error_display.h"
#include "console/formatted_output.h"
#include "console/key_codes.h"
#include "console/key_reader.h"
#include "console/program_hooks.h"
#include "console/screen.h"
#include "indexdata/batch_file.h"
#include "indexdata/entry_batches.h"
#include "sortmerge/merge_driver.h"
#include "sortmerge/job_layout.h"
#include "sortmerge/merge_settings.h"

#include <climits>
#include <cstdint>

namespace veldor {

void LiveMergeScreen::record_written()
{
    ++written_;
    if (written_ % 10 == 0) {
        job_line_room(1);
        cprintf(" %ld entries written\r", static_cast<long>(written_));
    }
    show_cursor();
}

void LiveMergeScreen::unmatched_marker(std::string_view record, char c)
{
    report_unmatched_marker(record, c);
}

void LiveMergeScreen::report(std::string_view text1, std::string_view text2,
                             std::string_view message)
{
    report_merge_message(index_path_, text1, text2, message);
}

bool LiveMergeScreen::group_end()
{
    // A waiting F1 or Ctrl-Q asks whether to abandon.
    if (!key_waiting())
        return false;
    // A key is read only once one is waiting, so the merge never stops here for input. Any other
    // key is used up and the merge goes on.
    return get_key(0, 0) == KEY_ABANDON && check_abandon_merge();
}

void LiveMergeScreen::wait_for_key()
{
    set_cursor_info(99, true);
    wait_under_job_lines();
    set_cursor_info(100, true);
}

void LiveMergeScreen::error(int code)
{
    // Named so that it lives until the function returns, and so spans the whole of show_error.
    const JobLinesWhileWaiting kept;
    show_error(code, ERROR_BOX);
}

void LiveMergeScreen::cross_references(std::string_view heading, std::span<const PageRef> list,
                                       int n)
{
    if (record_cross_references == nullptr || CROSS_REFERENCE == 0)
        return;
    BatchHeader& xref = batch_table[cross_reference_batch].header;
    // The current count goes in and the returned one is stored, so the next heading carries on
    // from it.
    xref.record_count = record_cross_references(heading, list, n, xref.record_count);
}

void RecordedMergeScreen::add(Step step, Detail detail)
{
    // The index is taken before the detail is appended: with two details held, the step gets 2 and
    // the detail becomes details_[2].
    add(step, static_cast<std::uint32_t>(details_.size()));
    details_.push_back(std::move(detail));
}

void RecordedMergeScreen::record_written()
{
    // Records written in a row make one step, up to what the step's word holds.
    constexpr std::uint32_t most = UINT32_MAX >> KIND_BITS;
    // The low three bits hold the kind and the rest the count. Step::written is 0, so three
    // records in a row make the word 8, 16, then 24. At 536870911 records a new step begins, as
    // one more would overflow the word.
    if (!steps_.empty() && (steps_.back() & ((1u << KIND_BITS) - 1)) ==
            static_cast<std::uint32_t>(Step::written) &&
        steps_.back() >> KIND_BITS < most)
        steps_.back() += 1u << KIND_BITS;
    else
        add(Step::written, 1);
}

void RecordedMergeScreen::unmatched_marker(std::string_view record, char c)
{
    // The text is copied because the view may be gone by the time the log is played.
    add(Step::unmatched, Detail{c, {std::string(record)}});
}

void RecordedMergeScreen::report(std::string_view text1, std::string_view text2,
                                 std::string_view message)
{
    add(Step::report, Detail{0, {std::string(text1), std::string(text2), std::string(message)}});
}

bool RecordedMergeScreen::group_end()
{
    // Logged even when the merge is cancelled, so that play() asks its screen at the same point
    // between groups.
    add(Step::group_end, 0);
    return cancelled_->load(std::memory_order_relaxed);
}

void RecordedMergeScreen::wait_for_key() { add(Step::wait_for_key, 0); }

void RecordedMergeScreen::error(int code) { add(Step::error, Detail{code}); }

void RecordedMergeScreen::cross_references(std::string_view heading,
                                           std::span<const PageRef> list, int n)
{
    if (record_cross_references == nullptr || CROSS_REFERENCE == 0)
        return;
    // Only the cross-references' kinds and targets reach batch 12: the page references, most
    // of every heading's, are not kept, nor anything of a heading without cross-references.
    Detail detail{0, {std::string(heading)}};
    // References count from 1; the size test keeps an `n` beyond the list from reading past its
    // end.
    for (int i = 1; i <= n && static_cast<std::size_t>(i) < list.size(); ++i) {
        const PageRef& ref = list[static_cast<std::size_t>(i)];
        if (ref.ref_kind == REF_PAGE)
            continue;
        detail.texts.emplace_back(ref.page);
        detail.kinds.push_back(ref.ref_kind);
        // Counts only what is kept: of a page, a cross-reference and a page, `n` is 3 but the
        // value is 1.
        ++detail.value;
    }
    if (detail.value == 0)
        add(Step::no_cross_references, 0);
    else
        add(Step::cross_references, std::move(detail));
}

bool RecordedMergeScreen::play(MergeScreen& screen) const
{
    for (const std::uint32_t step : steps_) {
        const std::uint32_t value = step >> KIND_BITS;
        // For steps without a detail this may be null or point to an unrelated one, so only the
        // cases that stored a detail may use it.
        const Detail* detail = value < details_.size() ? &details_[value] : nullptr;
        switch (static_cast<Step>(step & ((1u << KIND_BITS) - 1))) {
        case Step::written:
            for (std::uint32_t i = 0; i < value; ++i)
                screen.record_written();
            break;
        case Step::unmatched:
            screen.unmatched_marker(detail->texts[0], static_cast<char>(detail->value));
            break;
        case Step::report:
            screen.report(detail->texts[0], detail->texts[1], detail->texts[2]);
            break;
        case Step::group_end:
            // Abandoning ends the replay at once; the steps after this one are not shown.
            if (screen.group_end())
                return false;
            break;
        case Step::wait_for_key:
            screen.wait_for_key();
            break;
        case Step::error:
            screen.error(detail->value);
            break;
        case Step::cross_references: {
            // One slot more than the kinds, as slot 0 stays unused. texts[0] is the heading, so
            // target texts[i + 1] pairs with kinds[i].
            std::vector<PageRef> list(detail->kinds.size() + 1);
            for (std::size_t i = 0; i < detail->kinds.size(); ++i) {
                list[i + 1].page = detail->texts[i + 1];
                list[i + 1].ref_kind = detail->kinds[i];
            }
            screen.cross_references(detail->texts[0], list, detail->value);
            break;
        }
        case Step::no_cross_references:
            screen.cross_references({}, {}, 0);
            break;
        }
    }
    return true;
}

}  // namespace veldor
