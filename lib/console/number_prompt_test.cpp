/*
 * Checks the number box by scripting keys on an in-memory screen, running the prompt and reading
 * back the result, the cells and their colours. The fixture owns one prompt; a test creates it,
 * scripts the keys before number_prompt_run, and inspects the box while it is still open. When a
 * script has no closing key, the run ends in ScriptExhausted, which lets a test look at the screen
 * in the middle of typing. The last test calls number_text_check directly for the edges of the
 * 64-bit range.
 */
#include "console/number_prompt.h"

#include "console/key_reader.h"
#include "console/keyboard_macros.h"
#include "console/prompt.h"
#include "keys_fixture.h"
#include "indexdata/keyboard_chars.h"
#include "platform/key_layout.h"

#include <gtest/gtest.h>

#include <functional>
#include <limits>
#include <string>
#include <vector>

namespace veldor {
namespace {

using namespace plat::con;

// Four different colours, so an attribute read from the screen tells which part of the prompt drew
// the cell.
constexpr std::uint16_t box_colour = 0x70;
constexpr std::uint16_t edit_colour = 0x1F;
constexpr std::uint16_t question_colour = 0x74;
constexpr std::uint16_t warning_colour = 0x4E;
constexpr std::int64_t lowest = std::numeric_limits<std::int64_t>::min();
constexpr std::int64_t highest = std::numeric_limits<std::int64_t>::max();

using Script = std::function<void(MemoryDevice&)>;

class NumberPromptTest : public testing::KeysTest {
protected:
    // Closes the box also when a test fails early or leaves the prompt open after an exception.
    ~NumberPromptTest() override { number_prompt_destroy(prompt); }

    void create(std::string_view question, std::int64_t value, std::int64_t minimum,
                std::int64_t maximum, int column = -1, int row = -1)
    {
        number_prompt_create(
            prompt, question,
            {.value = value, .minimum = minimum, .maximum = maximum,
             .colours = {box_colour, edit_colour, question_colour, warning_colour},
             .column = column, .row = row});
    }
    // Turns the row counted from the box's top border into a screen row. It is read from the
    // window each time, so it stays right after the box has moved.
    int entry_row() const { return prompt.window->top + prompt.entry_row; }
    int first_column() const { return prompt.window->left + 1; }

    NumberPrompt prompt;
};

TEST_F(NumberPromptTest, TheBoxIsPlacedAndDrawn)
{
    struct Case {
        const char* what;
        std::string question;
        int column, row;
        int left, top, right, bottom;
    };
    // On 80 columns by 25 rows, a box 28 wide is centred at (80 - 28) / 2 = 26, and one line of
    // question gives the top (25 - 3) / 2 = 11 and the bottom 11 + 5 = 16. The 77-character
    // question needs 79 columns; from column 1 it would reach column 80, and the window brings it
    // back to 0.
    const std::vector<Case> cases = {
        {"centred, at least 28 wide", "How many copies?", -1, -1, 26, 11, 54, 16},
        {"as wide as the question", std::string(40, 'q'), -1, -1, 19, 11, 61, 16},
        {"two lines", "First\nSecond line", -1, -1, 26, 10, 54, 16},
        {"pulled up and left onto the screen", "Copies?", 70, 22, 50, 18, 78, 23},
        {"near the corner it stays", "Copies?", 2, 1, 2, 1, 30, 6},
        {"too wide: the window pulls it on", std::string(77, 'q'), 1, 1, 0, 1, 79, 6},
    };
    for (const auto& c : cases) {
        create(c.question, 5, 1, 100, c.column, c.row);
        const TextWindow& w = *prompt.window;
        EXPECT_EQ(w.left, c.left) << c.what;
        EXPECT_EQ(w.top, c.top) << c.what;
        EXPECT_EQ(w.right, c.right) << c.what;
        EXPECT_EQ(w.bottom, c.bottom) << c.what;
        EXPECT_EQ(prompt.column, w.left) << c.what;
        EXPECT_EQ(prompt.row, w.top) << c.what;
        const std::string first_line = c.question.substr(0, c.question.find('\n'));
        // The comparison stops at the first line of the question and at the right border.
        const int shown = std::min<int>(static_cast<int>(first_line.size()), w.right - w.left - 1);
        EXPECT_EQ(cells(w.left + 1, w.top + 1, shown), first_line.substr(0, shown)) << c.what;
        EXPECT_EQ(dev.attr_at(w.left + 1, w.top + 1), question_colour) << c.what;
        EXPECT_EQ(cells(w.left + 1, entry_row() + 1, 6), "Min: 1") << c.what;
        EXPECT_EQ(cells(w.left + 1, entry_row() + 2, 8), "Max: 100") << c.what;
        EXPECT_EQ(dev.attr_at(w.left + 1, entry_row() + 2), box_colour) << c.what;
        number_prompt_destroy(prompt);
    }
}

TEST_F(NumberPromptTest, KeysTypeANumberWithinTheLimits)
{
    struct Case {
        const char* what;
        std::int64_t value, minimum, maximum;
        Script script;
        std::int64_t expected;
        int status;
        std::uint16_t min_colour, max_colour;
    };
    const auto b = box_colour;
    const auto w = warning_colour;
    // A case with status 0 gets its final Return from the loop, so its script holds just the keys
    // before it. The last two colours are those of the Min and Max lines after the run; accepting
    // a number doesn't redraw them, so the warning of an earlier refusal stays.
    const std::vector<Case> cases = {
        {"the initial value", 42, 1, 100, [](MemoryDevice&) {}, 42, 0, b, b},
        {"250 is refused, then 2 after two Backspaces", 5, 1, 100,
         [](MemoryDevice& d) { d.type("250").key(VK_RETURN).key(VK_BACK).key(VK_BACK); }, 2, 0,
         b, w},
        {"0 is refused as below the minimum", 5, 1, 100,
         [](MemoryDevice& d) { d.type("0").key(VK_RETURN).type("7"); }, 7, 0, w, b},
        {"a refusal the other way swaps the colours", 5, 1, 100,
         [](MemoryDevice& d) {
             // The first Return refuses 0 and marks Min. The second 0 makes "00", two Backspaces
             // empty it, and 500 is refused, which marks Max and gives Min its colour back. One
             // more Backspace leaves 50 for the final Return.
             d.type("0").key(VK_RETURN).type("0").key(VK_BACK).key(VK_BACK).type("500")
                 .key(VK_RETURN).key(VK_BACK);
         }, 50, 0, b, w},
        {"'-' after a digit is ignored", 5, 1, 100, [](MemoryDevice& d) { d.type("5-3"); }, 53,
         0, b, b},
        {"a sign first", 5, -100, 100, [](MemoryDevice& d) { d.type("-42"); }, -42, 0, b, b},
        {"a plus first", 5, -100, 100, [](MemoryDevice& d) { d.type("+7+"); }, 7, 0, b, b},
        {"letters are ignored", 5, 1, 100, [](MemoryDevice& d) { d.type("1a2"); }, 12, 0, b, b},
        {"twenty digits stop after 19", 5, lowest, highest,
         [](MemoryDevice& d) { d.type("12345678901234567890"); }, 1234567890123456789, 0, b, b},
        {"a sign counts among the 19", 5, lowest, highest,
         [](MemoryDevice& d) { d.type("-12345678901234567890"); }, -123456789012345678, 0, b,
         b},
        {"Backspace on the selected 100 leaves 10; a digit replaces it", 100, 1, 1000,
         [](MemoryDevice& d) { d.key(VK_BACK).type("7"); }, 7, 0, b, b},
        {"End keeps the text", 12, 1, 1000, [](MemoryDevice& d) { d.key(VK_END).type("3"); },
         123, 0, b, b},
        {"Right keeps the text", 12, 1, 1000, [](MemoryDevice& d) { d.key(VK_RIGHT).type("4"); },
         124, 0, b, b},
        {"any other key clears it", 12, 1, 1000, [](MemoryDevice& d) { d.type("x5"); }, 5, 0, b,
         b},
        {"an empty text is 0", 5, -10, 10, [](MemoryDevice& d) { d.key(VK_HOME); }, 0, 0, b, b},
        {"a lone sign is 0", 5, -10, 10, [](MemoryDevice& d) { d.type("-"); }, 0, 0, b, b},
        {"a number beyond 64 bits is above the maximum", 5, 0, highest,
         [](MemoryDevice& d) { d.type("9999999999999999999").key(VK_RETURN).key(VK_ESCAPE); },
         -1, -1, b, w},
        {"Esc", 5, 1, 100, [](MemoryDevice& d) { d.type("7").key(VK_ESCAPE); }, -1, -1, b, b},
        {"F1", 5, 1, 100, [](MemoryDevice& d) { d.key(VK_F1); }, -1, -1, b, b},
        {"moving the box keeps the text", 12, 1, 1000,
         [](MemoryDevice& d) {
             // The moving keys don't end the selection, so End still finds 12 selected and keeps
             // it, and the 3 makes 123.
             d.key(VK_RIGHT, STATE_LEFT_ALT | STATE_SHIFT).key(VK_UP, STATE_LEFT_ALT | STATE_SHIFT)
                 .key(VK_END).type("3");
         }, 123, 0, b, b},
    };
    for (const auto& c : cases) {
        // Each case starts with a fresh key reader, so nothing from the case before reaches its
        // script.
        reset_key_reader();
        create("How many?", c.value, c.minimum, c.maximum);
        c.script(dev);
        if (c.status == 0)
            dev.key(VK_RETURN);
        // 99 is neither result, so a status that was never written would show.
        int status = 99;
        EXPECT_EQ(number_prompt_run(prompt, &status), c.expected) << c.what;
        EXPECT_EQ(status, c.status) << c.what;
        // The places are worked out after the run, so they are right for the case that moves the
        // box too.
        EXPECT_EQ(dev.attr_at(first_column(), entry_row() + 1), c.min_colour) << c.what;
        EXPECT_EQ(dev.attr_at(first_column(), entry_row() + 2), c.max_colour) << c.what;
        number_prompt_destroy(prompt);
    }
}

TEST_F(NumberPromptTest, TheSelectedValueShowsInverseUntilTheFirstOtherKey)
{
    create("How many?", 100, 1, 1000);
    const int col = first_column();
    const int row = entry_row();
    // Backspace alone leaves "10" selected; the script then runs out and the run stops there, with
    // the screen as it was.
    dev.key(VK_BACK);
    EXPECT_THROW(number_prompt_run(prompt, nullptr), ScriptExhausted);
    EXPECT_EQ(cells(col, row, 3), "10 ");
    EXPECT_EQ(dev.attr_at(col, row), inverse_colour(edit_colour));
    // The cell of the removed digit goes back to the box colour, not to that of the number.
    EXPECT_EQ(dev.attr_at(col + 2, row), box_colour);
    EXPECT_EQ(dev.cursor().col, col + 2);

    reset_key_reader();
    // The second run starts again from the initial 100, selected. The 7 clears all three cells and
    // is drawn in the plain edit colour.
    dev.type("7");
    EXPECT_THROW(number_prompt_run(prompt, nullptr), ScriptExhausted);
    EXPECT_EQ(cells(col, row, 3), "7  ");
    EXPECT_EQ(dev.attr_at(col, row), edit_colour);
    EXPECT_EQ(dev.cursor().col, col + 1);
}

TEST_F(NumberPromptTest, TheBoxMovesAndClosesCleanly)
{
    fill_screen();
    // Keeps the filled screen's text, to show at the end that closing the moved box brings back
    // what it covered.
    const auto before = dev.text();
    create("How many?", 12, 1, 100, 10, 5);
    dev.key(VK_LEFT, STATE_LEFT_ALT | STATE_SHIFT).key(VK_DOWN, STATE_LEFT_ALT | STATE_SHIFT)
        .key(VK_RETURN);
    EXPECT_EQ(number_prompt_run(prompt, nullptr), 12);
    EXPECT_EQ(prompt.column, 9);
    EXPECT_EQ(prompt.row, 6);
    // The box is now at column 9, row 6, and the question starts one cell inside its corner.
    EXPECT_EQ(cells(10, 7, 9), "How many?");
    number_prompt_destroy(prompt);
    EXPECT_EQ(dev.text(), before);
}

TEST_F(NumberPromptTest, NumberTextsAreCheckedWithoutWrapping)
{
    struct Case {
        std::string text;
        std::int64_t minimum, maximum;
        int verdict;
        std::int64_t value;  // when within the limits
    };
    // The range's two ends are accepted with their exact values, and one step beyond either is
    // refused on its own side. A wrapped sum would turn up with the other sign or within the
    // limits.
    const std::vector<Case> cases = {
        {"", -5, 5, 0, 0},
        {"-", -5, 5, 0, 0},
        {"+", -5, 5, 0, 0},
        {"150", 1, 100, 1, 0},
        {"0", 1, 100, -1, 0},
        {"9223372036854775807", lowest, highest, 0, highest},
        {"-9223372036854775808", lowest, highest, 0, lowest},
        {"9223372036854775808", lowest, highest, 1, 0},
        {"9999999999999999999", lowest, highest, 1, 0},
        {"-9223372036854775809", lowest, highest, -1, 0},
        {"-99999999999999999999", lowest, highest, -1, 0},
    };
    for (const auto& c : cases) {
        // No case expects 12345, so an accepted text that left value unwritten would fail.
        std::int64_t value = 12345;
        EXPECT_EQ(number_text_check(c.text, c.minimum, c.maximum, value), c.verdict) << c.text;
        // The value is compared only for accepted texts, since a number too large for 64 bits
        // leaves it as it was.
        if (c.verdict == 0) {
            EXPECT_EQ(value, c.value) << c.text;
        }
    }
}

}  // namespace
}  // namespace veldor
