#pragma once
// The console following the terminal's size. When the terminal is resized the console takes
// its size (no larger than the size the program asked for, at least 80 x 25) and the screens
// that are up draw themselves again from their state: each registers how while it is up, the
// screen beneath first, and the windows open over them are put back on top. A screen that
// registers nothing keeps what fits of its old image. A terminal smaller than 80 x 25 shows one
// line asking for a larger window until it grows; keys typed meanwhile are dropped, as nothing
// they would act on can be seen.

#include "platform/console_device.h"

#include <functional>

namespace veldor {

// What the line that asks for a larger window says.
inline constexpr const char* WINDOW_TOO_SMALL_TEXT =
    "Please make the window at least 80 columns wide and 25 rows high";

// Registers `draw` for as long as the guard lives.
class RedrawOnResize {
public:
    explicit RedrawOnResize(std::function<void()> draw);
    ~RedrawOnResize();
    RedrawOnResize(const RedrawOnResize&) = delete;
    RedrawOnResize& operator=(const RedrawOnResize&) = delete;

private:
    unsigned id_;
};

// While one lives, a change of size keeps what the screen shows (what fits of it) instead of
// having the registered screens draw themselves: a wait for one key keeps its message, which
// they know nothing of, over them (the main menu under a job's report). Those still registered
// draw themselves at the first key read once none lives.
class ScreenKeptOnResize {
public:
    ScreenKeptOnResize();
    ~ScreenKeptOnResize();
    ScreenKeptOnResize(const ScreenKeptOnResize&) = delete;
    ScreenKeptOnResize& operator=(const ScreenKeptOnResize&) = delete;
};

// A resize record's size: the console follows it and the screen is drawn again. True when the
// console's size changed.
bool follow_terminal_size(plat::con::Size terminal);

// The registered screens draw themselves, the open windows put back over them, when a change
// of size was kept from them and no ScreenKeptOnResize lives any more. True when they drew.
bool draw_owed_screens();

// How many times the console has changed size. What a screen draws outside its registered
// drawing (the line being edited) is lost when the screens are drawn again inside a call that
// takes the resize itself (a menu, a help page); the screen compares the count across such a
// call to know it must draw that part again.
unsigned screen_size_changes();

// Forgets the registered screens (a program's console state starting again).
void reset_screen_redraws();

}  // namespace veldor
