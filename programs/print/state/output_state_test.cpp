/*
 * Checks which fields the run-state reset restores and which it leaves to the output driver, and
 * that the case folding follows its option.
 */
#include "state/output_state.h"

#include "options/layout_options.h"
#include "library_fixture.h"

#include <gtest/gtest.h>

#include <array>

namespace veldor {
namespace {

// The state and the layout options are global, so both are reset before and after each test.
class OutputStateTest : public testing::LibraryTest {
protected:
    OutputStateTest()
    {
        reset_output_state();
        reset_layout_options();
    }
    ~OutputStateTest() override
    {
        reset_output_state();
        reset_layout_options();
    }
    // Memory for the pool in place of the real entry buffer. The destructor's body runs before
    // this member goes, so the state drops its view of it in time.
    std::array<char, 100> entry_buffer{};
};

TEST_F(OutputStateTest, RunStateResetGivesBackThePoolAndTheLineFlags)
{
    OutputState& state = output_state;
    // A block of 100 bytes with base 30 and next free byte 85: the reset must give back the 55
    // bytes between them.
    state.text_pool = {entry_buffer, 30, 85};
    state.line_buffer = "Apples, 12";
    state.page_sort_count = 4;
    state.to_wp_file = true;
    state.left_column_next = false;
    state.hold_back = 0;
    state.page_open = true;
    state.bold_on = state.underline_on = state.restore_attributes = state.line_started = 1;
    state.to_screen = true;
    state.current_page = 9;
    state.lines_printed = 120;
    state.column = 14;

    reset_output_run_state();

    EXPECT_EQ(state.line_buffer, "");
    EXPECT_EQ(state.page_sort_count, 0);
    EXPECT_FALSE(state.to_wp_file);
    EXPECT_TRUE(state.left_column_next);
    EXPECT_EQ(state.hold_back, READING_HOLD_BACK);
    EXPECT_FALSE(state.page_open);
    EXPECT_EQ(state.bold_on + state.underline_on + state.restore_attributes + state.line_started,
              0);
    EXPECT_EQ(state.text_pool.next_free, 30u);
    EXPECT_EQ(state.text_pool.base, 30u);
    EXPECT_EQ(state.text_pool.end(), 100u);
    // What the driver sets at the start of each output stays for it.
    EXPECT_TRUE(state.to_screen);
    EXPECT_EQ(state.current_page, 9);
    EXPECT_EQ(state.lines_printed, 120);
}

TEST_F(OutputStateTest, CaseFoldFollowsCaseSensitive)
{
    struct Case {
        std::int16_t case_sensitive;
        const char* expected;
    };
    for (const Case& c : {Case{0, "APPLES, RED"}, Case{1, "Apples, red"}}) {
        // The option is set before the choice, because choose_case_fold stores a function and does
        // not look at the option again.
        CASE_SENSITIVE = c.case_sensitive;
        choose_case_fold();
        std::string entry = "Apples, red";
        ASSERT_NE(output_state.case_fold, nullptr);
        output_state.case_fold(entry);
        EXPECT_EQ(entry, c.expected);
    }
}

}  // namespace
}  // namespace veldor
