/*
 * Plays scripted keys into the dialogs and checks both the answer and the screen. A test queues
 * its keys on `dev` before the call, since the dialog reads them while it runs, and a script that
 * runs out ends in an exception. A finished text edit stays on the screen and can be read
 * afterwards, but a number box is gone by then, so its contents are captured by an idle hook. The
 * last two tests cover a colour setter and the current folder.
 */
#include "console/option_dialogs.h"

#include "console/key_codes.h"
#include "console/key_reader.h"
#include "console/screen.h"
#include "console/string_helpers.h"
#include "indexdata/colours.h"
#include "indexdata/program_options.h"
#include "keys_fixture.h"
#include "platform/files.h"
#include "platform/key_layout.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <utility>
#include <vector>

namespace veldor {
namespace {

using namespace plat::con;
using namespace std::string_view_literals;

class OptionDialogsTest : public testing::KeysTest {};

TEST_F(OptionDialogsTest, EditField)
{
    struct Case {
        const char* what;
        std::function<void(MemoryDevice&)> script;
        int result;
        std::string after;
    };
    // Every case starts from "Jones" with a maximum of 10, so of the twelve letters typed in the
    // last one the first ten remain.
    const Case cases[] = {
        {"a new text", [](MemoryDevice& d) { d.type("Smith\n"); }, 0, "Smith"},
        {"an empty line keeps the text", [](MemoryDevice& d) { d.key(VK_RETURN); }, 0, "Jones"},
        {"Esc deletes it", [](MemoryDevice& d) { d.type("Sm").key(VK_ESCAPE); }, 17, ""},
        {"the abandon key keeps it", [](MemoryDevice& d) { d.type("Sm").key(VK_F1); }, 17,
         "Jones"},
        {"at most the maximum", [](MemoryDevice& d) { d.type("abcdefghijkl\n"); }, 0,
         "abcdefghij"},
    };
    for (const Case& c : cases) {
        std::string name = "Jones";
        c.script(dev);
        EXPECT_EQ(edit_field("author", name, 10), c.result) << c.what;
        EXPECT_EQ(name, c.after) << c.what;
    }
    const std::pair<KeyCode, const char*> endings[] = {
        {KEY_ESCAPE, ""}, {KEY_ABANDON, "Jones"}, {KEY_ENTER, "Jones"}};
    // All three keys are queued at once and each edit below uses up one, so their order must match
    // `endings`.
    dev.key(VK_ESCAPE).key(VK_F1).key(VK_RETURN);
    for (const auto& [ending, after] : endings) {
        std::string name = "Jones";
        EXPECT_EQ(edit_field_key("author", name, 10), ending);
        EXPECT_EQ(name, after);
    }
    EXPECT_EQ(dev.row_text(2), "The current author is Jones");
    // "The current " fills columns 0 to 11, so column 12 is the first letter of the name.
    EXPECT_EQ(dev.attr_at(12, 2), colour_emphasis);
    EXPECT_EQ(dev.row_text(4), "Enter new text or press <ESCAPE> to delete");
    EXPECT_TRUE(dev.row_text(5).starts_with("or press <RETURN> to leave unchanged ==>"));
}

TEST_F(OptionDialogsTest, NumberBoxes)
{
    dev.type("7\n");
    EXPECT_EQ(number_box("copies", 5, 0, 10, -1, -1), 7);
    dev.key(VK_ESCAPE);
    EXPECT_EQ(number_box("copies", 5, 0, 10, -1, -1), 5);
    // A value of -1 is a value, not an abandoned box.
    dev.type("-1\n");
    EXPECT_EQ(number_box("Offset:", 5, -5, 10, 10, 5), -1);

    dev.type("5000000000\n");
    // The answer does not fit in 32 bits, which shows that the number is not narrowed on its way
    // back.
    EXPECT_EQ(ask_number_box("Memory", 1, 0, 9'000'000'000, -1, -1, 0x1F), 5'000'000'000);
    dev.key(VK_F1);
    EXPECT_EQ(ask_number_box("Memory", 1, 0, 9'000'000'000, -1, -1, 0x1F), 1);

}

// The screen as it was while a box waited for a key: the idle hook takes a picture of it.
std::vector<std::string> seen;
// The hook's lambda captures nothing, so it reaches the test's device through this pointer, which
// must be set before a box waits.
const MemoryDevice* seen_device = nullptr;

TEST_F(OptionDialogsTest, TheCentredBoxAsksForTheCurrentValue)
{
    seen_device = &dev;
    SAVE_INTERVAL = 1;
    idle_autosave = [] { seen = seen_device->text(); };
    // Searches the picture taken by the hook, not the live screen, from which the box has already
    // been removed.
    auto shown = [](std::string_view text) {
        for (const std::string& row : seen)
            if (row.find(text) != std::string::npos)
                return true;
        return false;
    };
    // The pause comes before Esc so that the hook runs while the box is still open.
    dev.idle(2000).key(VK_ESCAPE);
    number_box("copies", 5, 0, 10, -1, -1);
    EXPECT_TRUE(shown("Current copies is"));
    dev.idle(2000).key(VK_ESCAPE);
    number_box("Offset:", 5, -5, 10, 10, 5);
    EXPECT_TRUE(shown("Offset:"));
    EXPECT_FALSE(shown("Current Offset"));
    // Gone again, however it ended. (Without the idle hook, which waits for ever on a script
    // used up.)
    idle_autosave = nullptr;
    EXPECT_FALSE(screen_shows("Offset:"));
    // No keys are left, so the wait throws, and the box must be closed during unwinding for the
    // next check to hold.
    EXPECT_THROW(number_box("Offset:", 5, -5, 10, 10, 5), ScriptExhausted);
    EXPECT_FALSE(screen_shows("Offset:"));
}

TEST_F(OptionDialogsTest, PickFromMenu)
{
    // The `sv` suffix keeps the embedded NULs, where a plain C string would end after the first
    // item.
    const auto items = "\rLeft\0\rCentre\0\rRight\0\0"sv;
    dev.key(VK_DOWN).key(VK_RETURN);
    EXPECT_EQ(pick_from_menu(items, 1, 10, 5), 2);
    dev.type("l");
    EXPECT_EQ(pick_from_menu(items, 1, 10, 5), 0);
    dev.key(VK_ESCAPE);
    EXPECT_EQ(pick_from_menu(items, 1, 10, 5), 1);
}

TEST_F(OptionDialogsTest, SetColourAlternate)
{
    set_colour_alternate(0x1E, 1);
    EXPECT_EQ(text_colour, 0x1E);
    set_colour_alternate(0x2F, 0);
    EXPECT_EQ(saved_colour, 0x2F);
    EXPECT_EQ(text_colour, colour_entry_caret);
}

TEST(DriveCurrentDir, TheCurrentFolderWithoutItsRoot)
{
    // Starts with a text of its own to show that the call replaces it and does not append.
    std::string folder = "old";
    ASSERT_EQ(drive_current_dir(3, folder), 0);
    EXPECT_EQ("/" + folder, plat::fs::current_folder());
}

}  // namespace
}  // namespace veldor
