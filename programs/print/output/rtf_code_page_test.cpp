#include "output/rtf_code_page.h"

#include <gtest/gtest.h>

namespace veldor {
namespace {

TEST(NamingCodePage, TheHeadersCodePageBecomesTheTextsAndNothingElseChanges)
{
    struct Case {
        std::string_view header;
        int code_page;
        std::string_view named;
    };
    const Case cases[] = {
        {"\\ansi\\ansicpg850\\deff0\r\n{\\fonttbl}", 437,
         "\\ansi\\ansicpg437\\deff0\r\n{\\fonttbl}"},
        {"\\ansicpg850 ", 1252, "\\ansicpg1252 "},
        {"{\\rtf1\\ansi\\ansicpg1252}", 850, "{\\rtf1\\ansi\\ansicpg850}"},
        // Every one of them, up to the end of the header.
        {"\\ansicpg1\\ansicpg22", 437, "\\ansicpg437\\ansicpg437"},
        // No code page named: nothing to make right.
        {"{\\rtf1\\ansi\\deff0", 437, "{\\rtf1\\ansi\\deff0"},
        // An escaped backslash is text, and a word without its number is not the control word.
        {"\\\\ansicpg850 \\ansicpg", 437, "\\\\ansicpg850 \\ansicpg"},
        {"\\\\\\ansicpg850", 437, "\\\\\\ansicpg437"},
        {"", 437, ""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(naming_code_page(c.header, c.code_page), c.named) << c.header;
}

}  // namespace
}  // namespace veldor
