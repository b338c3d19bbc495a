#include "indexdata/named_entries.h"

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

void NamedEntries::add(std::string_view record)
{
    ++count_;
    // More than a screen can list are only counted.
    if (entries_.size() < KEPT)
        entries_.emplace_back(record);
}

std::string NamedEntries::lines(int width, std::size_t listed) const
{
    std::string text;
    const std::size_t shown = std::min(entries_.size(), listed);
    for (std::size_t i = 0; i < shown; ++i)
        text += "\n  " + entries_[i].substr(0, static_cast<std::size_t>(std::max(width, 1)));
    if (shown < count_)
        text += "\n  and " + std::to_string(count_ - shown) + " more";
    return text;
}

void NamedEntries::show(std::string_view heading) const
{
    if (empty())
        return;
    const int width = std::max(screen_cols - BOX_MARGIN - 2, 1);
    const auto listed =
        std::max<std::size_t>(static_cast<std::size_t>(std::max(screen_rows - OTHER_ROWS, 0)),
                              LEAST_LISTED);
    MessageBox box;
    const MessageBoxGuard guard{box};
    message_box_create(box, std::string(heading) + lines(width, listed) + "\nPress any key",
                       colour_information_box, -1, -1);
    message_box_wait(box);
}

}  // namespace veldor
