#include "indexdata/search_mode.h"

#include "console/screen.h"
#include "indexdata/colours.h"

#include <array>
#include <string_view>

namespace veldor {

namespace {

constexpr int LABEL_COLUMN = 26;

constexpr std::array<std::string_view, SEARCH_MODE_COUNT> labels = {
    ": Ignore case/no wild   ",
    ": Respect case/no wild  ",
    ": Ignore case/with wild ",
    ": Respect case/with wild",
};

}  // namespace

void show_search_mode(int mode, int row)
{
    if (mode < 0 || mode >= SEARCH_MODE_COUNT)
        return;
    // Cell by cell, so that the logical cursor of whoever asked stays where it was.
    const std::string_view label = labels[static_cast<std::size_t>(mode)];
    for (std::size_t i = 0; i < label.size(); ++i)
        put_cell(LABEL_COLUMN + static_cast<int>(i), row, label[i], colour_information);
}

}  // namespace veldor
