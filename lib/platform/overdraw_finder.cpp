/*
 * Keeps a stack of the characters drawn in each screen cell and reports overlaps as text findings.
 * written() checks a draw for text set against a word or cut at the right edge, then stacks its
 * cells. screen_shown() looks for cells whose top character covers another laid since the last
 * showing, then clears the laid marks, so the next round is judged on its own draws. Findings
 * gather until take_findings() hands them over.
 */
#include "platform/overdraw_finder.h"

#include "platform/code_pages.h"

#include <algorithm>
#include <string_view>
#include <utility>

namespace veldor::plat::con {

namespace {

// Enough for a screen under a few windows; older layers are forgotten.
constexpr std::size_t LAYERS_KEPT = 16;

bool blank(char16_t ch) { return ch == u' ' || ch == u'\0'; }

bool box_drawing(char16_t ch) { return ch >= u'\u2500' && ch <= u'\u257F'; }

// Horizontal lines only, single and double, since titles sit on top and bottom borders.
bool border_line(char16_t ch) { return ch == u'\u2500' || ch == u'\u2550'; }

// Letters and digits: the characters of a word.
bool word_character(char16_t ch)
{
    // The multiplication and division signs lie among the accented letters and are left out.
    return (ch >= u'0' && ch <= u'9') || (ch >= u'A' && ch <= u'Z') || (ch >= u'a' && ch <= u'z') ||
           (ch >= u'\u00C0' && ch <= u'\u024F' && ch != u'\u00D7' && ch != u'\u00F7');
}

// UTF-8 of wide characters, trailing blanks dropped.
std::string trimmed_utf8(std::u16string_view chars)
{
    std::string out;
    // Length of the output up to the last character that is not blank, so inner blanks survive: "a
    // b  " keeps 3 bytes.
    std::size_t kept = 0;
    for (const char16_t ch : chars) {
        cp::append_utf8(out, blank(ch) ? U' ' : static_cast<char32_t>(ch));
        if (!blank(ch))
            kept = out.size();
    }
    out.resize(kept);
    return out;
}

std::string quoted(std::string_view text) { return "\"" + std::string(text) + "\""; }

}  // namespace

void OverdrawFinder::written(int col, int row, std::span<const Cell> cells, Size size)
{
    // A new size discards all history. Each cell starts with one default layer, and no stack is
    // ever emptied, so back() is always valid.
    if (size != size_) {
        size_ = size;
        cells_.assign(static_cast<std::size_t>(std::max(size.cols, 0) * std::max(size.rows, 0)),
                      Layers{Layer{}});
    }
    if (row < 0 || row >= size_.rows)
        return;
    const int last = col + static_cast<int>(cells.size()) - 1;
    // The neighbour on the left is tried first. This comes before the cells are stacked, so the
    // row quoted in the finding is the one that stood before this draw.
    if (const char* side = joins_word(col - 1, row, -1, cells)   ? "end"
                           : joins_word(last + 1, row, 1, cells) ? "start"
                                                                 : nullptr) {
        std::u16string chars;
        for (const Cell& cell : cells)
            chars.push_back(cell.ch);
        findings_.push_back("row " + std::to_string(row) + " col " + std::to_string(col) + ": " +
                            quoted(trimmed_utf8(chars)) + " drawn against the " + side + " of " +
                            quoted(row_text(row)));
    }
    // Blanks across the whole row clear it, boxes and all: the screen is drawn anew.
    const bool whole_row =
        col <= 0 && col + static_cast<int>(cells.size()) >= size_.cols &&
        std::all_of(cells.begin(), cells.end(), [](const Cell& cell) { return blank(cell.ch); });
    for (std::size_t i = 0; i < cells.size(); ++i) {
        const int column = col + static_cast<int>(i);
        if (column >= size_.cols) {
            const bool cut = std::any_of(cells.begin() + static_cast<std::ptrdiff_t>(i),
                                         cells.end(),
                                         [](const Cell& cell) { return !blank(cell.ch); });
            // Blank padding beyond the edge is harmless; only a lost visible character is
            // reported, once for the draw.
            if (cut) {
                std::u16string chars;
                for (const Cell& cell : cells)
                    chars.push_back(cell.ch);
                findings_.push_back("row " + std::to_string(row) + ": " +
                                    quoted(trimmed_utf8(chars)) + " cut at column " +
                                    std::to_string(size_.cols));
            }
            break;
        }
        // Cells left of the screen are skipped without ending the loop. The layer records the
        // unclipped start and length, which covered() compares to recognise a field drawn again.
        if (column >= 0)
            write_cell(cells_[static_cast<std::size_t>(row * size_.cols + column)],
                       {cells[i].ch, cells[i].attr, true, col, static_cast<int>(cells.size())},
                       whole_row);
    }
}

void OverdrawFinder::write_cell(Layers& layers, const Layer& drawn, bool whole_row)
{
    const char16_t ch = drawn.ch;
    if (blank(ch)) {
        if (whole_row) {
            // Nothing of what was there is put back by a window closing later.
            layers.assign(1, drawn);
            return;
        }
        // A blank on a blank adds no layer, so repeated clears do not push older characters out of
        // the stack.
        if (blank(layers.back().ch)) {
            layers.back().laid = true;
            return;
        }
    } else {
        // A character the cell showed before is put back (a window closed over it) or drawn
        // again: nothing is covered.
        for (std::size_t i = layers.size(); i-- > 0;) {
            // Searches from the top down. With 'a' under a border line, drawing 'a' again removes
            // the line's layer instead of stacking a second 'a'.
            if (layers[i].ch == ch) {
                layers.resize(i + 1);
                layers.back().laid = true;
                return;
            }
        }
    }
    // Makes room before the push, so a stack never exceeds the limit.
    if (layers.size() == LAYERS_KEPT)
        layers.erase(layers.begin());
    layers.push_back(drawn);
}

// Gives the character hidden in a way worth reporting, or 0. It only reads the stacks, so
// screen_shown() can call it twice for a cell.
char16_t OverdrawFinder::covered(int col, int row) const
{
    const Layers& layers = cells_[static_cast<std::size_t>(row * size_.cols + col)];
    const Layer& top = layers.back();
    if (!top.laid || blank(top.ch))
        return 0;
    bool cleared = false;
    // Starts one below the top; a stack with a single layer gives no turns.
    for (std::size_t i = layers.size() - 1; i-- > 0;) {
        const Layer& under = layers[i];
        // This layer was not drawn since the last showing, so replacing it is an ordinary screen
        // change.
        if (!under.laid)
            return 0;
        if (blank(under.ch)) {
            cleared = true;
            continue;
        }
        // A title goes on a box's top or bottom border; where a clear went between, only a
        // box's border drawn over another's is covering.
        if (border_line(under.ch) && !box_drawing(top.ch))
            return 0;
        // A field drawn anew in the cells it took before.
        if (!cleared && !box_drawing(top.ch) && top.from == under.from &&
            top.length == under.length)
            return 0;
        // 'x' straight over 'y' gives 'y'; with a clear between them it gives 0, unless both are
        // box-drawing characters.
        return !cleared || (box_drawing(top.ch) && box_drawing(under.ch)) ? under.ch : 0;
    }
    return 0;
}

void OverdrawFinder::screen_shown()
{
    for (int row = 0; row < size_.rows; ++row) {
        // The body advances the column itself, so that neighbouring covered cells join into one
        // finding.
        for (int col = 0; col < size_.cols;) {
            std::u16string run;
            const int start = col;
            for (; col < size_.cols && covered(col, row) != 0; ++col)
                run.push_back(covered(col, row));
            if (run.empty()) {
                ++col;
                continue;
            }
            findings_.push_back("row " + std::to_string(row) + " col " + std::to_string(start) +
                                ": " + quoted(trimmed_utf8(run)) + " covered in " +
                                quoted(row_text(row)));
        }
    }
    // Done only after all rows are checked, because covered() relies on the marks. The layers
    // themselves stay, so a character put back later is still recognised.
    for (Layers& layers : cells_)
        for (Layer& layer : layers)
            layer.laid = false;
}

// `col` is the cell just outside the drawn text and `step` leads away from it: -1 to the left, 1
// to the right.
bool OverdrawFinder::joins_word(int col, int row, int step, std::span<const Cell> cells) const
{
    // The letters and digits of the drawn text at the join, and those of the text there.
    const auto drawn = [&] {
        std::size_t count = 0;
        for (std::size_t i = 0; i < cells.size(); ++i) {
            // Counts inwards from the edge that touches the neighbour: from the first cell when
            // looking left, from the last when looking right.
            const Cell& cell = cells[step < 0 ? i : cells.size() - 1 - i];
            if (!word_character(cell.ch))
                break;
            ++count;
        }
        return count;
    }();
    // Fewer than two letters do not count as a word; this also keeps empty input from being
    // indexed below.
    if (drawn < 2)
        return false;
    const Layer* first = nullptr;
    int there = 0;
    for (int c = col; c >= 0 && c < size_.cols; c += step, ++there) {
        const Layer& layer = cells_[static_cast<std::size_t>(row * size_.cols + c)].back();
        // The neighbouring word ends where the attribute changes or where a cell was not drawn
        // since the last showing.
        if (!layer.laid || !word_character(layer.ch) || (first && layer.attr != first->attr))
            break;
        if (!first)
            first = &layer;
    }
    // Text in the same attribute is taken as one word drawn in pieces. The count is tested first,
    // which guarantees that `first` is set.
    return there >= 2 && first->attr != cells[step < 0 ? 0 : cells.size() - 1].attr;
}

// Leaves an empty list behind, so each finding is handed out once.
std::vector<std::string> OverdrawFinder::take_findings() { return std::exchange(findings_, {}); }

std::string OverdrawFinder::row_text(int row) const
{
    std::u16string chars;
    // Reads the top layer of each cell, which is the row as it looks now.
    for (int col = 0; col < size_.cols; ++col)
        chars.push_back(cells_[static_cast<std::size_t>(row * size_.cols + col)].back().ch);
    return trimmed_utf8(chars);
}

}  // namespace veldor::plat::con
