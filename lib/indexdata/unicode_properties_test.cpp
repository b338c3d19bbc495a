/*
 * Checks the name, case and base letter lookups against fixed tables of expected values, then the
 * pair list against the single lookup. The tables mix values answered by ICU with the program's
 * own entries and with values at or beyond the end of the plane.
 */
#include "indexdata/unicode_properties.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace veldor {
namespace {

TEST(UnicodePropertiesTest, NamesWithTheProgramsOwnEntries)
{
    struct Case {
        std::uint32_t value;
        // A std::string makes EXPECT_EQ compare the characters, not two pointers.
        std::string name;
    };
    const std::vector<Case> cases = {
        {0x0000, "0 = End"},
        {0x0001, "[ctrl]"},
        {0x007F, "[ctrl]"},
        {0x0085, "[ctrl]"},
        {0x0041, "LATIN CAPITAL LETTER A"},
        {0x0161, "LATIN SMALL LETTER S WITH CARON"},
        {0x03C2, "GREEK SMALL LETTER FINAL SIGMA"},
        {0x20AC, "EURO SIGN"},
        {0xFFFE, "[not a character]"},
        {0xFFFF, "[not a character]"},
        {0xD800, "UNKNOWN"},   // a surrogate
        {0xE000, "UNKNOWN"},   // private use
        {0xFDD0, "UNKNOWN"},   // a noncharacter without an entry of its own
        {0x10000, "UNKNOWN"},  // beyond the plane
    };
    for (const Case& c : cases)
        EXPECT_EQ(unicode_name(c.value), c.name) << std::hex << c.value;
}

// The special entries apply to lowering only: U+00B5 still gets its upper case U+039C from ICU,
// and U+00DF is its own simple upper case.
TEST(UnicodePropertiesTest, CaseMappingsWithTheProgramsOwnLowerCases)
{
    struct Case {
        std::uint32_t value;
        std::uint32_t lower;
        std::uint32_t upper;
    };
    const std::vector<Case> cases = {
        {'A', 'a', 'A'},
        {'a', 'a', 'A'},
        {0x0160, 0x0161, 0x0160},
        {0x0161, 0x0161, 0x0160},
        {0x03A3, 0x03C3, 0x03A3},
        {0x03C2, 0x03C2, 0x03A3},
        {0x00B5, 0x03BC, 0x039C},  // micro sign lowers to mu
        {0x00DF, 's', 0x00DF},     // eszett lowers to s
        {0x0130, 0x0307, 0x0130},  // capital I with dot lowers to the dot
        {0x023A, 'A', 0x023A},     // A with stroke lowers to A
        {0x1E9E, 0x00DF, 0x1E9E},
        {0x4E00, 0x4E00, 0x4E00},
        {0x10400, 0x10400, 0x10400},  // beyond the plane: its own case
    };
    for (const Case& c : cases) {
        EXPECT_EQ(unicode_lower(c.value), c.lower) << std::hex << c.value;
        EXPECT_EQ(unicode_upper(c.value), c.upper) << std::hex << c.value;
    }
}

TEST(UnicodePropertiesTest, BaseLetters)
{
    struct Case {
        std::uint32_t value;
        std::uint32_t base;
    };
    // The rows follow the ways a base is found, and the last row holds values that stay as they
    // are. U+00E6 is there because only the capital U+00C6 has an entry, and its name has two
    // letters where one is needed.
    const std::vector<Case> cases = {
        {0x00E9, 'e'}, {0x00C7, 'C'}, {0x0161, 's'}, {0x1EA0, 'A'},  // decompositions
        {0x0141, 'L'}, {0x0111, 'd'}, {0x00F8, 'o'}, {0x0131, 'i'},  // from their names
        {0x212B, 'A'}, {0x2260, '='},                                // symbols
        {0x00C6, 'E'}, {0x00DF, 's'}, {0x0184, '6'},                 // the program's own
        {'a', 'a'},    {0x20AC, 0x20AC}, {0x03B1, 0x03B1}, {0x00E6, 0x00E6},
    };
    for (const Case& c : cases)
        EXPECT_EQ(unicode_base_letter(c.value), c.base) << std::hex << c.value;

    // The first letter is resolved through its name, the two accented ones through decomposition;
    // the 'd', the space and the euro sign have no base and must survive.
    std::u16string text = u"\u0141\u00f3d\u017a \u20ac";
    base_letters_wide(text);
    EXPECT_EQ(text, u"Lodz \u20ac");
}

TEST(UnicodePropertiesTest, BaseLetterPairsAreOrderedAndEnded)
{
    const auto& pairs = base_letter_pairs();
    ASSERT_GT(pairs.size(), 1u);
    EXPECT_EQ(pairs.back(), (std::pair<std::uint32_t, std::int16_t>{0, 0}));
    // Stops short of the end marker, whose zeros would fail these range checks.
    for (std::size_t i = 0; i + 1 < pairs.size(); ++i) {
        EXPECT_GE(pairs[i].first, 128u);
        EXPECT_GT(pairs[i].second, 0);
        EXPECT_LT(pairs[i].second, 128);
        EXPECT_EQ(unicode_base_letter(pairs[i].first), static_cast<std::uint32_t>(pairs[i].second));
        // The last real pair has only the marker after it, and the marker's 0 would break the
        // rising order.
        if (i + 2 < pairs.size()) {
            EXPECT_LT(pairs[i].first, pairs[i + 1].first);
        }
    }
}

}  // namespace
}  // namespace veldor
