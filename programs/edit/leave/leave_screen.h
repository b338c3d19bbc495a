#pragma once
// What leaving the index shows, from the cleared screen on, step by step: each step drawn as
// it comes, and all of them again at a new size while a question or a wait shows them.

#include "console/key_codes.h"
#include "console/screen_redraw.h"

#include <functional>
#include <string_view>
#include <vector>

namespace veldor {

class LeaveScreen {
public:
    // Draws `step` now and keeps it.
    void show(std::function<void()> step);
    // Keeps what the screen shows now in place of the steps so far (a line edited on it).
    void keep_screen();
    // The screen cleared and every step drawn again.
    void draw() const;
    // What leaving shows, kept in view while the guard lives.
    ShownWhileWaiting shown() const;

    // The answer to the question shown last (wait_option_key's), echoed and kept on the screen.
    KeyCode answer(std::string_view allowed, KeyCode default_key, std::string_view help_page = {});

private:
    std::vector<std::function<void()>> steps_;
};

}  // namespace veldor
