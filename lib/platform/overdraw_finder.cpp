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

// UTF-8 of wide characters, trailing blanks dropped.
std::string trimmed_utf8(std::u16string_view chars)
{
    std::string out;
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
    if (size != size_) {
        size_ = size;
        cells_.assign(static_cast<std::size_t>(std::max(size.cols, 0) * std::max(size.rows, 0)),
                      Layers{Layer{}});
    }
    if (row < 0 || row >= size_.rows)
        return;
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
        if (column >= 0)
            write_cell(cells_[static_cast<std::size_t>(row * size_.cols + column)], cells[i].ch,
                       whole_row);
    }
}

void OverdrawFinder::write_cell(Layers& layers, char16_t ch, bool whole_row)
{
    if (blank(ch)) {
        if (whole_row) {
            // Nothing of what was there is put back by a window closing later.
            layers.assign(1, {ch, true});
            return;
        }
        if (blank(layers.back().ch)) {
            layers.back().laid = true;
            return;
        }
    } else {
        // A character the cell showed before is put back (a window closed over it) or drawn
        // again: nothing is covered.
        for (std::size_t i = layers.size(); i-- > 0;) {
            if (layers[i].ch == ch) {
                layers.resize(i + 1);
                layers.back().laid = true;
                return;
            }
        }
    }
    if (layers.size() == LAYERS_KEPT)
        layers.erase(layers.begin());
    layers.push_back({ch, true});
}

char16_t OverdrawFinder::covered(int col, int row) const
{
    const Layers& layers = cells_[static_cast<std::size_t>(row * size_.cols + col)];
    const Layer& top = layers.back();
    if (!top.laid || blank(top.ch))
        return 0;
    bool cleared = false;
    for (std::size_t i = layers.size() - 1; i-- > 0;) {
        const Layer& under = layers[i];
        if (!under.laid)
            return 0;
        if (blank(under.ch)) {
            cleared = true;
            continue;
        }
        // Where a clear went between, only a box's border drawn over another's is covering.
        return !cleared || (box_drawing(top.ch) && box_drawing(under.ch)) ? under.ch : 0;
    }
    return 0;
}

void OverdrawFinder::screen_shown()
{
    for (int row = 0; row < size_.rows; ++row) {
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
    for (Layers& layers : cells_)
        for (Layer& layer : layers)
            layer.laid = false;
}

std::vector<std::string> OverdrawFinder::take_findings() { return std::exchange(findings_, {}); }

std::string OverdrawFinder::row_text(int row) const
{
    std::u16string chars;
    for (int col = 0; col < size_.cols; ++col)
        chars.push_back(cells_[static_cast<std::size_t>(row * size_.cols + col)].back().ch);
    return trimmed_utf8(chars);
}

}  // namespace veldor::plat::con
