#include "output/left_out_entries.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace veldor {
namespace {

// The message names each entry left out, cut to the width, as many as the screen lists, and
// counts the rest.
TEST(LeftOutEntriesTest, TheReportNamesTheEntriesAndCountsThoseItCannotList)
{
    const struct {
        std::vector<std::string> entries;
        int width;
        std::size_t listed;
        std::string report;
    } cases[] = {
        {{"\x9Drsted, 140"}, 60, 5,
         "1 entry left out: code page 437 files it under\n"
         "no letter, or under a letter of another batch\n  \x9Drsted, 140"},
        {{"\x9Drsted, 140", "\x9Dstergaard, 57", "\x9Dresund, 8"}, 8, 2,
         "3 entries left out: code page 437 files them under\n"
         "no letter, or under a letter of another batch\n  \x9Drsted, \n  \x9Dstergaa\n"
         "  and 1 more"},
    };
    for (const auto& c : cases) {
        LeftOutEntries left_out;
        EXPECT_TRUE(left_out.empty());
        for (const std::string& entry : c.entries)
            left_out.add(entry);
        EXPECT_FALSE(left_out.empty());
        EXPECT_EQ(left_out.report(437, c.width, c.listed), c.report);
    }
}

}  // namespace
}  // namespace veldor
