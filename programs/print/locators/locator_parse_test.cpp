#include "locators/locator_parse.h"

#include <gtest/gtest.h>

#include <optional>
#include <ostream>
#include <string>
#include <string_view>

namespace veldor {
namespace {

using Pos = std::optional<std::size_t>;
constexpr Pos none = std::nullopt;

struct SplitCase {
    std::string_view locator;
    std::size_t from;
    std::string_view copy;
    Pos dot;
    Pos start0, end0, start1, end1, start2, end2;
    bool range;
    Pos next;
};

// Names the case in test listings by its locator and start.
void PrintTo(const SplitCase& c, std::ostream* os)
{
    *os << '"' << c.locator << "\" at " << c.from;
}

class SplitLocatorTest : public ::testing::TestWithParam<SplitCase> {};

TEST_P(SplitLocatorTest, SplitsOneReference)
{
    const SplitCase& c = GetParam();
    ParsedReference reference;
    reference.copy = "left over";
    reference.range = true;
    const Pos next = split_locator(reference, c.locator, c.from);
    EXPECT_EQ(reference.copy, c.copy);
    EXPECT_EQ(reference.dot, c.dot);
    EXPECT_EQ(reference.markup_start[0], c.start0);
    EXPECT_EQ(reference.markup_end[0], c.end0);
    EXPECT_EQ(reference.markup_start[1], c.start1);
    EXPECT_EQ(reference.markup_end[1], c.end1);
    EXPECT_EQ(reference.markup_start[2], c.start2);
    EXPECT_EQ(reference.markup_end[2], c.end2);
    EXPECT_EQ(reference.range, c.range);
    EXPECT_EQ(next, c.next);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, SplitLocatorTest,
    ::testing::Values(
        // The three references of a volume locator, the middle one a range.
        SplitCase{"3.12, 3.15-17, 4.2", 0, "3.12", 1, none, none, none, none, none, none, false, 6},
        SplitCase{"3.12, 3.15-17, 4.2", 6, "3.15", 1, none, none, none, none, none, none, true, 11},
        SplitCase{"3.12, 3.15-17, 4.2", 11, "17", none, none, none, none, none, none, none, false,
                  15},
        SplitCase{"3.12, 3.15-17, 4.2", 15, "4.2", 1, none, none, none, none, none, none, false,
                  none},
        // A hyphen inside braces neither separates nor makes a range.
        SplitCase{"{3-4}.12", 0, "{3-4}.12", 5, 0, 4, none, none, none, none, false, none},
        SplitCase{"12{a,b}-15", 0, "12{a,b}", none, 2, 6, none, none, none, none, true, 8},
        // An unclosed brace runs to the end of the locator.
        SplitCase{"{open-3, 4", 0, "{open-3, 4", none, 0, none, none, none, none, none, false,
                  none},
        // Markup in all three segments; each segment keeps its last run.
        SplitCase{"\\3\\.\\12\\", 0, "\\3\\.\\12\\", 3, 2, 2, 4, 4, 7, 7, false, none},
        // A markup character before a brace group, and one behind it, make one run.
        SplitCase{"\\{x}\\.5", 0, "\\{x}\\.5", 5, 0, 4, none, none, none, none, false, none},
        SplitCase{"7.^{a}^9", 0, "7.^{a}^9", 1, none, none, 2, 6, none, none, false, none},
        // Only the first full stop is the volume's; a caret inside braces changes nothing.
        SplitCase{"2.4.6{^-^}-8", 0, "2.4.6{^-^}", 1, none, none, none, none, 5, 9, true, 11},
        // Blanks behind a comma are skipped; blanks at the end leave nothing to follow.
        SplitCase{"3,   4", 0, "3", none, none, none, none, none, none, none, false, 5},
        SplitCase{"3, ", 0, "3", none, none, none, none, none, none, none, false, none},
        SplitCase{"15-", 0, "15", none, none, none, none, none, none, none, true, none},
        // A NUL ends the locator.
        SplitCase{std::string_view("3\0,4", 4), 0, "3", none, none, none, none, none, none, none,
                  false, none},
        SplitCase{"5", 9, "", none, none, none, none, none, none, none, false, none}));

TEST(PageStartTest, SkipsOpeningMarkupOrTakesTheTildeText)
{
    const struct {
        std::string_view text;
        std::string_view page;
    } cases[] = {
        {"~12~abc", "12"}, {"~12", "12"},         {"\\{b}^12^", "12^"},
        {"3.12", "3.12"},  {"{x}\\3\\.4", "3\\.4"}, {"", ""},
    };
    for (const auto& c : cases) {
        const std::string_view page = page_start(c.text);
        EXPECT_EQ(page, c.page) << c.text;
        EXPECT_TRUE(page.empty() || (page.data() >= c.text.data() &&
                                     page.data() + page.size() <= c.text.data() + c.text.size()));
    }
}

TEST(LocatorValuesTest, ReadsVolumeAndPage)
{
    const struct {
        std::string_view text;
        std::int64_t volume;
        std::int64_t page;
    } cases[] = {
        {"3.12", 3, 12},       {"!!!!.12", -1, 12},   {"12", 0, 12},
        {"iv.\\{x}7", 4, 7},   {"xii", 0, 12},        {"{3-4}.12", 0, 12},
        {"\\5\\.^8^", 5, 8},   {"3.15-17", 3, 15},    {"", 0, 0},
    };
    for (const auto& c : cases) {
        const LocatorValues values = locator_values(c.text);
        EXPECT_EQ(values.volume, c.volume) << c.text;
        EXPECT_EQ(values.page, c.page) << c.text;
    }
}

TEST(LocatorValuesTest, VolumeTextValues)
{
    EXPECT_EQ(volume_value(NO_PREVIOUS_VOLUME), -1);
    EXPECT_EQ(volume_value("3\\"), 3);
    EXPECT_EQ(volume_value("^{a}XIV"), 14);
    EXPECT_EQ(volume_value(""), 0);
}

TEST(CopyLeadingMarkupTest, TakesBraceGroupsAndMarkupCharacters)
{
    EXPECT_EQ(copy_leading_markup("\\{x,y}^3.12", 0), "\\{x,y}^");
    EXPECT_EQ(copy_leading_markup("1, ^2^", 3), "^");
    EXPECT_EQ(copy_leading_markup("3.12", 0), "");
    EXPECT_EQ(copy_leading_markup("{open", 0), "{open");
    EXPECT_EQ(copy_leading_markup("3", 7), "");
}

}  // namespace
}  // namespace veldor
