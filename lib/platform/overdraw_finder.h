#pragma once
// Finds text drawn over other text while a screen is laid out: a value that runs into the next
// column, a label whose tail a value covers, a box drawn over another box's border, a line
// wrapped onto the row below and written over there; and text cut at the screen's right edge.
//
// A screen counts as laid out when the program waits for a key; what is drawn after that (a
// menu opened over the screen, a screen drawn anew) may cover it. A cell given back what it
// showed before is a window put back, or the same text drawn again, and covers nothing. Text
// drawn where a clear went before covers nothing either, except that a box's border drawn there
// covers the border of a box of the same screen it cleared (a menu opened over its question's
// box); a clear of whole rows leaves nothing to cover. A box's title covers nothing of the
// border line it stands on, and a field drawn anew over the same cells (a count going on)
// covers nothing either.
//
// Text in one colour drawn against a word of text in another, with no blank between (a label
// and its value), runs into it as well; a single letter (a menu item's hot letter) is part of
// its word.

#include "platform/console_device.h"

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <vector>

namespace veldor::plat::con {

class OverdrawFinder {
public:
    // `cells` written from (col, row) on a screen of `size`; cells past the right edge are
    // clipped, and text among them is a finding.
    void written(int col, int row, std::span<const Cell> cells, Size size);
    // The program waits for a key: what the screen shows has been laid out, and each run of
    // text it covered is a finding.
    void screen_shown();
    // What was found since the last call, one line each, and forgets it: "row 16 col 40:
    // "f" covered in "O - {Annotated }page references  Float a7 - Sort"", or "row 21:
    // "<ESC> - Save ... for help" cut at column 80".
    std::vector<std::string> take_findings();

private:
    // What a cell showed, newest last: the layers a window put back returns to.
    struct Layer {
        char16_t ch = u' ';
        std::uint16_t attr = 0;
        bool laid = false;  // drawn since the screen was last shown
        // The cells of the row the write that drew it took.
        int from = 0;
        int length = 0;
    };
    using Layers = std::vector<Layer>;

    // `whole_row`: the cell is cleared with the rest of its row.
    void write_cell(Layers& layers, const Layer& drawn, bool whole_row);
    // Whether `cells` drawn beside (col, row), on its left (`step` -1) or right (1), join a
    // word of text laid on this screen in another colour: two letters or digits at least on
    // each side.
    bool joins_word(int col, int row, int step, std::span<const Cell> cells) const;
    // The character the text on (col, row) covered on this screen, or 0.
    char16_t covered(int col, int row) const;
    std::string row_text(int row) const;

    Size size_;
    std::vector<Layers> cells_;
    std::vector<std::string> findings_;
};

}  // namespace veldor::plat::con
