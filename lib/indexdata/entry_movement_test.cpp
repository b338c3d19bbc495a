#include "indexdata/entry_movement.h"

#include "library_fixture.h"
#include "wide_text.h"

#include <gtest/gtest.h>

#include <string_view>

namespace veldor {
namespace {

using EntryMovement = testing::LibraryTest;
using testing::widen_bytes;

// One table for both widths.
TEST_F(EntryMovement, TheEditorMovesByWordAndField)
{
    struct Case {
        std::string_view text;
        std::size_t pos;
        std::size_t next;
        std::size_t prev;
        std::size_t field;
    };
    constexpr std::string_view entry = "apple,pie, tart sauce, 12, 15";
    const Case cases[] = {
        {entry, 0, 6, 0, 0},     // "apple," has no space: the comma ends the word
        {entry, 7, 11, 6, 6},    // inside "pie"
        {entry, 11, 16, 6, 6},   // at the start of a field: the field before
        {entry, 12, 16, 11, 11}, // inside "tart"
        {entry, 17, 23, 16, 11}, // inside "sauce": its field begins at "tart"
        {entry, 23, 27, 16, 23}, // at the first page number
        {entry, 24, 27, 23, 23}, // in the page numbers: their first character
        {entry, 29, 29, 27, 23}, // at the end it stays there
        {entry, 99, 29, 27, 23}, // past the end counts as the end
        {"a {x, y} b, c", 9, 12, 6, 0},  // a comma in braces separates no fields
        {"a, b", 0, 3, 0, 0},
        {"", 0, 0, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.text) + " @" + std::to_string(c.pos));
        EXPECT_EQ(next_word(c.text, c.pos), c.next);
        EXPECT_EQ(prev_word(c.text, c.pos), c.prev);
        EXPECT_EQ(field_start(c.text, c.pos), c.field);
        const std::u16string wide = widen_bytes(c.text);
        EXPECT_EQ(next_word_wide(wide, c.pos), c.next);
        EXPECT_EQ(prev_word_wide(wide, c.pos), c.prev);
        EXPECT_EQ(field_start_wide(wide, c.pos), c.field);
    }
}

}  // namespace
}  // namespace veldor
