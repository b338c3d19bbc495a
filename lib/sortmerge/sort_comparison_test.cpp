#include "sortmerge/sort_comparison.h"

#include "indexdata/index_definition.h"
#include "indexdata/word_lists.h"
#include "library_fixture.h"
#include "sortmerge/default_word_lists.h"
#include "sortmerge/sort_settings.h"

#include <gtest/gtest.h>

#include <string>

namespace veldor {
namespace {

class SortComparisonTest : public testing::LibraryTest {
protected:
    // The headings here hold roman numerals that are no page references.
    SortComparisonTest() { NO_ROMAN = 1; }
};

int sign(int n) { return (n > 0) - (n < 0); }

// The sort options of one case; the rest of the settings keep their start values.
struct Options {
    std::int16_t sort_flag = 0;
    std::int16_t sort_numbers = 0;
    std::int16_t num_length = 6;
    std::int16_t sort_roman = 0;
    std::int16_t wiggly_move = 0;
    std::int16_t prep_flag = 0;
    std::int16_t hyphen_fix = 0;
    std::int16_t replace_soft_commas = 0;
    std::int16_t see_pos = 0;
    bool default_word_lists = false;
};

void apply(const Options& o)
{
    SORT_FLAG = o.sort_flag;
    SORT_NUMBERS = o.sort_numbers;
    NUM_LENGTH = o.num_length;
    SORT_ROMAN = o.sort_roman;
    WIGGLY_MOVE = o.wiggly_move;
    PREP_FLAG = o.prep_flag;
    HYPHEN_FIX = o.hyphen_fix;
    REPLACE_SOFT_COMMAS = o.replace_soft_commas;
    SEE_POS = o.see_pos;
    if (o.default_word_lists) {
        use_default_changed_words();
        use_default_ignored_words();
    } else {
        reset_word_lists();
    }
    set_sort_comparison();
}

constexpr int before = -1;
constexpr int same = 0;
constexpr int after = 1;

TEST_F(SortComparisonTest, EntriesSortAsIndexersExpect)
{
    const Options wbw;
    const Options lbl{.sort_flag = 1};
    const Options numbers{.sort_numbers = 1};
    const Options roman{.sort_roman = 1};
    const Options hyphen{.hyphen_fix = 1};
    const Options soft_commas{.replace_soft_commas = 1};
    const Options wiggly{.wiggly_move = 1};
    const Options see_last{.see_pos = 1};
    const Options word_lists{.prep_flag = 1, .default_word_lists = true};
    struct Case {
        Options options;
        const char* a;
        const char* b;
        int order;
    };
    const Case cases[] = {
        // A space before a word weighs 62, below every letter; letter by letter skips it.
        {wbw, "New York 12", "Newark 3", before},
        {lbl, "New York 12", "Newark 3", after},
        // The colon after a heading with page references weighs below a space before a word.
        {wbw, "apple 3", "apple pie 7", before},
        {wbw, "apple pie 7", "applesauce 2", before},
        {wbw, "apple 3", "applesauce 2", before},
        {lbl, "apple 3", "apple pie 7", before},
        // Case and skipped characters take no part.
        {wbw, "Apple 2", "apple 5", same},
        {lbl, "Apple 2", "apple 5", same},
        {wbw, "O'Brien 4", "OBrien 6", same},
        // Numbers by value, with their decimal places.
        {numbers, "Chapter 9, maps 12", "Chapter 10, maps 3", before},
        {wbw, "Chapter 9, maps 12", "Chapter 10, maps 3", after},
        {numbers, "1.25 litres", "1.5 litres", before},
        {numbers, "2.5 litres", "10 litres", before},
        {wbw, "2.5 litres", "10 litres", after},
        {numbers, "Route 1234567 north", "Route 7654321 north", same},  // too long: left out
        {numbers, "Route 123456 north", "Route 654321 north", before},
        // Roman numerals by value, but not at the heading's start nor joined to a letter.
        {roman, "Louis IX", "Louis VIII", after},
        {wbw, "Louis IX", "Louis VIII", before},
        {roman, "IX, introduction 3", "VIII, introduction 3", before},
        {roman, "Louis AIX", "Louis AVIII", before},
        // A hyphen before a digit weighs as '/'.
        {hyphen, "A-5 north", "A/5 north", same},
        {wbw, "A-5 north", "A/5 north", before},
        // A soft comma weighs as a space before a word; otherwise it is a dropped brace group.
        {soft_commas, "Smith{,}John", "Smith John", same},
        {wbw, "Smith{,}John", "Smith John", after},
        {wbw, "Smith{,}John", "SmithJohn", same},
        // Brace groups dropped, or moved behind their word.
        {wbw, "{The }Beatles 5", "Beatles 5", same},
        {wbw, "{The} Beatles 5", "Abba 3", before},
        {wbw, "{The} Beatles 5", "1066 3", before},
        {wiggly, "{Mc}Donald", "DonaldMc", same},
        {wiggly, "{The }Beatles 5", "Beatles 5", after},
        // See-also references first among the subheadings, or last, and before another heading
        // that begins with their heading's words.
        {wbw, "apple ^see also^ fruit", "apple 3", after},
        {wbw, "apple ^see also^ fruit", "apple, pie, 7", before},
        {wbw, "apple ^see also^ fruit", "apple pie 7", before},
        {see_last, "apple ^see also^ fruit", "apple, pie, 7", after},
        {see_last, "apple ^see also^ fruit", "apple, zoo, 7", after},
        {see_last, "apple ^see also^ fruit", "apple pie 7", before},
        // Every record of a heading keys as the heading and a comma, typed or not: a heading
        // that begins with the same words and a number sorts before them all, never between.
        {wbw, "Route 5", "Route, 5", same},
        {wbw, "Route 66~!~, 40", "Route, 5", before},
        {wbw, "Route 66, east, 12", "Route, 5", before},
        {wbw, "Route ^see also^ Roads", "Route, ^see also^ Roads", same},
        {wbw, "Route ^see also^ Roads", "Route 66, east, 12", after},
        {wbw, "Psalm ^see^ Psalter", "Psalm 23~!~, 8", after},
        {word_lists, "Psalm ^see^ Psalter", "Psalm, 3", after},
        {word_lists, "Psalm ^see^ Psalter", "Psalm, in liturgy, 14", before},
        {numbers, "Route ^see also^ Roads", "Route 66, east, 12", after},
        // An ignored word of one letter is left out only as it is written: a capital names.
        {word_lists, "Vitamin A deficiency, 5", "Vitamin B, 6", before},
        {word_lists, "Vitamin A deficiency, 5", "Vitamin A, 3", after},
        {word_lists, "vitamin a deficiency, 5", "Vitamin deficiency, 7", same},
        {word_lists, "LORD OF WAR, 5", "Lord of war, 7", same},
        // Changed words and ignored words.
        {word_lists, "McDonald 4", "MacDonald 7", same},
        {word_lists, "St Paul 3", "Saint Paul 5", same},
        {word_lists, "St. Paul 3", "Saint Paul 5", same},
        {word_lists, "Bank of England 5", "Bank England 7", same},
        {word_lists, "\x91sop 2", "AEsop 4", same},
        {wbw, "Bank of England 5", "Bank England 7", after},
    };
    for (const Case& c : cases) {
        apply(c.options);
        EXPECT_EQ(sign(compare_entries(c.a, c.b)), c.order) << c.a << " / " << c.b;
        EXPECT_EQ(sign(compare_entries(c.b, c.a)), -c.order) << c.b << " / " << c.a;
    }
}

TEST_F(SortComparisonTest, SeparatorWeighsByWhatFollows)
{
    set_sort_comparison();
    struct Case {
        const char* a;
        const char* b;
        int want;
    };
    const Case cases[] = {
        {"word 5", "word:5", 0},      // before a digit: 58, as the colon
        {"word ^5", "word:5", 0},     // before a marker and a digit as well
        {"word \\5", "word:5", 0},
        {"word ~5", "word:5", 0},
        {"word x", "word:x", 62 - 58},
        {"word ^x", "word:x", 62 - 58},
        {"word ", "word:", 62 - 58},  // at the end of the key
        {"word x", "word,x", 62 - 61},
        {"word x", "word-x", 62 - 63},
        {"word", "word:", -58},       // a key that ends first sorts first
        {"", "", 0},
    };
    for (const Case& c : cases)
        EXPECT_EQ(collate_compare(c.a, c.b), c.want) << c.a << " / " << c.b;
}

TEST_F(SortComparisonTest, SetSortComparisonChoosesTableBuilderAndSeeAlsoText)
{
    SORT_FLAG = 1;
    SORT_NUMBERS = 0;
    SEE_POS = 0;
    NUM_LENGTH = 3;
    set_sort_comparison();
    EXPECT_EQ(collate_table, &LBL_TABLE);
    EXPECT_EQ(sort_key_fn, make_sort_key_simple);
    EXPECT_EQ(see_also_sort_text, " 000.000000 ");

    SORT_FLAG = 0;
    SEE_POS = 1;
    SEE_ALSO_REPLACEMENT_TEXT = " ~~ ";
    for (std::int16_t* option : {&SORT_NUMBERS, &SORT_ROMAN, &WIGGLY_MOVE}) {
        SORT_NUMBERS = SORT_ROMAN = WIGGLY_MOVE = 0;
        *option = 1;
        set_sort_comparison();
        EXPECT_EQ(collate_table, &WBW_TABLE);
        EXPECT_EQ(sort_key_fn, make_sort_key_full);
        EXPECT_EQ(see_also_sort_text, " ~~ ");
    }
}

// The output program's range: a limit matches every entry that begins with it.
TEST_F(SortComparisonTest, PrintComparisonTakesInWhatBeginsWithTheLimit)
{
    set_sort_comparison();
    struct Case {
        const char* entry;
        int print_order;
        int order;
    };
    const Case cases[] = {
        {"Smith, John 4", same, before},
        {"Smithson 2", same, before},
        {"Smith 3", same, before},
        {"Smyth 5", before, before},
        {"Smit 1", after, after},
        {"Sm", after, after},  // the second key ends first: as usual
    };
    // The limit is keyed as a heading's beginning.
    const std::string limit = heading_sort_key("Smith");
    for (const Case& c : cases) {
        const std::string entry = entry_sort_key(c.entry);
        EXPECT_EQ(sign(print_collate_compare(limit, entry)), c.print_order) << c.entry;
        EXPECT_EQ(sign(collate_compare(limit, entry)), c.order) << c.entry;
    }
}

// The autocomplete search: typed text that a heading goes on from, and where they part.
TEST_F(SortComparisonTest, PrefixComparisonTellsABeginningFromAnOrder)
{
    set_sort_comparison();
    struct Case {
        const char* a;
        const char* b;
        int result;
    };
    const Case cases[] = {
        {"smi", "Smith", PREFIX_BEGINS},  // case-blind table
        {"Smith", "smith", PREFIX_EQUAL},
        {"", "", PREFIX_EQUAL},
        {"", "Smith", PREFIX_BEGINS},
        {"Smith", "Smi", PREFIX_AFTER},  // the second ends first
        {"Sma", "Smith", PREFIX_BEFORE},
        {"Smu", "Smith", PREFIX_AFTER},
        {"Smith 1", "Smith a", PREFIX_BEFORE},  // a space before a digit weighs less
        {"Smith ", "Smith a", PREFIX_BEGINS},
    };
    for (const Case& c : cases)
        EXPECT_EQ(collate_compare_prefix(c.a, c.b), c.result) << c.a << " | " << c.b;
}

TEST_F(SortComparisonTest, SoftCommaWeighsAsEntry31)
{
    REPLACE_SOFT_COMMAS = 1;
    SORT_NUMBERS = 0;
    set_sort_comparison();
    EXPECT_LT(compare_entries("Smith{,}John", "Smith-John"), 0);
    WBW_TABLE[31] = 70;  // the weight of '5'
    EXPECT_EQ(compare_entries("Smith{,}John", "Smith5John"), 0);
    WBW_TABLE[31] = 0;  // an emptied replacement text: the key ends at the soft comma
    EXPECT_EQ(collate_compare(entry_sort_key("Smith{,}John"), heading_sort_key("Smith")), 0);
}

}  // namespace
}  // namespace veldor
