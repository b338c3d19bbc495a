/*
 * Checks that one character reaches the chosen target and that indent_level replaces the pending
 * text with the right indentation.
 */
#include "layout/output_target.h"

#include "options/layout_options.h"
#include "layout/line_output.h"
#include "state/output_state.h"

#include "output_engine_fixture.h"

#include <gtest/gtest.h>

#include <string>

namespace veldor {
namespace {

class OutputTargetTest : public testing::OutputEngineTest {};

TEST_F(OutputTargetTest, ACharacterGoesToTheScreenTheFileOrThePrinter)
{
    plat::fs::Stream* out = use_wp_file();
    put_output_char('f', out);
    use_printer();
    put_output_char('p', nullptr);
    use_screen();
    set_cursor(3, 2);
    // The stream is passed on purpose: the screen flag is tested first, so the file must still
    // hold just "f".
    put_output_char('s', out);
    EXPECT_EQ(wp_file(), "f");
    EXPECT_EQ(printed_row(0), "p");
    EXPECT_EQ(screen.row_text(2).substr(0, 4), "   s");
}

TEST_F(OutputTargetTest, IndentationIsSpaceTextOrTheIndentationTableRow)
{
    struct Case {
        std::int16_t ind_code;
        std::string space;
        int level;
        std::string pending;
        std::int16_t last_level;
    };
    // Three columns per level are expected: level 1000 gives 3,000 bytes and fits, level 1002
    // gives 3,006 and is dropped.
    const Case cases[] = {
        {0, " ", 2, "      ", 0},
        {0, "&nbsp;", 1, "&nbsp;&nbsp;&nbsp;", 0},
        // An indentation that would reach 3,004 bytes is left out.
        {0, ".", 1000, std::string(3000, '.'), 0},
        {0, ".", 1002, "", 0},
        {1, " ", 3, "<three>", 3},
        {0, " ", -1, "before", 0},
    };
    IND_TABLE[3] = "<three>";
    for (const Case& c : cases) {
        // Without this the level 3 stored by the table case would still be there in the case after
        // it.
        reset_output_target();
        IND_CODE = c.ind_code;
        space_text = c.space;
        output_state.line_buffer = "before";
        output_state.to_screen = true;
        output_state.line_started = 0;
        indent_level(c.level, nullptr, 1, 2);
        EXPECT_EQ(output_state.line_buffer, c.pending) << c.level;
        EXPECT_EQ(last_indent_level, c.last_level) << c.level;
        // A level below 0 returns before anything is emitted, so "before" stays pending. An
        // indentation that is too long still emits an empty text, which pushes "before" to the
        // screen.
        if (c.level >= 0) {
            EXPECT_EQ(output_state.pending_level, 1);
            EXPECT_EQ(output_state.pending_wrap, 2);
            EXPECT_EQ(screen.row_text(0).substr(0, 6), "before");
        }
    }
}

}  // namespace
}  // namespace veldor
