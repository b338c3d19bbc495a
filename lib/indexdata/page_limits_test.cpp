/*
 * Tests the range check in both modes: the finding bits for parsed reference texts, and the
 * findings box driven by scripted keys. The limits are globals that the tests assign directly
 * before calling the check, so the order of assignments and calls within a test matters. The
 * interactive tests look at the return value, the globals an answer changes and the text on the
 * screen.
 */
#include "indexdata/page_limits.h"

#include "console/screen_redraw.h"
#include "console_fixture.h"
#include "indexdata/index_definition.h"
#include "page_ref_fixture.h"
#include "platform/key_layout.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace veldor {
namespace {

using testing::PageRefStore;

class PageLimitsTest : public testing::ConsoleTest {
protected:
    int flags(std::string_view page_part)
    {
        // Each list also gets a see reference to 1000, which would raise RANGE_PAGE_HIGH under the
        // limit of 200 set later if cross-references were counted.
        const int n = refs.parse(page_part, " ^see^ 1000");
        return check_page_ranges(refs.list, n, false);
    }
    PageRefStore refs;
};

TEST_F(PageLimitsTest, FlagsOverStartsAndEnds)
{
    EXPECT_EQ(flags("12, xiv"), 0);
    // The highest volume is still 0 here, so volume 1 is already above it.
    EXPECT_EQ(flags("1.12"), RANGE_VOLUME_PRESENT);
    USING_VOLUME_NUMBERS = 1;
    EXPECT_EQ(flags("1.12"), RANGE_VOLUME_HIGH);
    HIGHEST_ACCEPTABLE_VOLUME = 4;
    // The limits are inclusive: volume 4 passes a limit of 4, while the range end 5 below does
    // not.
    EXPECT_EQ(flags("1.12-4.3"), 0);
    EXPECT_EQ(flags("1.12-5.3"), RANGE_VOLUME_HIGH);
    LOWEST_ACCEPTABLE_VOLUME = 2;
    EXPECT_EQ(flags("1.12"), RANGE_VOLUME_LOW);
    LOWEST_ACCEPTABLE_PAGE = 10;
    HIGHEST_ACCEPTABLE_PAGE = 200;
    EXPECT_EQ(flags("5, 20"), RANGE_PAGE_LOW);
    EXPECT_EQ(flags("20-201"), RANGE_PAGE_HIGH);
    LOWEST_ACCEPTABLE_ROMAN_PAGE = 2;
    HIGHEST_ACCEPTABLE_ROMAN_PAGE = 10;
    // The limits set so far stay in force; i is 1, below 2, and xii is 12, above 10, so both bits
    // come back together.
    EXPECT_EQ(flags("i, xii"), RANGE_ROMAN_PAGE_LOW | RANGE_ROMAN_PAGE_HIGH);
    // A text that is neither arabic nor roman counts as roman 0.
    EXPECT_EQ(flags("A"), RANGE_ROMAN_PAGE_LOW);
    HIGHEST_ACCEPTABLE_ROMAN_VOLUME = 3;
    LOWEST_ACCEPTABLE_ROMAN_VOLUME = 2;
    // Page 20 lies within 10 to 200, so only the volumes 1 and 4 are found outside 2 to 3.
    EXPECT_EQ(flags("i.20, iv.20"), RANGE_ROMAN_VOLUME_LOW | RANGE_ROMAN_VOLUME_HIGH);
}

TEST_F(PageLimitsTest, FindingsBoxModify)
{
    LOWEST_ACCEPTABLE_PAGE = 10;
    const int n = refs.parse("5, xx");
    HIGHEST_ACCEPTABLE_ROMAN_PAGE = 10;
    // The x is ignored and the question goes on waiting; the m then ends it.
    dev.type("x").type("m");
    EXPECT_EQ(check_page_ranges(refs.list, n, true), -1);
    EXPECT_EQ(USING_VOLUME_NUMBERS, 0);
}

TEST_F(PageLimitsTest, FindingsBoxShowsEachFinding)
{
    LOWEST_ACCEPTABLE_PAGE = 10;
    HIGHEST_ACCEPTABLE_ROMAN_PAGE = 10;
    // With 2 already set, the volume question is not asked and the volume is reported as present.
    USING_VOLUME_NUMBERS = 2;
    const int n = refs.parse("5, xx, 3.40");
    // No key is scripted, so waiting for the answer throws, and the findings can be read from the
    // screen.
    EXPECT_THROW(check_page_ranges(refs.list, n, true), plat::con::ScriptExhausted);
    EXPECT_EQ(cells(20, 11, 22), "Page number too low: 5");
    EXPECT_TRUE(screen_shows("Roman page number too high: xx"));
    EXPECT_TRUE(screen_shows("Volume number present: 3"));
    EXPECT_TRUE(screen_shows("Press A to accept M to Modify ==>"));
}

TEST_F(PageLimitsTest, AcceptingAsksForTheHighestVolume)
{
    LOWEST_ACCEPTABLE_PAGE = 10;
    const int n = refs.parse("5");
    // Escape abandons the volume prompt, which leaves the limit at 0 although accepting has
    // already set USING_VOLUME_NUMBERS to 1.
    dev.type("a").key(plat::con::VK_ESCAPE);
    EXPECT_EQ(check_page_ranges(refs.list, n, true), 0);
    EXPECT_EQ(USING_VOLUME_NUMBERS, 1);
    EXPECT_EQ(HIGHEST_ACCEPTABLE_VOLUME, 0);
    EXPECT_FALSE(screen_shows("Page number too low"));
}

TEST_F(PageLimitsTest, FirstVolumeAsksWhetherTheIndexUsesThem)
{
    const int n = refs.parse("3.40");
    // The n answers the volume question and the m the findings box that follows it.
    dev.type("n").type("m");
    EXPECT_EQ(check_page_ranges(refs.list, n, true), -1);
    EXPECT_EQ(USING_VOLUME_NUMBERS, 2);
    dev.type("y").type("7\n");
    // Back to 0, or the second check would not ask about volume numbers again.
    USING_VOLUME_NUMBERS = 0;
    EXPECT_EQ(check_page_ranges(refs.list, n, true), 0);
    EXPECT_EQ(USING_VOLUME_NUMBERS, 1);
    EXPECT_EQ(HIGHEST_ACCEPTABLE_VOLUME, 7);
}

// The findings question stands over the entry it is about: a resize while it waits keeps the
// screen as it shows, the findings and their question whole, and a screen beneath that draws
// itself waits until it is answered; the answer then acts as without the resize.
TEST_F(PageLimitsTest, TheFindingsQuestionKeepsTheScreenThroughAResize)
{
    // The first size equals the starting one; the second really shrinks the screen.
    for (const plat::con::Size size : {plat::con::Size{100, 30}, plat::con::Size{80, 25}}) {
        SCOPED_TRACE(size.cols);
        start_at({100, 30});
        int draws = 0;
        const RedrawOnResize beneath{counted_screen(draws, "the screen beneath")};
        // The position holds the row in its high byte, so the entry stands in row 4, column 0,
        // where it is looked for below.
        cprintf("%h5, xx", 4 * 256);
        LOWEST_ACCEPTABLE_PAGE = 10;
        const int n = refs.parse("5, xx");
        std::vector<std::string> shown;
        int stage = 0;
        // The first refill only resizes and supplies no key; the second copies the screen before
        // typing m, because the answer closes the box.
        dev.set_refill([&] {
            if (stage++ == 0) {
                terminal_becomes(size);
                return;
            }
            shown = dev.text();
            dev.type("m");
        });
        EXPECT_EQ(check_page_ranges(refs.list, n, true), -1);
        EXPECT_EQ(draws, 0);
        // Must stop the test on failure, since the rows are indexed next.
        ASSERT_EQ(static_cast<int>(shown.size()), size.rows);
        EXPECT_EQ(shown[4], "5, xx");
        // In the box, after its left border at column 19.
        EXPECT_EQ(shown[11].find("\u2502Page number too low: 5"), 19u) << shown[11];
        EXPECT_EQ(shown[13].find("\u2502Press A to accept M to Modify ==>"), 19u) << shown[13];
    }
}

}  // namespace
}  // namespace veldor
