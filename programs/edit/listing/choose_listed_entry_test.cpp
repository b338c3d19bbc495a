/*
 * Drives the arrow-key choice of a listed entry and the opening of hypertext links through a
 * simulated console. A test first lists entries, which fills the table the choice moves through,
 * then queues keys on `dev`, and last runs the call, which consumes them. The outcome is read from
 * the returned code, the buffer, the screen as it stood during an idle wait, the kept clipboard
 * text or the recorded spawned commands. The order matters: keys queued after the call would come
 * too late for it.
 */
#include "listing/entry_list.h"

#include "edit_session_fixture.h"

#include "indexdata/colours.h"
#include "indexdata/index_definition.h"
#include "listing/listing_state.h"
#include "platform/clipboard.h"
#include "screen_while_waiting.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>
#include <string>
#include <vector>

namespace veldor {
namespace {

using namespace plat::con;

// Each test starts with four one-row entries already listed on rows 4 to 7, because the choice
// works on what was listed last. `next` comes back as 5, one past the last entry.
class ChooseListedEntryTest : public testing::EditSessionTest {
protected:
    ChooseListedEntryTest()
    {
        for (const char* text : {"Apple, 1", "Banana, 2", "Cherry, 3", "Damson, 4"})
            add(text);
        std::int32_t top = 1;
        int end_row = 0;
        next = show_entry_list(top, entry_count, end_row, 0, '\xC4');
    }

    // The code of the choice lands in `result`; what `run` returns is passed on, so that a test
    // can check both.
    std::optional<int> choose(std::int32_t start)
    {
        return run([&] { result = choose_listed_entry(1, next, start, buffer); });
    }

    std::int32_t next = 0;
    // No case expects 1000, so a first call that never assigns the result is noticed.
    int result = 1000;
    std::string buffer;
};

TEST_F(ChooseListedEntryTest, KeysMoveTheHighlightAndEndTheChoice)
{
    struct Case {
        const char* what;
        std::int32_t start;
        std::function<void(MemoryDevice&)> keys;
        int result;
        const char* buffer;
    };
    // An unlisted start of 9 ends on 4, the nearest listed entry before it. F4 on entry 3 gives -3
    // and leaves the buffer empty, while Enter gives 13 and the number as text.
    const std::vector<Case> cases = {
        {"Enter takes the start", 2, [](MemoryDevice& d) { d.key(VK_RETURN); }, 13, "2"},
        {"Down twice", 1, [](MemoryDevice& d) { d.key(VK_DOWN).key(VK_DOWN).key(VK_RETURN); },
         13, "3"},
        {"Up stops at the first", 2,
         [](MemoryDevice& d) { d.key(VK_UP).key(VK_UP).key(VK_RETURN); }, 13, "1"},
        {"Down stops at the last", 3,
         [](MemoryDevice& d) { d.key(VK_DOWN).key(VK_DOWN).key(VK_RETURN); }, 13, "4"},
        {"Alt+Down moves up and Alt+Up down, as keypad + and -", 3,
         [](MemoryDevice& d) {
             // From 3, Alt+Down twice goes to 2 and then 1; Alt+Up goes down again to 2, which
             // Enter takes.
             d.key(VK_DOWN, STATE_LEFT_ALT).key(VK_DOWN, STATE_LEFT_ALT);
             d.key(VK_UP, STATE_LEFT_ALT).key(VK_RETURN);
         },
         13, "2"},
        {"an unlisted start steps back to a listed one", 9,
         [](MemoryDevice& d) { d.key(VK_RETURN); }, 13, "4"},
        {"F4 adds after the entry", 3, [](MemoryDevice& d) { d.key(VK_F4); }, -3, ""},
        {"F1 gives up", 3, [](MemoryDevice& d) { d.type("x").key(VK_F1); }, 0, ""},
    };
    for (const Case& c : cases) {
        // The F4 and F1 cases expect an empty buffer, so the number picked by an earlier case must
        // not remain in it.
        buffer.clear();
        c.keys(dev);
        EXPECT_EQ(choose(c.start), std::nullopt) << c.what;
        EXPECT_EQ(result, c.result) << c.what;
        EXPECT_EQ(buffer, c.buffer) << c.what;
    }
}

TEST_F(ChooseListedEntryTest, ThePromptAndTheHighlightedNumberAreInTheErrorColour)
{
    const testing::ScreenWhileWaiting waiting(dev);
    // The idle wait falls between Down and F1, so the screen is captured while entry 2 carries the
    // highlight.
    dev.key(VK_DOWN).idle(2000).key(VK_F1);
    EXPECT_EQ(choose(1), std::nullopt);
    ASSERT_FALSE(waiting.text().empty());
    EXPECT_EQ(waiting.text()[static_cast<std::size_t>(screen_rows - 1)],
              "Use arrow keys to highlight entry, <ENTER> to edit, F1 to quit");
    EXPECT_EQ(waiting.attr_at(0, screen_rows - 1), colour_error);
    // The list starts on row 4, so entry 2 stands on row 5: four columns of number field and nine
    // of text make the 13 compared.
    EXPECT_EQ(waiting.text()[5].substr(0, 13), "2   Banana, 2");
    EXPECT_EQ(waiting.attr_at(0, 5), colour_error);
    EXPECT_EQ(waiting.attr_at(0, 4), colour_information);
    // The highlight has left: the number is back in the information colour.
    EXPECT_EQ(dev.attr_at(0, 5), colour_information);
    EXPECT_EQ(result, 0);
}

TEST_F(ChooseListedEntryTest, NothingToChooseWhenNothingIsListed)
{
    // With the first entry and the next one both 3 the range is empty, whatever the table still
    // holds, and the call returns 0 without a prompt.
    EXPECT_EQ(run([&] { result = choose_listed_entry(3, 3, 3, buffer); }), std::nullopt);
    EXPECT_EQ(result, 0);
    EXPECT_FALSE(screen_shows("Use arrow keys"));
}

TEST_F(ChooseListedEntryTest, TheEntryBeingAddedCannotBeChosenOnTheAddScreens)
{
    std::int32_t first = 1;
    // This listing also puts entry 5 itself in the table, on the row below entry 4, so Down has a
    // pair it could move to.
    show_entries_before(5, first, 3);  // entry 5 is being added below the four
    // With batch addressing off, Down from 4 stays on 4; with it on, Down reaches 5.
    for (const bool batches : {false, true}) {
        batch_addressing = batches;
        dev.key(VK_DOWN).key(VK_RETURN);
        EXPECT_EQ(run([&] { result = choose_listed_entry(first, 5, 4, buffer); }), std::nullopt);
        EXPECT_EQ(buffer, batches ? "5" : "4") << batches;
    }
}

TEST_F(ChooseListedEntryTest, CtrlCCopiesTheChosenEntry)
{
    // Only the kept text is looked at: no display's clipboard tools are used.
    unsetenv("DISPLAY");
    unsetenv("WAYLAND_DISPLAY");
    plat::clip::reset_clipboard();
    // Ctrl-C leaves the choice running, so F1 is still needed to end it.
    dev.key(VK_DOWN).ctrl('c').key(VK_F1);
    choose(1);
    EXPECT_EQ(plat::clip::paste_text(), "Banana, 2");
    plat::clip::reset_clipboard();
}

class OpenHypertextLinkTest : public testing::EditSessionTest {
protected:
    OpenHypertextLinkTest() { HTML_FOLDER = "/var/html"; }

    std::string opened() const
    {
        // The page is the last argument of the latest spawned command; an empty string stands for
        // nothing spawned.
        return help.spawned.empty() ? std::string() : help.spawned.back().back();
    }
};

TEST_F(OpenHypertextLinkTest, TheLinkOpensInTheFolderOfThePages)
{
    open_hypertext_link("Apple, <a href=\"fruit/apple.htm\">12</a>");
    EXPECT_EQ(opened(), "/var/html/fruit/apple.htm");
    HTML_FOLDER.clear();
    open_hypertext_link("Pear, <a href=\"pear.htm\">3</a>");
    EXPECT_EQ(opened(), default_dir + "/pear.htm");
}

TEST_F(OpenHypertextLinkTest, AnEntryWithoutAWholeLinkSaysSo)
{
    // The three texts have no link at all, a file name without its closing quote, and an empty
    // file name.
    for (const char* text : {"Apple, 12", "Apple, <a href=\"apple.htm>12</a>",
                             "Apple, <a href=\"\">12</a>"}) {
        // Escape is queued first because the message box waits for a key.
        dev.key(VK_ESCAPE);
        EXPECT_EQ(run([&] { open_hypertext_link(text); }), std::nullopt) << text;
        EXPECT_TRUE(help.spawned.empty()) << text;
    }
    const testing::ScreenWhileWaiting waiting(dev);
    dev.idle(2000).key(VK_ESCAPE);
    run([] { open_hypertext_link("Apple, 12"); });
    EXPECT_TRUE(waiting.shows("Can't work out the hypertext link")) << dev.text()[10];
}

TEST_F(OpenHypertextLinkTest, CtrlWOpensTheChosenEntrysLinkInAHypertextIndex)
{
    add("Apple, <a href=\"apple.htm\">12</a>");
    std::int32_t top = 1;
    int end_row = 0;
    const std::int32_t next = show_entry_list(top, entry_count, end_row, 0, '\xC4');
    std::string buffer;
    // The run with 0 has to come first: spawned commands accumulate, and its expectation is that
    // none exists yet.
    for (const std::int16_t html : {0, 1}) {
        HTML_INDEX = html;
        dev.ctrl('w').key(VK_F1);
        run([&] { choose_listed_entry(1, next, 1, buffer); });
        EXPECT_EQ(opened(), html ? "/var/html/apple.htm" : "") << html;
    }
}

}  // namespace
}  // namespace veldor
