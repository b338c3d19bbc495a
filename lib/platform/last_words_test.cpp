#include "platform/last_words.h"

#include "platform/memory_device.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace veldor::plat::con {
namespace {

using Rows = std::vector<std::string>;

TEST(LastWords, OnlyAScreenTheUserHasNotSeenIsPrinted)
{
    struct Case {
        const char* what;
        Rows seen;
        Rows now;
        std::string printed;
    };
    const Case cases[] = {
        {"answered", {"Copy?", "", "Press any key ==>"}, {"Copy?", "", "Press any key ==>"}, ""},
        {"written after the key", {"Copy?", "", ""},
         {"Copying a to b", "", "Can't close b disk is probably full"},
         "Copying a to b\nCan't close b disk is probably full\n"},
        {"no key taken", {}, {"", "Finished correcting 3 lines", ""},
         "Finished correcting 3 lines\n"},
        {"cleared after the key", {"Copy?"}, {"", ""}, ""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(last_words(c.seen, c.now), c.printed) << c.what;
}

TEST(LastWords, ScreenTextIsTheWindowsRows)
{
    MemoryDevice dev({20, 3});
    dev.write_bytes(2, 0, "caf\x82  ", 0x07);  // é in code page 850, trailing blanks
    const Cell nul{0, 0x07};
    dev.write_cells(0, 2, std::span(&nul, 1));
    dev.write_bytes(1, 2, "x", 0x07);
    EXPECT_EQ(screen_text(dev), (Rows{"  café", "", " x"}));
    EXPECT_EQ(screen_text(dev), dev.text());
}

// The watch passes everything on and notes the screen at each key taken; once the program has
// decided to end, windows closed on the way out do not change what it leaves.
TEST(LastWords, TheWatchKeepsWhatTheProgramWroteAfterTheLastKey)
{
    MemoryDevice dev({40, 3});
    dev.type("y");
    LastWordsWatch watch(dev);
    set_device(&watch);

    watch.write_bytes(0, 0, "Overwrite (Y or N)?", 0x07);
    EXPECT_EQ(watch.read_input().key.unicode, u'y');
    EXPECT_EQ(watch.words(), "");
    watch.write_bytes(0, 2, "Can't close out disk is probably full", 0x0C);
    EXPECT_EQ(dev.row_text(2), "Can't close out disk is probably full");
    note_program_end();
    watch.write_bytes(0, 2, "                                     ", 0x07);
    EXPECT_EQ(watch.words(), "Overwrite (Y or N)?\nCan't close out disk is probably full\n");

    set_device(nullptr);
}

}  // namespace
}  // namespace veldor::plat::con
