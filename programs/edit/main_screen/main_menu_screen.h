#pragma once
// The main screen under the menu bar: the title, the guide to the keys, the result of the last
// action on the bottom row and, under automatic sort, the memory in use; framed by three
// one-cell strips on the left, bottom and right edges.

#include "console/text_window.h"

#include <cstdint>

namespace veldor {

// The three strips, open for one pass of the main menu. A pass that ends the program leaves
// them, so that the screen keeps what the program said last.
class MainScreenFrame {
public:
    MainScreenFrame();
    ~MainScreenFrame();
    MainScreenFrame(const MainScreenFrame&) = delete;
    MainScreenFrame& operator=(const MainScreenFrame&) = delete;

    // The strips again on the screen's edges after its size changed.
    void reopen();

private:
    void open();
    void close();

    TextWindow left_;
    TextWindow bottom_;
    TextWindow right_;
};

// Selects the main menu's palette and clears the screen.
void clear_main_screen();

// Reports start_mode on the bottom row (and then sets it to 1), writes the title, the guide
// and, under automatic sort, the memory line; AV_LENGTH takes the average entry length.
void paint_main_screen();
// The average length of the entries the memory pool holds, which AV_LENGTH takes, and the
// pool's free bytes: what the screens show under automatic sort.
std::int64_t measure_average_entry_length();
std::int64_t pool_free_bytes();
// "Disk space available = ... bytes" on the bottom row, as the main menu reports it.
void show_disk_space();

}  // namespace veldor
