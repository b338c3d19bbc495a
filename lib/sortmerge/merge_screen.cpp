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
#include "sortmerge/merge_settings.h"

#include <array>
#include <cstring>

namespace veldor {

void LiveMergeScreen::record_written()
{
    ++written_;
    if (written_ % 10 == 0)
        cprintf(" %ld entries written\r", static_cast<long>(written_));
    show_cursor();
}

void LiveMergeScreen::unmatched_marker(std::string_view record, char c)
{
    if (report_unmatched_marker(record, c))
        reported_ = true;
}

void LiveMergeScreen::report(std::string_view text1, std::string_view text2,
                             std::string_view message)
{
    reported_ = true;
    report_merge_message(index_path_, text1, text2, message);
}

bool LiveMergeScreen::group_end()
{
    // A waiting F1 or Ctrl-Q asks whether to abandon.
    if (!key_waiting())
        return false;
    return get_key(0, 0) == KEY_ABANDON && check_abandon_merge();
}

void LiveMergeScreen::wait_for_key()
{
    set_cursor_info(99, true);
    get_key(0, 0);
    set_cursor_info(100, true);
}

void LiveMergeScreen::error(int code) { show_error(code, ERROR_BOX); }

void LiveMergeScreen::cross_references(std::string_view heading, std::span<const PageRef> list,
                                       int n)
{
    if (record_cross_references == nullptr || CROSS_REFERENCE == 0)
        return;
    BatchHeader& xref = batch_table[cross_reference_batch].header;
    xref.record_count = record_cross_references(heading, list, n, xref.record_count);
}

void RecordedMergeScreen::record_written()
{
    if (events_.empty() || events_.back().kind != Kind::written)
        events_.push_back(Event{Kind::written});
    ++events_.back().count;
}

void RecordedMergeScreen::unmatched_marker(std::string_view record, char c)
{
    events_.push_back(Event{Kind::unmatched, c, {std::string(record)}});
}

void RecordedMergeScreen::report(std::string_view text1, std::string_view text2,
                                 std::string_view message)
{
    events_.push_back(
        Event{Kind::report, 0, {std::string(text1), std::string(text2), std::string(message)}});
}

bool RecordedMergeScreen::group_end()
{
    events_.push_back(Event{Kind::group_end});
    return cancelled_->load(std::memory_order_relaxed);
}

void RecordedMergeScreen::wait_for_key() { events_.push_back(Event{Kind::wait_for_key}); }

void RecordedMergeScreen::error(int code) { events_.push_back(Event{Kind::error, code}); }

void RecordedMergeScreen::cross_references(std::string_view heading,
                                           std::span<const PageRef> list, int n)
{
    if (record_cross_references == nullptr || CROSS_REFERENCE == 0)
        return;
    // The references view the worker's area, which the next group reuses: their texts are
    // copied into the event's own bytes and the copies viewed instead.
    Event event{Kind::cross_references, n, {std::string(heading)}};
    event.list.assign(list.begin(), list.begin() + n + 1);
    const auto fields = [](PageRef& r) {
        return std::array<std::string_view*, 12>{
            &r.lead,      &r.trail,        &r.volume,          &r.to_volume,
            &r.page,      &r.to_page,      &r.volume_trail,    &r.page_lead,
            &r.to_volume_trail, &r.to_page_lead, &r.page_trail, &r.to_volume_lead};
    };
    std::size_t bytes = 0;
    for (PageRef& ref : event.list)
        for (std::string_view* field : fields(ref))
            bytes += field->size() + 1;
    event.text_bytes = std::make_unique<char[]>(bytes);
    char* at = event.text_bytes.get();
    for (PageRef& ref : event.list)
        for (std::string_view* field : fields(ref)) {
            if (!field->empty())
                std::memcpy(at, field->data(), field->size());
            at[field->size()] = '\0';
            *field = std::string_view(at, field->size());
            at += field->size() + 1;
        }
    events_.push_back(std::move(event));
}

bool RecordedMergeScreen::play(MergeScreen& screen) const
{
    for (const Event& event : events_) {
        switch (event.kind) {
        case Kind::written:
            for (std::int32_t i = 0; i < event.count; ++i)
                screen.record_written();
            break;
        case Kind::unmatched:
            screen.unmatched_marker(event.texts[0], static_cast<char>(event.count));
            break;
        case Kind::report:
            screen.report(event.texts[0], event.texts[1], event.texts[2]);
            break;
        case Kind::group_end:
            if (screen.group_end())
                return false;
            break;
        case Kind::wait_for_key:
            screen.wait_for_key();
            break;
        case Kind::error:
            screen.error(event.count);
            break;
        case Kind::cross_references:
            screen.cross_references(event.texts[0], event.list, event.count);
            break;
        }
    }
    return true;
}

}  // namespace veldor
