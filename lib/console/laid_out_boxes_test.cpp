// Boxes laid out again at a new size by what they show: prompts and box editors whose width or
// place follows the screen, and questions too wide for a smaller screen. Shown at 132 x 43, each
// is whole at 80 x 25, with what was typed and the cursor where typing goes on, and back as it
// was when the terminal grows again; the answer then is what was typed, before and after.

#include "console/box_editor.h"
#include "console/message_box.h"
#include "console/prompt.h"
#include "console/screen.h"
#include "console/yes_no.h"
#include "console_fixture.h"
#include "indexdata/colours.h"

#include <gtest/gtest.h>

#include <functional>
#include <sstream>
#include <string>
#include <vector>

namespace veldor {
namespace {

const std::string vertical = "\u2502";

// The row of `screen` holding `text`, -1 when none does.
int row_holding(const std::vector<std::string>& screen, const std::string& text)
{
    for (std::size_t row = 0; row < screen.size(); ++row)
        if (screen[row].find(text) != std::string::npos)
            return static_cast<int>(row);
    return -1;
}

class LaidOutBoxTest : public testing::ConsoleTest {
protected:
    LaidOutBoxTest() : ConsoleTest({132, 43}) { dev.set_largest_window({132, 43}); }

    // What the screen shows while the box waits, and where the cursor is, with the characters
    // of its row before it.
    struct Shot {
        std::vector<std::string> rows;
        int cursor_col = -1;
        int cursor_row = -1;
        std::string before_cursor;
    };
    Shot shot() const
    {
        Shot s{dev.text(), dev.cursor().col, dev.cursor().row, {}};
        for (int col = 0; col < s.cursor_col; ++col)
            plat::cp::append_utf8(s.before_cursor, dev.cell_at(col, s.cursor_row).ch);
        return s;
    }

    // The screens while the box waits: after `before` was typed at 132 x 43, after a shrink to
    // 80 x 25 and after growing back; then `after` is typed.
    struct Shots {
        Shot asked, small, back;
    };
    using Keys = std::function<void(plat::con::MemoryDevice&)>;
    void watch(Shots& shots, Keys before, Keys after)
    {
        stage_ = before ? 0 : 1;
        dev.set_refill([this, &shots, before = std::move(before), after = std::move(after)] {
            switch (stage_++) {
            case 0: before(dev); break;
            case 1:
                shots.asked = shot();
                terminal_becomes({80, 25});
                break;
            case 2:
                shots.small = shot();
                terminal_becomes({132, 43});
                break;
            case 3:
                shots.back = shot();
                after(dev);
                break;
            default: break;
            }
        });
    }
    static Keys typing(std::string text)
    {
        return [text = std::move(text)](plat::con::MemoryDevice& d) { d.type(text); };
    }

    void start_screen()
    {
        clear_screen();
        cprintf("the screen under the box");
    }

    int stage_ = 0;
};

// Every word of `text` shows on `screen`.
void expect_words_shown(const std::vector<std::string>& screen, const std::string& text)
{
    std::istringstream words(text);
    for (std::string word; words >> word;)
        EXPECT_NE(row_holding(screen, word), -1) << word;
}

TEST_F(LaidOutBoxTest, APromptIsLaidOutAgainWithWhatWasTypedAndTypingGoesOn)
{
    const std::string long_answer = std::string(60, 'a') + std::string(40, 'b');
    const struct Case {
        const char* prompt;
        PromptLayout layout;
        std::string before, after, answer;
        // On the small screen: the box's title row and field row, whole, and where the field
        // starts; the field shows the end of the answer typed, the cursor after it.
        std::string title, field;
        int field_col, field_row;
    } cases[] = {
        {"as wide as the screen less a margin, from the bottom row",
         [] { return PromptPlace{screen_cols - 6, 4, screen_rows - 11}; }, "search words",
         " more\n", "search words more", vertical + "Enter the text", "search words", 4, 15},
        {"a place past the smaller screen's edges", [] { return PromptPlace{60, 70, 30}; },
         "cats", "kin\n", "catskin", vertical + "Enter the text", "cats", 18, 22},
        {"an answer longer than the field at the smaller size",
         [] { return PromptPlace{screen_cols - 6, 4, 5}; }, long_answer, "c\n",
         long_answer + "c", vertical + "Enter the text", long_answer.substr(100 - 72), 4, 6},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.prompt);
        start_at({132, 43});
        start_screen();
        Shots shots;
        watch(shots, typing(c.before), typing(c.after));
        std::string answer;
        EXPECT_EQ(prompt_once(answer, "Enter the text", c.layout, colour_popup), PROMPT_ENTER);
        EXPECT_EQ(answer, c.answer);

        ASSERT_EQ(shots.small.rows.size(), 25u);
        EXPECT_EQ(shots.small.rows[0], "the screen under the box");
        const std::string& title_row = shots.small.rows[static_cast<std::size_t>(c.field_row - 1)];
        EXPECT_EQ(title_row.find(c.title), static_cast<std::size_t>(c.field_col - 1)) << title_row;
        // The field shows what was typed last, the cursor right after it, inside the box.
        EXPECT_EQ(shots.small.cursor_row, c.field_row);
        EXPECT_LT(shots.small.cursor_col, 79);
        const std::string& row = shots.small.before_cursor;
        const std::string shown = row.substr(row.rfind(vertical) + vertical.size());
        EXPECT_EQ(row.find(vertical), static_cast<std::size_t>(c.field_col - 1)) << row;
        EXPECT_TRUE(shown.ends_with(c.field)) << shots.small.before_cursor;
        EXPECT_TRUE(c.before.ends_with(shown)) << shots.small.before_cursor;
        // Grown back, it is as it was asked, the cursor too.
        EXPECT_EQ(shots.back.rows, shots.asked.rows);
        EXPECT_EQ(shots.back.cursor_col, shots.asked.cursor_col);
        EXPECT_EQ(shots.back.cursor_row, shots.asked.cursor_row);
        // Closed, the box leaves the screen as it was under it.
        EXPECT_EQ(dev.row_text(0), "the screen under the box");
        EXPECT_FALSE(screen_shows("Enter the text"));
    }
}

// The history under a prompt goes with it, as high as the smaller screen lets it be, its
// current item still shown; Down then takes the next item as before.
TEST_F(LaidOutBoxTest, APromptsHistoryIsLaidOutUnderIt)
{
    StringListSet history;
    for (const char* item : {"first", "second", "third", "fourth", "fifth", "sixth", "seventh"})
        string_list_set_add(history, item, 1);
    start_screen();
    Shots shots;
    watch(
        shots, [](plat::con::MemoryDevice& d) { d.key(plat::con::VK_DOWN); },
        [](plat::con::MemoryDevice& d) { d.key(plat::con::VK_DOWN).type("\n"); });
    std::string answer;
    EXPECT_EQ(prompt_with_history(answer, "Enter the text", history, 1,
                                  [] { return PromptPlace{screen_cols - 6, 4, screen_rows - 11}; },
                                  colour_popup),
              PROMPT_ENTER);
    EXPECT_EQ(answer, "third");

    // At 80 x 25 the field is on row 15, and its history from the field's column two rows under
    // it down to row 23, two rows above the bottom: as many items as show there.
    const int field_row = 15;
    EXPECT_EQ(shots.small.rows[field_row], "   " + vertical + "second" + std::string(67, ' ') +
                                               vertical);
    EXPECT_EQ(shots.small.rows[field_row + 3], "    " + vertical + "first  " + vertical);
    EXPECT_EQ(shots.small.rows[field_row + 4], "    " + vertical + "second " + vertical);
    EXPECT_EQ(shots.small.rows[22], "    " + vertical + "fifth  " + vertical);
    EXPECT_EQ(shots.small.rows[23], "    \u2514\u2500\u2500\u2500\u2500\u2500\u2500\u2500\u2518");
    EXPECT_EQ(shots.back.rows, shots.asked.rows);
}

// A box editor as wide as the screen keeps its text through a shrink: the rows around the
// cursor show in the smaller box, and all of it once the terminal grows again.
TEST_F(LaidOutBoxTest, ABoxEditorShowsTheRowsAroundTheCursorInASmallerBox)
{
    const std::string typed = std::string(100, 'a') + std::string(100, 'b');
    start_screen();
    BoxEditor box;
    const auto place = [] { return BoxRect{1, 4, screen_cols - 2, 7}; };
    const BoxRect at = place();
    box_editor_create(box, at.left, at.top, at.right, at.bottom, colour_popup, u"Enter the text",
                      300);
    const BoxEditorGuard guard{box};
    box_editor_follow_screen(box, place);
    Shots shots;
    watch(shots, typing(typed), typing("!\n"));
    std::string text;
    EXPECT_EQ(box_editor_edit(box, text, 0), KEY_ENTER);
    EXPECT_EQ(text, typed + "!");

    // Two rows of 76 at 80 x 25: the text's second and third rows, the cursor after its end.
    EXPECT_EQ(shots.small.rows[5], " " + vertical + std::string(24, 'a') + std::string(52, 'b') +
                                       vertical);
    EXPECT_EQ(shots.small.rows[6], " " + vertical + std::string(48, 'b') + std::string(28, ' ') +
                                       vertical);
    EXPECT_EQ(shots.small.cursor_col, 2 + 48);
    EXPECT_EQ(shots.small.cursor_row, 6);
    EXPECT_NE(shots.small.rows[4].find("Enter the text"), std::string::npos);
    EXPECT_EQ(shots.back.rows, shots.asked.rows);
    EXPECT_EQ(shots.back.cursor_col, shots.asked.cursor_col);
}

// A question or message too wide for the smaller screen is wrapped there, whole, its choices
// under it; grown back it is as it was asked.
TEST_F(LaidOutBoxTest, AQuestionTooWideForTheScreenIsWrapped)
{
    const std::string heading =
        "Apples, the red and green varieties grown in the orchards along the river, "
        "picked late in the autumn, 12";
    const struct Case {
        const char* box;
        std::function<int()> ask;
        std::string answer;
        int expected;
    } cases[] = {
        {"a yes/no question",
         [&] {
             return ask_yes_no(0, "Change?\n" + heading, colour_popup, colour_menu_selected,
                               colour_menu_hot_letter, HELP_PAGE_NOT_READY);
         },
         "y", 1},
        {"a message waiting for a key",
         [&] {
             MessageBox box;
             const MessageBoxGuard guard{box};
             message_box_create(box, heading + "\nPress any key", colour_popup, 5, 30);
             message_box_wait(box);
             return 0;
         },
         "x", 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.box);
        start_at({132, 43});
        start_screen();
        Shots shots;
        watch(shots, nullptr, typing(c.answer));
        EXPECT_EQ(c.ask(), c.expected);
        ASSERT_EQ(shots.small.rows.size(), 25u);
        expect_words_shown(shots.small.rows, heading);
        for (const std::string& row : shots.small.rows)
            EXPECT_EQ(row.find(vertical + "Apples"), row.find("Apples") == std::string::npos
                                                         ? std::string::npos
                                                         : row.find("Apples") - 3);
        if (c.expected == 1) {
            const int yes = row_holding(shots.small.rows, vertical + "Yes" + vertical);
            EXPECT_GT(yes, row_holding(shots.small.rows, "picked"));
            EXPECT_EQ(row_holding(shots.small.rows, vertical + "No " + vertical), yes + 1);
        } else {
            EXPECT_GT(row_holding(shots.small.rows, "Press any key"),
                      row_holding(shots.small.rows, "picked"));
        }
        EXPECT_EQ(shots.back.rows, shots.asked.rows);
        EXPECT_EQ(dev.row_text(0), "the screen under the box");
        EXPECT_EQ(row_holding(dev.text(), "Apples"), -1);
    }
}

// A message box placed from the bottom row stands there again at a new size.
TEST_F(LaidOutBoxTest, AMessageBoxFollowsTheScreensBottomRow)
{
    start_screen();
    Shots shots;
    watch(shots, nullptr, typing("x"));
    MessageBox box;
    const MessageBoxGuard guard{box};
    message_box_create(box, "Enter the text to find\nF1 to cancel", colour_popup, 3,
                       screen_rows - 17);
    message_box_follow_screen(box, [] { return CellPlace{3, screen_rows - 17}; });
    message_box_wait(box);
    EXPECT_EQ(row_holding(shots.asked.rows, "Enter the text to find"), 43 - 17 + 1);
    EXPECT_EQ(row_holding(shots.small.rows, "Enter the text to find"), 25 - 17 + 1);
    EXPECT_EQ(row_holding(shots.small.rows, "F1 to cancel"), 25 - 17 + 2);
    EXPECT_EQ(box.top, 26);
    EXPECT_EQ(shots.back.rows, shots.asked.rows);
}

}  // namespace
}  // namespace veldor
