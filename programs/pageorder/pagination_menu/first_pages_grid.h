#pragma once
// Typing the chapters' first pages into a grid of cells "chapter|first page", a screen of
// cells at a time, with the keys that change an earlier chapter, move to the next screen and
// end the entry.

#include "pagination/first_pages.h"

#include <cstdint>

namespace veldor {

// What ended a number read by read_page_number.
inline constexpr int NUMBER_TYPED = 1;
inline constexpr int NOTHING_TYPED = 13;
inline constexpr int CHANGE_KEY = 3;  // C or F2
inline constexpr int QUIT_KEY = 17;   // Q or F1
inline constexpr int NEXT_KEY = 14;   // N or F9

// Reads up to 20 digits, echoed at the cursor, into `value` (0 for none); a digit that would
// take the number past the 64-bit range is not taken.
int read_page_number(std::int64_t& value);

// The grid's shape on the present screen.
struct GridShape {
    int rows = 1;
    int columns = 1;
    int cells() const { return rows * columns; }
};
GridShape grid_shape();

// E: the chapters' first pages, from "paginate.dat" when the user wants them, then typed.
void enter_first_pages(FirstPages& pages);

}  // namespace veldor
