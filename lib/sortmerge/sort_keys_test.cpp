#include "sortmerge/sort_keys.h"

#include "console/string_helpers.h"
#include "indexdata/entry_structure.h"
#include "indexdata/index_definition.h"
#include "indexdata/word_lists.h"
#include "library_fixture.h"
#include "sortmerge/merge_settings.h"
#include "sortmerge/sort_comparison.h"
#include "sortmerge/sort_settings.h"

#include <gtest/gtest.h>

#include <string>

namespace veldor {
namespace {

class SortKeysTest : public testing::LibraryTest {
protected:
    SortKeysTest()
    {
        // The headings here hold roman numerals and lone letters that are no page references.
        NO_ROMAN = 1;
        PREP_FLAG = 0;
        SORT_NUMBERS = 0;
        NUM_LENGTH = 6;
        SEE_POS = 0;
        set_sort_comparison();
    }

    std::string key_of(SortKeyFn builder, std::string_view entry)
    {
        key_buffer.fill('#');
        const std::string_view key = builder(entry, key_buffer);
        EXPECT_EQ(key.data(), key_buffer.data());
        EXPECT_EQ(key_buffer[key.size()], '\0') << entry;
        return std::string(key);
    }
    std::string simple(std::string_view entry) { return key_of(make_sort_key_simple, entry); }
    std::string full(std::string_view entry) { return key_of(make_sort_key_full, entry); }

    SortKey key_buffer;
};

TEST_F(SortKeysTest, BothBuildersCutPageReferencesAndDropBraces)
{
    struct Case {
        const char* entry;
        const char* want;
    };
    const Case cases[] = {
        {"apple 3", "apple,:"},
        {"apple", "apple,"},
        // A comma parts the heading from its page references, typed or not.
        {"Smith, 12, 15-17", "Smith,:"},
        {"Smith,, 12", "Smith,,:"},
        {"{The }Beatles 5", "Beatles,:"},
        {"{The} Beatles 5", " Beatles,:"},
        {"abc{def", "abc"},                   // an open brace ends the key
        {"New\xffYork", "New York,"},         // the non-breaking space is a space
        {"", ","},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(simple(c.entry), c.want) << c.entry;
        EXPECT_EQ(full(c.entry), c.want) << c.entry;
    }
}

TEST_F(SortKeysTest, TextEndsAtItsFirstNul)
{
    EXPECT_EQ(simple(std::string_view("abc\0def 5", 9)), "abc,");
}

TEST_F(SortKeysTest, NumbersArePaddedToOneDigitMoreThanNumLength)
{
    SORT_NUMBERS = 1;
    struct Case {
        int num_length;
        const char* entry;
        const char* want;
    };
    const Case cases[] = {
        {6, "Chapter 9, maps 12", "Chapter 0000009.000000, maps,:"},
        {6, "1.25 litres", "0000001.250000 litres,"},
        {6, "pi 3.1415926 rad", "pi 0000003.1415926 rad,"},  // more places are kept
        {6, "Route 123456 north", "Route 0123456.000000 north,"},
        {6, "Route 1234567 north", "Route  north,"},         // too long: left out
        {10, "9 lives", "00000000009.000000 lives,"},
        {2, "99 red", "099.000000 red,"},
        {6, "1. first", "0000001.000000. first,"},          // a point without digits follows
        {6, "x1a1", "x0000001.000000a0000001.000000,"},
    };
    for (const Case& c : cases) {
        NUM_LENGTH = static_cast<std::int16_t>(c.num_length);
        EXPECT_EQ(full(c.entry), c.want) << c.entry;
        EXPECT_EQ(simple(c.entry).find("000"), std::string::npos) << c.entry;
    }
}

TEST_F(SortKeysTest, HyphenBeforeADigitSortsAsAt)
{
    HYPHEN_FIX = 1;
    EXPECT_EQ(simple("Route A-5 north"), "Route A@5 north,");
    EXPECT_EQ(simple("well-known"), "well-known,");
    EXPECT_EQ(full("Route A-5 north"), "Route A@5 north,");
    SORT_NUMBERS = 1;
    // A hyphen right after a number stays a hyphen.
    EXPECT_EQ(full("Area 10-12 north"), "Area 0000010.000000-0000012.000000 north,");
    EXPECT_EQ(full("A-5 north"), "A@0000005.000000 north,");
    HYPHEN_FIX = 0;
    EXPECT_EQ(simple("Route A-5 north"), "Route A-5 north,");
}

TEST_F(SortKeysTest, RomanNumeralsGetNumLengthDigits)
{
    SORT_ROMAN = 1;
    struct Case {
        int num_length;
        const char* entry;
        const char* want;
    };
    const Case cases[] = {
        {6, "Louis XIV", "Louis 000014,"},
        {6, "Henry VIII, king", "Henry 000008, king,"},
        {6, "louis xiv", "louis 000014,"},
        {6, "IV, introduction 3", "IV, introduction,:"},  // the heading's first letter
        {6, "Louis AXIV", "Louis AXIV,"},                  // joined to a letter
        {6, "Louis 2XIV", "Louis 2XIV,"},                  // joined to a digit
        {6, "Louis XIV.", "Louis XIV.,"},                  // no page after the point
        {6, "Louis Xiv", "Louis 000014,"},                 // read case aside, as "louis xiv"
        {6, "Louis IIII", "Louis IIII,"},                  // not the canonical form
        {6, "Civil war", "Civil war,"},
        {2, "Louis IX", "Louis 09,"},
        {2, "Louis XIV", "Louis ,"},                       // as many digits as NUM_LENGTH
        {6, "1 IV", "1 000004,"},                          // no sort letter to stand after
    };
    for (const Case& c : cases) {
        NUM_LENGTH = static_cast<std::int16_t>(c.num_length);
        EXPECT_EQ(full(c.entry), c.want) << c.entry;
    }
    EXPECT_EQ(simple("Louis XIV"), "Louis XIV,");
}

TEST_F(SortKeysTest, SoftCommasBecomeTheirCode)
{
    REPLACE_SOFT_COMMAS = 1;
    EXPECT_EQ(simple("Smith{,} John"), "Smith\x1f John,");
    EXPECT_EQ(full("Smith{,} John"), "Smith\x1f John,");
    REPLACE_SOFT_COMMAS = 0;
    EXPECT_EQ(simple("Smith{,} John"), "Smith John,");
    WIGGLY_MOVE = 1;
    EXPECT_EQ(full("Smith{,} John"), "Smith, John,");
}

TEST_F(SortKeysTest, BraceTextMovesBehindItsWord)
{
    struct Case {
        int wiggly_move;
        int sort_numbers;
        const char* entry;
        const char* want;
    };
    const Case cases[] = {
        {1, 0, "{Mc}Donald", "DonaldMc,"},
        {1, 0, "{The }Beatles 5", "BeatlesThe ,:"},
        {1, 0, "{Mc}Donald, early life, 5", "DonaldMc, early life,:"},
        {1, 0, "Smith {Jr} John", "Smith Jr John,"},
        {1, 0, "{a}{b}c d", "cb d,"},             // the last group is held
        {1, 0, "abc{def", "abcdef,"},              // an open group is held to the end
        {1, 1, "{x}5 y", "0000005.000000 y,"},     // a number loses the held text
        {0, 0, "Smith {Jr} John", "Smith  John,"},
        {0, 0, "abc{def", "abc"},
    };
    for (const Case& c : cases) {
        WIGGLY_MOVE = static_cast<std::int16_t>(c.wiggly_move);
        SORT_NUMBERS = static_cast<std::int16_t>(c.sort_numbers);
        EXPECT_EQ(full(c.entry), c.want) << c.entry;
    }
}

TEST_F(SortKeysTest, SeeAlsoTextIsReplaced)
{
    EXPECT_EQ(simple("apple ^see also^ fruit"), "apple, 000000.000000 fruit");
    SEE_POS = 1;
    set_sort_comparison();
    EXPECT_EQ(simple("apple ^see also^ fruit"), "apple, ZZZ fruit");
    // Only while the key stays within the record length.
    RECSIZE = 15;
    EXPECT_EQ(simple("a ^see also^ b"), "a, ZZZ b");
    SEE_ALSO_REPLACEMENT_TEXT = " ZZZZZZZZZZZZ ";
    set_sort_comparison();
    EXPECT_EQ(simple("a ^see also^ b"), "a, ^see also^ b");
}

TEST_F(SortKeysTest, ChangedWordsApplyAllOrNone)
{
    keyword_list_add(changed_words, "Mc", "Mac");
    keyword_list_add(changed_words, "St ", "Saint ");
    EXPECT_EQ(simple("McGee St James"), "MacGee Saint James,");
    RECSIZE = 17;
    EXPECT_EQ(simple("McGee St James"), "McGee St James,");  // the second would not fit
}

TEST_F(SortKeysTest, IgnoredWordsGoWhereverTheyStand)
{
    PREP_FLAG = 1;
    ignored_words_add(ignored_words, "the");
    ignored_words_add(ignored_words, " and ");
    EXPECT_EQ(simple("breathe and eat"), "brea eat,");  // two spaces left become one
    EXPECT_EQ(simple("BREATHE And EAT"), "BREA EAT,");  // in any case
    EXPECT_EQ(simple("cats   dogs"), "cats  dogs,");    // three become two
    PREP_FLAG = 0;
    EXPECT_EQ(simple("breathe and eat"), "breathe and eat,");
}

TEST_F(SortKeysTest, KeysStopAtTheBufferLimit)
{
    SORT_NUMBERS = 1;
    NUM_LENGTH = 10;
    std::string entry;
    for (int i = 0; i < 1502; ++i)
        entry += "1 ";
    ASSERT_EQ(entry.size(), 3004u);
    std::string unit = "00000000001.000000 ";
    std::string want;
    for (int i = 0; i < 158; ++i)
        want += unit;
    want += "  ";  // the next numbers no longer fit; the spaces do
    EXPECT_EQ(full(entry), want);

    WIGGLY_MOVE = 1;
    const std::string long_group = "{" + std::string(1500, 'a') + "}" + std::string(1502, 'b');
    EXPECT_EQ(full(long_group), std::string(1502, 'b') + std::string(1500, 'a') + ",");
    EXPECT_EQ(simple(std::string(3004, 'x') + " 5"), std::string(3004, 'x'));
}

// The key stops at the page references as every program reads an entry: before a see also
// placed after them, never before a see, whose heading may end in a number.
TEST_F(SortKeysTest, PagePartAfterSeeAlsoReferences)
{
    struct Case {
        int see_type;
        const char* before;
        const char* entry;
        std::ptrdiff_t want;
        std::int16_t re_merge = 0;
    };
    const Case cases[] = {
        {0, ",", "apple 3", 5},
        {0, ",", "apple", NO_POSITION},
        {0, ",", "apple 3, 5, ^see also^ fruit", NO_POSITION},
        {2, ",", "apple 3, 5, ^see also^ fruit", 5},
        {0, ",", "apple 3, 5, ^see also^ fruit", 5, 1},
        {2, ",", "apple 3, ^see^ fruit", NO_POSITION},
        {2, ",", "Route 66 ^see^ Zulu", NO_POSITION},
        {1, ",", "Jumbo 747 ^see^ Large jets", NO_POSITION, 1},
        {2, ",", "apple ^see also^ fruit", NO_POSITION},
        {2, ",", " ^see also^ fruit", NO_POSITION},  // the cut would lie before the start
        {2, ",,,,", "ab ^see also^ fruit", NO_POSITION},
        {2, "", " ^see also^ fruit", NO_POSITION},
    };
    for (const Case& c : cases) {
        SEE_TYPE = static_cast<std::int16_t>(c.see_type);
        RE_MERGE = c.re_merge;
        BEFORE_SEE_ALSO = c.before;
        EXPECT_EQ(find_page_part(c.entry), c.want) << c.entry;
    }
    SEE_TYPE = 2;
    RE_MERGE = 0;
    BEFORE_SEE_ALSO = ",";
    EXPECT_EQ(simple("apple 3, 5, ^see also^ fruit"), "apple,:");
    EXPECT_TRUE(simple("Route 66 ^see^ Zulu").starts_with("Route 66")) << "its heading whole";
}

// The tagging after a merge puts a tag (and, Full, the missing heading) behind a target and
// rewrites the record where it stands: the record keys as it did untagged, so that it stays in
// its place ("Anchor{!!}Anchor" before "Anchorage", as "Anchor" is).
TEST_F(SortKeysTest, ATaggedTargetKeysAsTheTargetItNames)
{
    struct Case {
        int see_type;
        const char* tag;
        const char* tagged;
        const char* untagged;
    };
    const Case cases[] = {
        {0, "{!!}", "Ships ^see^ Anchor{!!}Anchor", "Ships ^see^ Anchor"},
        {0, "{!!}", "Ships ^see^ Anchor{!!}; Boat{!!}Boat; Liner", "Ships ^see^ Anchor; Boat; Liner"},
        {0, "{!!}", "Jets ^see^ Boeing 747~!~{!!}Boeing 747~!~", "Jets ^see^ Boeing 747~!~"},
        // The blocker the target takes where it stands stays, tagged or not.
        {0, "{!!}", "Jets ^see^ Boeing 747{!!}~!~", "Jets ^see^ Boeing 747~!~"},
        {0, "{!!}", "Jets ^see^ Airbus{!!}Airbus; Boeing 747{!!}Boeing 747~!~",
         "Jets ^see^ Airbus; Boeing 747~!~"},
        {0, "{!!}", "Act 541 ^see^ Vanuckro 20-23, act 1475~!~{!!}Vanuckro 20-23, act 1475~!~",
         "Act 541 ^see^ Vanuckro 20-23, act 1475~!~"},
        {1, "{!!}", "Ships ^see^ Liner{!!}Liner, 5", "Ships ^see^ Liner, 5"},
        {2, "{!!}", "Ships, 5, ^see also^ Liner{!!}Liner", "Ships, 5, ^see also^ Liner"},
        // A tag text that is no brace group, which the key would otherwise read.
        {0, "**", "Ships ^see^ Anchor**Anchor; Boat**", "Ships ^see^ Anchor; Boat"},
        {1, "**", "Ships ^see^ Liner**Liner, 5", "Ships ^see^ Liner, 5"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.tagged);
        SEE_TYPE = static_cast<std::int16_t>(c.see_type);
        XREF_TAG = c.tag;
        EXPECT_EQ(simple(c.tagged), simple(c.untagged));
        EXPECT_EQ(full(c.tagged), full(c.untagged));
    }
    // Only a tag behind a target is set aside.
    XREF_TAG = "**";
    EXPECT_EQ(simple("Stars ** and more 5"), "Stars ** and more,:");
}

}  // namespace
}  // namespace veldor
