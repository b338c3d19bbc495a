// Picking one of the listed entries with the arrow keys; see the header.
#include "listing/entry_list.h"

#include "console/formatted_output.h"
#include "console/key_reader.h"
#include "console/screen.h"
#include "indexdata/clipboard_text.h"
#include "indexdata/colours.h"
#include "indexdata/index_definition.h"
#include "indexdata/listed_entries.h"
#include "listing/listing_state.h"
#include "listing/screen_entries.h"

#include <algorithm>
#include <vector>

namespace veldor {

namespace {

constexpr std::string_view choose_prompt =
    "Use arrow keys to highlight entry, <ENTER> to edit, F1 to quit";

// The number of the pair in `slot` in the error colour; the field as the list drew it (the
// number in the information colour, or "ctd") comes back when the highlight leaves.
class NumberHighlight {
public:
    explicit NumberHighlight(std::size_t slot) : row_(listed_entries[slot].position)
    {
        const std::string number = int64_to_text(listed_entries[slot].entry);
        width_ = std::max<int>(3, static_cast<int>(number.size()));
        kept_.resize(static_cast<std::size_t>(width_));
        read_screen_rect(0, row_, width_ - 1, row_, kept_);
        for (int col = 0; col < width_; ++col)
            put_cell(col, row_,
                     col < static_cast<int>(number.size()) ? number[static_cast<std::size_t>(col)]
                                                           : ' ',
                     colour_error);
    }
    ~NumberHighlight() { write_screen_rect(0, row_, width_ - 1, row_, kept_); }
    NumberHighlight(const NumberHighlight&) = delete;
    NumberHighlight& operator=(const NumberHighlight&) = delete;

private:
    int row_;
    int width_ = 3;
    std::vector<WideCell> kept_;
};

bool is_pair(std::size_t slot)
{
    return slot < listed_entries.size() && listed_entries[slot].position != -1;
}

}  // namespace

int choose_listed_entry(std::int32_t top, std::int32_t next, std::int32_t start,
                        std::string& buffer)
{
    if (top == next)
        return 0;
    int found = -1;
    std::int32_t entry = start;
    while (entry >= 1 && find_listed_entry(entry, found) < 0)
        --entry;
    if (entry < 1)
        return 0;
    auto slot = static_cast<std::size_t>(found);

    const int row = screen_rows - 1;
    clear_rect_in_colour(colour_background, 0, row, screen_cols - 1, row);
    const int prompt_end = std::min<int>(screen_cols, static_cast<int>(choose_prompt.size()));
    for (int col = 0; col < prompt_end; ++col)
        put_cell(col, row, choose_prompt[static_cast<std::size_t>(col)], colour_error);
    // The cursor after the prompt: the wait keeps the prompt in view from there.
    set_cursor(std::min<int>(prompt_end, screen_cols - 1), row);

    while (true) {
        const NumberHighlight highlight(slot);
        const std::int32_t current = listed_entries[slot].entry;
        switch (await_key()) {
        case KEY_UP:
        case KEY_ALT_DOWN:
            if (slot > 0)
                --slot;
            break;
        case KEY_DOWN:
        case KEY_ALT_UP:
            // On the add screens the entry being added is listed last: it cannot be chosen.
            if (is_pair(slot + 1) && (batch_addressing || listed_entries[slot + 1].entry != next))
                ++slot;
            break;
        case KEY_ENTER:
            buffer = int64_to_text(current);
            return KEY_ENTER;
        case KEY_CTRL_B:
            return -current;
        case KEY_CTRL_C_PRESSED:
            copy_text_to_clipboard(screen_entry_text(current));
            break;
        case KEY_CTRL_W:
            if (HTML_INDEX)
                open_hypertext_link(screen_entry_text(current));
            break;
        case KEY_ABANDON:
            return 0;
        default:
            break;
        }
    }
}

}  // namespace veldor
