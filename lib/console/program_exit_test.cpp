#include "console/program_exit.h"

#include "console/key_reader.h"
#include "console/keyboard_macros.h"
#include "console/scoped_value.h"
#include "console/screen.h"
#include "console/screen_redraw.h"
#include "console_fixture.h"
#include "indexdata/colours.h"
#include "indexdata/message_codes.h"
#include "indexdata/program_options.h"
#include "platform/key_layout.h"

#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <string>

namespace veldor {
namespace {

using namespace plat::con;

class ProgramExitTest : public testing::ConsoleTest {
protected:
    ProgramExitTest() { pool_releases = 0; }

    // The code the program ended with, or none when it did not end.
    std::optional<int> exit_code(const std::function<void()>& call)
    {
        try {
            call();
        } catch (const ProgramExit& e) {
            return e.code;
        }
        return std::nullopt;
    }

    inline static int pool_releases = 0;
};

TEST_F(ProgramExitTest, CodeOneWaitsForAKeyOnTheBottomLine)
{
    release_memory_pool = [] { ++pool_releases; };
    SAVE_INTERVAL = 300;
    set_cursor(10, 5);
    dev.type("k");
    EXPECT_EQ(exit_code([] { program_exit(1); }), 1);
    EXPECT_EQ(dev.row_text(24), "VELDOR finished:  -- Press any key ==>");
    EXPECT_EQ(dev.attr_at(0, 24), colour_information);
    EXPECT_EQ(dev.attr_at(18, 24), colour_question);
    EXPECT_EQ(key_waiting(), 0);  // the key was taken
    EXPECT_EQ(SAVE_INTERVAL, 0);
    EXPECT_EQ(pool_releases, 1);
    EXPECT_EQ(text_colour, colour_question);
}

TEST_F(ProgramExitTest, CodeOneEndsUnattendedAfter31Seconds)
{
    const auto start = dev.fake_clock().now_ms();
    EXPECT_EQ(exit_code([] { program_exit(1); }), 1);
    EXPECT_EQ(dev.fake_clock().now_ms() - start, 31'000);
}

TEST_F(ProgramExitTest, OtherCodesEndAtOnce)
{
    for (int code : {0, 2, 22, -1}) {
        SCOPED_TRACE(code);
        SAVE_INTERVAL = 60;
        fill_screen();
        const auto before = dev.text();
        // Nothing is scripted: a wait would throw.
        EXPECT_EQ(exit_code([code] { program_exit(code); }), code);
        EXPECT_EQ(dev.text(), before);
        EXPECT_EQ(SAVE_INTERVAL, 0);
        EXPECT_EQ(text_colour, colour_information);
    }
    EXPECT_EQ(pool_releases, 0);  // no pool was allocated
}

TEST_F(ProgramExitTest, FatalErrorShowsTheMessageThenEndsWithCodeOne)
{
    dev.key(VK_ESCAPE).type("k");
    EXPECT_EQ(exit_code([] { fatal_error(MSG_CANT_FIND_FILE, 1); }), 1);
    EXPECT_EQ(dev.row_text(24), "VELDOR finished:  -- Press any key ==>");
    EXPECT_EQ(key_waiting(), 0);

    // On the bottom line the message stays beside nothing else: the wait writes over it.
    clear_screen();
    set_cursor(0, 0);
    dev.type("k");
    EXPECT_EQ(exit_code([] { fatal_error(MSG_SORT_COMPLETED, 0); }), 1);
    EXPECT_EQ(dev.row_text(24), "VELDOR finished:  -- Press any key ==>");
}

TEST_F(ProgramExitTest, PressAnyKeyWaitsAtMost31Seconds)
{
    struct Case {
        const char* what;
        std::function<void(MemoryDevice&)> script;
        std::u16string queued;
        KeyCode key;
        std::int64_t waited_ms;
        bool key_left;
    };
    const Case cases[] = {
        {"no key", [](MemoryDevice&) {}, u"", KEY_ABANDON, 31'000, false},
        {"key at once", [](MemoryDevice& d) { d.type("a"); }, u"", 'a', 0, false},
        {"key after 30 seconds", [](MemoryDevice& d) { d.idle(30'000).type("a"); }, u"", 'a',
         30'000, false},
        {"key too late", [](MemoryDevice& d) { d.idle(31'001).type("a"); }, u"", KEY_ABANDON,
         31'000, true},
        {"a click is no key", [](MemoryDevice& d) { d.click(3, 3).idle(5'000).type("b"); }, u"",
         'b', 5'000, false},
        {"queued keys do not answer", [](MemoryDevice&) {}, u"q", KEY_ABANDON, 31'000, false},
        // A character the code page lacks gives no key code, yet it is a key: it answers at
        // once and is taken, leaving what was typed after it to the next prompt.
        {"a key the code page cannot show", [](MemoryDevice& d) { d.type("\u20ac").type("b"); },
         u"", 0, 0, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        clear_screen();
        set_cursor(0, 2);
        key_buffer = c.queued;
        c.script(dev);
        const auto start = dev.fake_clock().now_ms();
        EXPECT_EQ(press_any_key("Done"), c.key);
        EXPECT_EQ(dev.fake_clock().now_ms() - start, c.waited_ms);
        EXPECT_EQ(dev.row_text(2), "Done -- Press any key ==>");
        EXPECT_EQ(dev.cursor().size, 100);
        // A key that came too late is still there to read.
        dev.wait_input(1'000);
        EXPECT_EQ(key_waiting() != 0, c.key_left);
        while (!dev.script_finished()) {
            dev.wait_input(1'000);
            dev.flush_input();
        }
        key_buffer.clear();
    }
}

// Under a screen that draws itself at a new size and a caller that takes resizes as keys, as
// the main menu's are: a resize neither answers the wait nor restarts its time, and the text
// stays.
TEST_F(ProgramExitTest, AResizeNeitherAnswersNorHidesPressAnyKey)
{
    int draws = 0;
    const RedrawOnResize beneath{counted_screen(draws, "the menu")};
    const ScopedValue resize_key{resize_key_wanted, true};
    dev.set_largest_window({200, 60});
    struct Case {
        const char* what;
        std::function<void(MemoryDevice&)> script;
        KeyCode key;
        std::int64_t waited_ms;
    };
    const Case cases[] = {
        {"a key after the resize",
         [](MemoryDevice& d) { d.idle(5'000).resize(100, 30).idle(5'000).type("b"); }, 'b',
         10'000},
        {"no key after the resize",
         [](MemoryDevice& d) { d.idle(20'000).resize(110, 32); }, KEY_ABANDON, 31'000},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        clear_screen();
        set_cursor(0, 2);
        c.script(dev);
        const auto start = dev.fake_clock().now_ms();
        EXPECT_EQ(press_any_key("Done"), c.key);
        EXPECT_EQ(dev.fake_clock().now_ms() - start, c.waited_ms);
        EXPECT_EQ(dev.row_text(2), "Done -- Press any key ==>");
        EXPECT_EQ(draws, 0);
    }
}

TEST_F(ProgramExitTest, PressAnyKeyBeepsOnlyWhenAsked)
{
    for (int beep_on : {1, 0}) {
        BEEP_ON = static_cast<std::int16_t>(beep_on);
        const int before = dev.beeps();
        dev.type("x");
        press_any_key("");
        EXPECT_EQ(dev.beeps() - before, beep_on);
    }
}

}  // namespace
}  // namespace veldor
