// Yanking a heading or a word of a listed entry into the entry line; see the header.
#include "entry_line/yank.h"

#include "console/edit_state.h"
#include "console/formatted_output.h"
#include "console/key_reader.h"
#include "console/scoped_value.h"
#include "console/screen.h"
#include "editor/entry_text_editor.h"
#include "indexdata/clipboard_text.h"
#include "indexdata/colours.h"
#include "indexdata/entry_structure.h"
#include "indexdata/index_definition.h"
#include "indexdata/listed_entries.h"
#include "indexdata/message_codes.h"
#include "indexdata/program_options.h"
#include "listing/entry_list.h"
#include "listing/listing_state.h"
#include "listing/screen_entries.h"

#include <algorithm>
#include <optional>

namespace veldor {

namespace {

constexpr int NO_ENTRY_ROW = -1;
constexpr int EMPTY_LISTING_ROW = 4;

bool is_pair(std::ptrdiff_t slot)
{
    return slot >= 0 && static_cast<std::size_t>(slot) < listed_entries.size() &&
           listed_entries[static_cast<std::size_t>(slot)].position != -1;
}

// The units between NUL separators of a split copy, with blanks (and, for words, a closing
// comma) trimmed off; empty ones are left out.
void add_split_units(std::string_view split, bool words, std::vector<YankUnit>& units)
{
    for (std::size_t start = 0; start <= split.size();) {
        const std::size_t end = std::min(split.size(), split.find('\0', start));
        std::size_t first = start;
        std::size_t last = end;
        while (first < last && split[first] == ' ')
            ++first;
        while (last > first && (split[last - 1] == ' ' || (words && split[last - 1] == ',')))
            --last;
        if (last > first)
            units.push_back({first, last});
        start = end + 1;
    }
}

// The listed entry being looked at, drawn with one unit in the yank colour over the rows it
// takes in the list; those rows come back as they were when it goes.
class YankView {
public:
    YankView(std::size_t slot, int last_row) : slot_(slot)
    {
        const ListedEntry& pair = listed_entries[slot];
        row_ = pair.position;
        last_row_ = std::max(row_, last_row);
        text_ = screen_entry_text(pair.entry);
        kept_.resize(static_cast<std::size_t>((last_row_ - row_ + 1) * screen_cols));
        read_screen_rect(0, row_, screen_cols - 1, last_row_, kept_);
        column_ = entry_number_width(pair.entry);
    }
    ~YankView() { write_screen_rect(0, row_, screen_cols - 1, last_row_, kept_); }
    YankView(const YankView&) = delete;
    YankView& operator=(const YankView&) = delete;

    std::size_t slot() const { return slot_; }
    const std::string& text() const { return text_; }

    void draw(const std::optional<YankUnit>& unit) const
    {
        clear_rect_in_colour(colour_background, column_, row_, screen_cols - 1, row_);
        if (last_row_ > row_)
            clear_rect_in_colour(colour_background, 0, row_ + 1, screen_cols - 1, last_row_);
        int col = column_;
        int row = row_;
        for (std::size_t i = 0; i < text_.size(); ++i) {
            const bool selected = unit && i >= unit->start && i < unit->end;
            put_cell(col, row, text_[i], selected ? colour_yank : colour_entry);
            if (++col >= screen_cols) {
                if (++row > last_row_)
                    return;
                col = column_ + 1;
            }
        }
    }

private:
    std::size_t slot_;
    int row_ = 0;
    int last_row_ = 0;
    int column_ = 4;
    std::string text_;
    std::vector<WideCell> kept_;
};

// The last row the entry in `slot` takes: up to the next listed entry, else to the end of the
// listing area (`list_bottom`).
int last_row_of(std::size_t slot, int list_bottom)
{
    const auto next = static_cast<std::ptrdiff_t>(slot) + 1;
    if (is_pair(next))
        return listed_entries[static_cast<std::size_t>(next)].position - 1;
    return list_bottom;
}

// The prompt on the screen's last row, written with the row count raised by 2 (its row is
// the third from the raised foot). The count goes back before the key is read, so that a
// resize meanwhile finds the screen's own size and keeps the prompt on the last row.
void show_yank_prompt()
{
    const ScopedValue raised{screen_rows, static_cast<std::int16_t>(screen_rows + 2)};
    const int row = screen_rows - 3;
    clear_rect_in_colour(colour_background, 0, row, screen_cols - 1, row);
    cprintf("%h%nUse arrow keys to select %s and press <ENTER> (F2 to toggle type) ", row << 8,
            colour_question, yank_type == 0 ? "text" : "word");
}

// The first entry to look at: the one listed above the line's entry (below it when that is
// the first and the listing goes on), or the last one listed for a new entry. None when
// nothing can be picked.
std::optional<std::size_t> first_yank_slot(std::int32_t shown_number, std::int32_t listing_end)
{
    int slot = -1;
    if (find_listed_entry(shown_number, slot) >= 0) {
        if (slot > 0)
            return static_cast<std::size_t>(slot) - 1;
        // On an add screen the pair below may be the entry line's, which holds no entry yet.
        if (is_pair(slot + 1) &&
            (batch_addressing ||
             listed_entries[static_cast<std::size_t>(slot) + 1].entry < listing_end))
            return static_cast<std::size_t>(slot) + 1;
        return std::nullopt;
    }
    if (!is_pair(slot))
        return std::nullopt;
    return static_cast<std::size_t>(slot);
}

// The next slot from `slot` in direction `step` that may be picked, or `slot` itself.
std::size_t step_slot(std::size_t slot, int step, std::int32_t shown_number,
                      std::int32_t listing_end)
{
    for (auto next = static_cast<std::ptrdiff_t>(slot) + step; is_pair(next); next += step) {
        const std::int32_t entry = listed_entries[static_cast<std::size_t>(next)].entry;
        if (step > 0 && !batch_addressing && entry >= listing_end)
            break;
        if (entry != shown_number)
            return static_cast<std::size_t>(next);
    }
    return slot;
}

int insert_unit(std::string& line, std::string_view unit)
{
    if (unit.size() + 1 + line.size() > RECSIZE)
        return MSG_CANT_YANK_TOO_LONG;
    if (yank_offset == -1)
        yank_offset = edit_offset;
    const auto at = std::clamp<std::size_t>(static_cast<std::size_t>(std::max(yank_offset, 0)),
                                            0, line.size());
    line.insert(at, std::string(unit) + " ");
    if (YANK_CURSOR)
        yank_offset = static_cast<int>(at + unit.size());
    return 1;
}

}  // namespace

std::vector<YankUnit> yank_units(std::string_view text, int type)
{
    std::string split(text);
    std::ptrdiff_t page_part = NO_POSITION;
    bool comma_cut = false;
    split_entry_fields(split, page_part, comma_cut, type == 0 ? ',' : ' ');
    std::vector<YankUnit> units;
    add_split_units(split, type != 0, units);
    if (page_part != NO_POSITION && static_cast<std::size_t>(page_part) + 1 < text.size())
        units.push_back({static_cast<std::size_t>(page_part) + 1, text.size()});
    return units;
}

int yank_from_previous(std::string& line, std::int32_t entry, int entry_row,
                       std::int32_t listing_end, int line_row, std::int32_t shown_number)
{
    if ((entry_row == EMPTY_LISTING_ROW && entry >= listing_end) || entry_row == NO_ENTRY_ROW)
        return MSG_NO_PREVIOUS_ENTRY;
    const std::optional<std::size_t> first = first_yank_slot(shown_number, listing_end);
    if (!first)
        return MSG_NO_PREVIOUS_ENTRY;

    // The entry line itself is never drawn over.
    const int list_bottom =
        line_row > EMPTY_LISTING_ROW ? std::min(screen_rows - 3, line_row - 1) : screen_rows - 3;
    std::optional<YankView> view;
    view.emplace(*first, last_row_of(*first, list_bottom));
    std::size_t unit = 0;
    int result = 1;
    for (bool yanking = true; yanking;) {
        const std::vector<YankUnit> units = yank_units(view->text(), yank_type);
        unit = std::min(unit, units.empty() ? 0 : units.size() - 1);
        const std::optional<YankUnit> selected =
            units.empty() ? std::nullopt : std::optional<YankUnit>(units[unit]);
        const std::string_view unit_text =
            selected ? std::string_view(view->text()).substr(selected->start,
                                                             selected->end - selected->start)
                     : std::string_view();
        view->draw(selected);
        show_yank_prompt();

        const std::size_t slot = view->slot();
        std::size_t moved = slot;
        switch (await_key()) {
        case KEY_LEFT:
            unit = unit > 0 ? unit - 1 : 0;
            break;
        case KEY_RIGHT:
            if (unit + 1 < units.size())
                ++unit;
            break;
        case KEY_UP:
        case KEY_ALT_DOWN:
            moved = step_slot(slot, -1, shown_number, listing_end);
            break;
        case KEY_DOWN:
        case KEY_ALT_UP:
            moved = step_slot(slot, 1, shown_number, listing_end);
            break;
        case KEY_CTRL_C:
            yank_type = yank_type == 0 ? 1 : 0;
            unit = 0;
            break;
        case KEY_CTRL_C_PRESSED:
            if (selected)
                copy_text_to_clipboard(unit_text);
            break;
        case KEY_ABANDON:
            yanking = false;
            break;
        case KEY_ENTER:
            if (selected) {
                result = insert_unit(line, unit_text);
                yanking = false;
            }
            break;
        default:
            break;
        }
        if (moved != slot) {
            view.reset();
            view.emplace(moved, last_row_of(moved, list_bottom));
            unit = 0;
        }
    }
    view.reset();
    clear_rect_in_colour(colour_background, 0, screen_rows - 1, screen_cols - 1, screen_rows - 1);
    return result;
}

}  // namespace veldor
