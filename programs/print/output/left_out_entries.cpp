#include "output/left_out_entries.h"

#include "console/message_box.h"
#include "console/screen.h"
#include "indexdata/colours.h"

#include <algorithm>

namespace veldor {
namespace {

// Room the box takes around its text, and rows kept for its other lines and the screen's.
constexpr int BOX_MARGIN = 6;
constexpr int OTHER_ROWS = 10;
constexpr std::size_t LEAST_LISTED = 3;

}  // namespace

void LeftOutEntries::add(std::string_view record)
{
    ++count_;
    // More than a screen can list are only counted.
    if (entries_.size() < KEPT)
        entries_.emplace_back(record);
}

std::string LeftOutEntries::report(int page, int width, std::size_t listed) const
{
    const std::size_t count = count_;
    const bool one = count == 1;
    std::string text = std::to_string(count) + (one ? " entry" : " entries") +
                       " left out: code page " + std::to_string(page) + " files " +
                       (one ? "it" : "them") + " under\nno letter, or under a letter of another batch";
    const std::size_t shown = std::min(entries_.size(), listed);
    for (std::size_t i = 0; i < shown; ++i)
        text += "\n  " + entries_[i].substr(0, static_cast<std::size_t>(std::max(width, 1)));
    if (shown < count)
        text += "\n  and " + std::to_string(count - shown) + " more";
    return text;
}

void LeftOutEntries::show() const
{
    if (empty())
        return;
    const int width = std::max(screen_cols - BOX_MARGIN - 2, 1);
    const auto listed =
        std::max<std::size_t>(static_cast<std::size_t>(std::max(screen_rows - OTHER_ROWS, 0)),
                              LEAST_LISTED);
    MessageBox box;
    const MessageBoxGuard guard{box};
    message_box_create(box, report(code_page, width, listed) + "\nPress any key",
                       colour_information_box, -1, -1);
    message_box_wait(box);
}

}  // namespace veldor
