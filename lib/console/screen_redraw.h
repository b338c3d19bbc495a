#pragma once
// The console following the terminal's size. When the terminal is resized the console takes
// its size (no larger than the size the program asked for, at least 80 x 25) and what is up
// draws itself again from its state: each screen registers how while it is up, the screen
// beneath first, and the windows open over them are put back on top. A terminal smaller than
// 80 x 25 asks for a larger window until it grows; keys typed meanwhile are dropped, as nothing
// they would act on can be seen, except the keys that leave: on a terminal that cannot grow
// they end the program as a hang-up does.
//
// What is registered is a stack. A wait for one key or a question's answer stands in it as a
// mark (so does what a menu's item shows while it runs): what was drawn before it that nothing
// registered (a report, a question's text, a screen that does not draw itself) is kept as it
// shows, what fits of it, and the screens beneath the mark draw themselves only once it has
// gone. What registers over the mark is drawn at the new size: a screen opened meanwhile, what
// a question or a wait registered as what it shows, and the prompt the wait stands at.

#include "platform/console_device.h"

#include <functional>
#include <optional>
#include <vector>

namespace veldor {

// What the line that asks for a larger window says, and the line under it.
inline constexpr const char* WINDOW_TOO_SMALL_TEXT =
    "Please make the window at least 80 columns wide and 25 rows high";
inline constexpr const char* WINDOW_TOO_SMALL_LEAVE_TEXT =
    "or press Ctrl+C to leave, keeping your work";

// A screen that draws itself again at a new size, for as long as the guard lives.
class RedrawOnResize {
public:
    explicit RedrawOnResize(std::function<void()> draw);
    ~RedrawOnResize();
    RedrawOnResize(const RedrawOnResize&) = delete;
    RedrawOnResize& operator=(const RedrawOnResize&) = delete;

private:
    unsigned id_;
};

// What a question or a wait for one key shows (the question, the report a prompt stands
// under), drawn again at a new size for as long as the guard lives, while the wait keeps the
// screens beneath as they show. A wait that starts while one is the last thing registered
// keeps it drawing. The drawing leaves the cursor where the answer goes.
class ShownWhileWaiting {
public:
    explicit ShownWhileWaiting(std::function<void()> draw);
    ~ShownWhileWaiting();
    ShownWhileWaiting(const ShownWhileWaiting&) = delete;
    ShownWhileWaiting& operator=(const ShownWhileWaiting&) = delete;

private:
    unsigned id_;
};

// A mark: while one lives, a change of size keeps what the screen shows (what fits of it)
// instead of having the screens registered before it draw themselves over it, and the windows
// open then stay as they show; the screens draw themselves at the first key read once no mark
// stands over them. What registers after it draws at the new size. A mark made while what is
// registered last is shown by a wait (ShownWhileWaiting) goes beneath it.
class ScreenKeptOnResize {
public:
    ScreenKeptOnResize();
    ~ScreenKeptOnResize();
    ScreenKeptOnResize(const ScreenKeptOnResize&) = delete;
    ScreenKeptOnResize& operator=(const ScreenKeptOnResize&) = delete;

private:
    unsigned id_;
};

// A wait for one key or a question's answer: a mark, and the prompt it stands at kept in view,
// where it was or, ending on the bottom row, on the new bottom row, the cursor after it. The
// prompt is the text from (`column`, `row`) to the cursor; without them the cursor's row up to
// the cursor, and only unless what the wait stands under was registered as shown by it.
class KeyWaitOnResize {
public:
    KeyWaitOnResize();
    KeyWaitOnResize(int column, int row);

private:
    ScreenKeptOnResize kept_;
    std::optional<ShownWhileWaiting> prompt_;
};

// Shows the lines asking for a larger window (wrapped between words to the terminal's width)
// until a resize brings a terminal of at least 80 x 25, dropping the keys typed meanwhile, and
// returns that terminal's size: `terminal` at once when it is that large already. The resizes
// come only in window-input mode. Ctrl+C, F1 or Ctrl+Q (the keys that leave a question) hang
// the console up and throw TerminalGone: the program leaves as when its terminal closes.
plat::con::Size wait_for_larger_window(plat::con::Size terminal);

// A resize record's size: the console follows it and the screen is drawn again. True when the
// console's size changed.
bool follow_terminal_size(plat::con::Size terminal);

// The screens that owe their drawing since a mark kept the screen from them draw themselves,
// the windows opened over them put back, once no mark stands over them. True when they drew.
bool draw_owed_screens();

// How many times the console has changed size. What a screen draws outside its registered
// drawing (the line being edited) is lost when the screens are drawn again inside a call that
// takes the resize itself (a menu, a help page); the screen compares the count across such a
// call to know it must draw that part again.
unsigned screen_size_changes();

// Forgets the registered screens (a program's console state starting again).
void reset_screen_redraws();

// What the whole screen shows, to be put back at another size.
struct ScreenImage {
    int cols = 0;
    int rows = 0;
    std::vector<plat::con::Cell> cells;
    bool operator==(const ScreenImage&) const = default;
};
ScreenImage capture_screen();
// What fits of `image` written from the top left corner; the rest of the screen as it is.
void put_back_screen(const ScreenImage& image);

}  // namespace veldor
