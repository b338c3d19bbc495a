/*
 * Draws short scripts of steps on a tiny screen and compares the findings of OverdrawFinder, word
 * for word, with the expected ones. Each row of the table goes through findings_of(), which feeds
 * its steps in order to a new finder. Order matters in a script, since a step is judged against
 * what earlier ones left on the cells. A second test drives a finder directly to check that taking
 * the findings empties them.
 */
#include "platform/overdraw_finder.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace veldor::plat::con {
namespace {

// One step of drawing a tiny screen: text at a cell in a colour, or the wait for a key (no
// text).
struct DrawStep {
    int col = 0;
    int row = 0;
    std::u16string_view text = {};
    std::uint16_t attr = 0x07;
    bool wait = false;
};

constexpr DrawStep wait_for_key{.wait = true};

// What the finder tells of `steps` drawn on a 20 x 3 screen, the last one waiting for a key.
std::vector<std::string> findings_of(std::initializer_list<DrawStep> steps)
{
    OverdrawFinder finder;
    for (const DrawStep& step : steps) {
        if (step.wait) {
            finder.screen_shown();
            continue;
        }
        std::vector<Cell> cells;
        // One UTF-16 unit makes one cell, which holds here because no letter or box character in
        // the scripts needs a surrogate pair.
        for (const char16_t ch : step.text)
            cells.push_back({ch, step.attr});
        finder.written(step.col, step.row, cells, {20, 3});
    }
    // Covered text is reported when the screen is shown, so the steps after the last scripted wait
    // need this call.
    finder.screen_shown();
    return finder.take_findings();
}

TEST(OverdrawFinder, FindsTextDrawnOverTextOfTheSameScreen)
{
    struct Case {
        const char* what;
        // The list only refers to its elements; they live as long as `cases` because each Case is
        // initialised in place there.
        std::initializer_list<DrawStep> steps;
        std::vector<std::string> found;
    };
    // In the first row "B - x" starts at column 6: its "B" covers the "z" of "Size", while its
    // blank over the "e" at column 7 adds nothing to the finding. In the cut row 11 characters
    // start at column 14 and would reach column 24, past the last column, 19. Colours 0x4F and
    // 0x1F differ from the default 0x07, which is what puts touching words to the test.
    const Case cases[] = {
        {"a value running into the next column", {{0, 1, u"A - Size "}, {6, 1, u"B - x"}},
         {"row 1 col 6: \"z\" covered in \"A - SiB - x\""}},
        {"a column drawn over a value", {{0, 0, u"A - Size Yes"}, {11, 0, u"B - Font"}},
         {"row 0 col 11: \"s\" covered in \"A - Size YeB - Font\""}},
        {"a box corner on another box's border", {{2, 1, u"└──┘"}, {4, 1, u"┌┐"}},
         {"row 1 col 4: \"─┘\" covered in \"  └─┌┐\""}},
        {"a line cut at the right edge", {{14, 2, u"press ? now"}},
         {"row 2: \"press ? now\" cut at column 20"}},
        {"a box's title on its border", {{0, 1, u"┌──────┐"}, {2, 1, u"Menu"}}, {}},
        {"a count drawn anew in its field", {{0, 0, u"Length"}, {6, 0, u"  13"}, {6, 0, u"   1"}}, {}},
        {"a shorter value drawn where a longer one was",
         {{0, 0, u"A - Yes"}, {4, 0, u"No"}}, {"row 0 col 4: \"Ye\" covered in \"A - Nos\""}},
        {"the same text drawn again", {{0, 0, u"Menu"}, {0, 0, u"Menu"}}, {}},
        {"a window cleared and drawn over a box of the same screen",
         {{0, 0, u"┌──┐"}, {1, 0, u"  "}, {1, 0, u"┌┐"}},
         {"row 0 col 1: \"──\" covered in \"┌┌┐┐\""}},
        {"text where a clear erased text", {{0, 0, u"Menu"}, {0, 0, u"    "}, {1, 0, u"Options"}},
         {}},
        {"a screen drawn anew over text of its own",
         {{0, 0, u"Menu"}, {0, 0, u"    "}, {0, 0, u"Main"}, {1, 0, u"x"}},
         {"row 0 col 1: \"a\" covered in \"Mxin\""}},
        {"a menu opened over the shown screen", {{0, 0, u"Menu"}, wait_for_key, {1, 0, u"Yes"}},
         {}},
        {"a menu over its question box's border, then both closed, putting back what they covered",
         {{0, 1, u"Menu"}, {0, 2, u"Text"}, wait_for_key, {0, 1, u"┌──┐"}, {0, 2, u"│? │"},
          {2, 2, u"┌┐"}, wait_for_key, {2, 2, u" │"}, {0, 1, u"Menu"}, {0, 2, u"Text"}},
         {"row 2 col 3: \"│\" covered in \"│?┌┐\""}},
        {"a label run into its value", {{0, 0, u"A - Errors"}, {10, 0, u"XXXX", 0x4F}},
         {"row 0 col 10: \"XXXX\" drawn against the end of \"A - Errors\""}},
        {"a value run into text drawn before it",
         {{11, 0, u"Zoom"}, {0, 0, u"A - Size "}, {9, 0, u"No", 0x1F}},
         {"row 0 col 9: \"No\" drawn against the start of \"A - Size   Zoom\""}},
        {"text beside text, and a hot letter in its word",
         {{0, 0, u"A - Size "}, {9, 0, u"Yes", 0x1F}, {13, 0, u"Q", 0x4F}, {14, 0, u"uit"},
          {0, 1, u"Keys: I", 0x4F}, {7, 1, u"nspect"}},
         {}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(findings_of(c.steps), c.found) << c.what;
}

TEST(OverdrawFinder, ForgetsWhatItTold)
{
    OverdrawFinder finder;
    const std::vector<Cell> text{{u'a', 7}, {u'b', 7}};
    const std::vector<Cell> other{{u'c', 7}};
    finder.written(0, 0, text, {4, 1});
    finder.written(1, 0, other, {4, 1});
    finder.screen_shown();
    EXPECT_EQ(finder.take_findings().size(), 1u);
    // Nothing is drawn between the two waits, so the "b" covered at column 1 must not be told
    // again.
    finder.screen_shown();
    EXPECT_TRUE(finder.take_findings().empty());
}

}  // namespace
}  // namespace veldor::plat::con
