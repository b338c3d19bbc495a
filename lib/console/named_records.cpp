/*
 * Collects records to be named to the user and shows them in a centred message box. Adding keeps
 * the text of the first ones and counts them all; the report then lists as many as fit the rows
 * and derives the "more" figure from the full count.
 */
#include "console/named_records.h"

#include "console/message_box.h"
#include "console/screen.h"
#include "indexdata/colours.h"

#include <algorithm>

namespace veldor {
namespace {

// Room the box takes around its text, and rows kept for its other lines and the screen's.
constexpr int BOX_MARGIN = 6;
constexpr int OTHER_ROWS = 10;
constexpr std::size_t LEAST_ROWS = 3;

std::string cut(std::string_view text, int width)
{
    // A width below 1 is raised to 1, since a negative one would turn into a huge size and cut
    // nothing.
    return std::string(text.substr(0, static_cast<std::size_t>(std::max(width, 1))));
}

}  // namespace

void NamedRecords::add(std::string_view record, std::string_view note)
{
    ++count_;
    // More than a screen can list are only counted.
    if (records_.size() < KEPT)
        records_.emplace_back(record, note);
}

std::string NamedRecords::report(std::string_view caption, int width, std::size_t rows) const
{
    std::string text(caption);
    std::size_t listed = 0;
    for (const auto& [record, note] : records_) {
        const std::size_t taken = note.empty() ? 1 : 2;
        // Stops at the first record that does not fit, even if a later one would, so the list
        // stays an unbroken start of the records.
        if (taken > rows)
            break;
        rows -= taken;
        text += "\n  " + cut(record, width);
        if (!note.empty())
            text += "\n    " + cut(note, width - 2);
        ++listed;
    }
    if (listed < count_)
        text += "\n  and " + std::to_string(count_ - listed) + " more";
    return text;
}

void NamedRecords::show(std::string_view caption, std::string_view prompt, BoxWait wait) const
{
    if (empty())
        return;
    const int width = std::max(screen_cols - BOX_MARGIN - 2, 1);
    // The difference is held at 0 before the cast, as a short screen would otherwise give an
    // enormous row count.
    const auto rows = std::max<std::size_t>(
        static_cast<std::size_t>(std::max(screen_rows - OTHER_ROWS, 0)), LEAST_ROWS);
    MessageBox box;
    const MessageBoxGuard guard{box};
    message_box_create(box, report(caption, width, rows) + "\n" + std::string(prompt),
                       colour_information_box, -1, -1);
    message_box_wait(box, wait);
}

}  // namespace veldor
