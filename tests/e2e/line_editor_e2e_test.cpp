// The line editor on a real terminal (tmux): typing, word moves and deletions, the clipboard
// both ways, accented letters arriving as UTF-8, and the Esc cut, checked on the screen the
// terminal shows and on the bytes the editor kept.

#include "tmux_fixture.h"

#include <gtest/gtest.h>

#include <string>

namespace veldor {
namespace {

using testing::contains;
using testing::play;
using testing::Tmux;
using testing::TmuxTest;

const std::string lineview = VELDOR_LINEVIEW;

// The kept copy is the clipboard: no display's clipboard tools take part.
const std::string no_display = "env -u DISPLAY -u WAYLAND_DISPLAY";

TEST_F(TmuxTest, TheLineEditorOnATerminal)
{
    Tmux tmux(true);
    tmux.start(lineview, no_display);
    ASSERT_TRUE(tmux.wait_for("Line:")) << tmux.screen();
    EXPECT_TRUE(tmux.wait_for("Ins äá.. a-z")) << tmux.screen();
    play(tmux, {
                   {{}, "alpha beta gamma", "Line: alpha beta gamma"},
                   {{"C-Left"}, "", "a-z  16"},
                   {{"C-Left"}, "", "a-z  16"},
                   {{}, "new ", "Line: alpha new beta gamma"},
                   // To the start of gamma, then the word before it goes.
                   {{"C-Right"}, "", "a-z  20"},
                   {{"C-BSpace"}, "", "Line: alpha new gamma"},
                   {{"Enter"}, "", "RESULT 1 key=13 offset=10 [alpha new gamma]"},
                   // Copy, then paste the copy after a blank at the end.
                   {{"C-c"}, "", "Line: alpha new gamma"},
                   {{}, " ", "a-z  16"},
                   {{"C-v"}, "", "Line: alpha new gamma alpha new gamma"},
                   // Accented letters typed at the start, as the terminal sends them.
                   {{"Home"}, "", "a-z  31"},
                   {{}, "Éé ", "Line: Éé alpha new gamma alpha new gamma"},
                   // One word on, Esc cuts the rest.
                   {{"C-Right"}, "", "a-z  34"},
                   {{"Escape"}, "", "RESULT 2 key=27 offset=9 [Éé alpha ]"},
               });
    EXPECT_TRUE(contains(tmux.screen(), "BYTES 90 82 20 61 6c 70 68 61 20")) << tmux.screen();

    // A terminal paste goes in as text, never as keys.
    tmux.run({"set-buffer", "pasted"});
    tmux.run({"paste-buffer", "-p"});
    EXPECT_TRUE(tmux.wait_for("Line: Éé alpha pasted")) << tmux.screen();
    tmux.keys({"Enter"});
    EXPECT_TRUE(tmux.wait_for("RESULT 3 key=13 offset=")) << tmux.screen();

    tmux.keys({"F1"});
    EXPECT_TRUE(tmux.wait_for("PRELAUNCH-MARK")) << tmux.screen();
    EXPECT_FALSE(contains(tmux.screen(), "Line:")) << tmux.screen();
}

}  // namespace
}  // namespace veldor
