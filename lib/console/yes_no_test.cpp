/*
 * Checks the Yes/No question by scripting keys into a memory screen and reading back its cells,
 * colours and the answer. Keys are queued before the question is asked, because the call does not
 * return until it has an answer. Where a test needs to see the open question, it lets the script
 * run out: the call then ends in ScriptExhausted with the box still on the screen. The other tests
 * check the answers, the restored screen and the size limits.
 */
#include "console/yes_no.h"

#include "console/key_reader.h"
#include "console/keyboard_macros.h"
#include "keys_fixture.h"
#include "indexdata/keyboard_chars.h"
#include "platform/key_layout.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace veldor {
namespace {

using namespace plat::con;

// The box and highlight colours differ, so that attr_at can tell the chosen item from the other
// one.
constexpr std::uint16_t yes_no_box = 0x70;
constexpr std::uint16_t chosen = 0x1F;
constexpr std::uint16_t hot = 0x74;

using Script = std::function<void(MemoryDevice&)>;

class YesNoTest : public testing::KeysTest {};

TEST_F(YesNoTest, TheQuestionIsCentredWithTheMenuUnderIt)
{
    // Down moves the highlight but does not answer, so the menu asks for another key and finds
    // none.
    dev.key(VK_DOWN);
    EXPECT_THROW(ask_yes_no(1, "Delete the entry?\nIt cannot be undone.", yes_no_box, chosen,
                            hot, "delete.htm"),
                 ScriptExhausted);
    // 20 characters: the box runs from column 29 to 51, rows 11 to 14.
    EXPECT_EQ(cells(29, 11, 1), "\xe2\x94\x8c");
    // The longest line has 20 characters and the width is 20 + 2 = 22, so the left edge is (80 -
    // 22) / 2 = 29 and the right edge (80 + 22) / 2 = 51. The text starts one column in.
    EXPECT_EQ(cells(30, 12, 17), "Delete the entry?");
    EXPECT_EQ(cells(30, 13, 20), "It cannot be undone.");
    EXPECT_EQ(dev.attr_at(30, 12), yes_no_box);
    // The menu under the box, its border on row 15 clear of the box's own, its items at column
    // 39 from row 16; Down moved the highlight from Yes to No.
    std::string bottom = "\xe2\x94\x94";
    // The corners stand in columns 29 and 51, which leaves columns 30 to 50, 21 cells, for the
    // line between them.
    for (int i = 0; i < 21; ++i)
        bottom += "\xe2\x94\x80";
    EXPECT_EQ(cells(29, 14, 23), bottom + "\xe2\x94\x98");
    EXPECT_EQ(cells(38, 15, 1), "\xe2\x94\x8c");
    EXPECT_EQ(cells(39, 16, 3), "Yes");
    EXPECT_EQ(cells(39, 17, 2), "No");
    EXPECT_EQ(dev.attr_at(40, 16), yes_no_box);
    EXPECT_EQ(dev.attr_at(40, 17), chosen);
}

TEST_F(YesNoTest, TheDefaultPicksTheFirstItemAndAnswersAnAbandonedQuestion)
{
    // The two expected answers differ only where the question is abandoned, by Esc or F1:
    // ask_yes_no then gives the default, ask_yes_no_nohelp gives -1.
    struct Case {
        const char* what;
        int default_answer;
        Script script;
        int expected;
        int expected_nohelp;
    };
    const std::vector<Case> cases = {
        {"default No, Enter", 0, [](MemoryDevice& d) { d.key(VK_RETURN); }, 0, 0},
        {"default Yes, Enter", 1, [](MemoryDevice& d) { d.key(VK_RETURN); }, 1, 1},
        {"default No, Esc", 0, [](MemoryDevice& d) { d.key(VK_ESCAPE); }, 0, -1},
        {"default Yes, Esc", 1, [](MemoryDevice& d) { d.key(VK_ESCAPE); }, 1, -1},
        {"default Yes, F1", 1, [](MemoryDevice& d) { d.key(VK_F1); }, 1, -1},
        {"Y", 0, [](MemoryDevice& d) { d.type("Y"); }, 1, 1},
        {"y", 0, [](MemoryDevice& d) { d.type("y"); }, 1, 1},
        {"n", 1, [](MemoryDevice& d) { d.type("n"); }, 0, 0},
        {"Down from No wraps to Yes", 0, [](MemoryDevice& d) { d.key(VK_DOWN).key(VK_RETURN); },
         1, 1},
    };
    fill_screen();
    // Compared after every call: a question must put back what its box and menu covered, however
    // it was answered.
    const auto before = dev.text();
    for (const auto& c : cases) {
        // Each call starts from a fresh key reader, so that no state left by the last script can
        // reach the next question.
        reset_key_reader();
        c.script(dev);
        EXPECT_EQ(ask_yes_no(c.default_answer, "Go on?", yes_no_box, chosen, hot, "page.htm"),
                  c.expected)
            << c.what;
        EXPECT_EQ(dev.text(), before) << c.what;
        reset_key_reader();
        c.script(dev);
        EXPECT_EQ(ask_yes_no_nohelp(c.default_answer, "Go on?", yes_no_box, chosen, hot),
                  c.expected_nohelp)
            << c.what;
        EXPECT_EQ(dev.text(), before) << c.what;
    }
}

TEST_F(YesNoTest, AQuestionTooBigForTheScreenIsNotAskedWithoutHelp)
{
    std::string many_lines = "line";
    for (int i = 0; i < 9; ++i)
        many_lines += "\nline";
    std::string eight_lines = "line";
    for (int i = 0; i < 7; ++i)
        eight_lines += "\nline";
    struct Case {
        const char* what;
        std::string question;
        bool fits;
    };
    // These sit on both sides of the limits, a left edge of at least 3 and a bottom edge of at
    // most 25 - 4 = 21. 72 characters give (80 - 74) / 2 = 3, 73 give 5 / 2 = 2; nine lines end at
    // 12 + 9 = 21, ten at 22.
    const std::vector<Case> cases = {
        {"72 characters fit", std::string(72, 'q'), true},
        {"73 characters are too wide", std::string(73, 'q'), false},
        {"nine lines fit", eight_lines + "\nline", true},
        {"ten lines are too tall", many_lines, false},
    };
    for (const auto& c : cases) {
        for (const int default_answer : {0, 1}) {
            reset_key_reader();
            clear_screen();
            // The key typed is the opposite of the default, so the answer 1 - default_answer
            // proves that the question was asked. A refused question gets no key, as it must
            // return without reading one.
            if (c.fits)
                dev.type(default_answer ? "n" : "y");
            const int answer =
                ask_yes_no_nohelp(default_answer, c.question, yes_no_box, chosen, hot);
            EXPECT_EQ(answer, c.fits ? 1 - default_answer : default_answer) << c.what;
            EXPECT_EQ(dev.row_text(24).find("Menu box error") != std::string::npos, !c.fits)
                << c.what;
        }
    }
}

// A question whose line is too long for the screen (a long path) is wrapped between words as
// it is asked, as at a new size: every line stands inside the box, none written over another.
TEST_F(YesNoTest, ALineTooLongForTheScreenIsWrappedInsideTheBox)
{
    const std::string question =
        "Load backup file \"/home/indexer/index data/the history of the northern "
        "counties/smith.vbk\"\ninto a new index called \"smithX\"?";
    EXPECT_THROW(ask_yes_no(0, question, yes_no_box, chosen, hot, "load.htm"), ScriptExhausted);
    const std::string border = "\xe2\x94\x82";
    const std::vector<std::string> rows = dev.text();
    std::string inside;
    int box_rows = 0;
    for (const std::string& row : rows) {
        const std::size_t first = row.find(border);
        const std::size_t last = row.rfind(border);
        // The menu has side borders too, so its rows are told apart by their words; the question
        // itself contains neither "Yes" nor "No".
        if (first == std::string::npos || first == last || row.find("Yes") != std::string::npos ||
            row.find("No") != std::string::npos)
            continue;
        ++box_rows;
        // Offsets here are in bytes, and the border character takes three of them, hence
        // border.size().
        inside += row.substr(first + border.size(), last - first - border.size());
    }
    // The first line is wider than the screen and takes at least two rows; the second line adds
    // one.
    EXPECT_GE(box_rows, 3);
    // What the box shows is the question, the blanks where its lines were wrapped aside.
    const auto without_blanks = [](std::string text) {
        // Padding and LFs go as well, since the rows were joined without them. A line written over
        // another would still show up as lost characters.
        std::erase_if(text, [](char c) { return c == ' ' || c == '\n'; });
        return text;
    };
    EXPECT_EQ(without_blanks(inside), without_blanks(question));
}

}  // namespace
}  // namespace veldor
