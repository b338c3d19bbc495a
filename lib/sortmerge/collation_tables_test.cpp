/*
 * Checks the built-in tables entry by entry, then switching between code pages, resetting and
 * repairing them. The tests read and write the program's global tables directly, so those that
 * expect page 437 rely on the tables being at their start when the test begins. Most expectations
 * are single bytes picked at the edges of runs or where the two pages differ; the agreement test
 * goes through the whole upper half instead. The last test ties the repair to its effect on
 * comparing keys.
 */
#include "sortmerge/collation_tables.h"

#include "library_fixture.h"
#include "sortmerge/sort_comparison.h"

#include <gtest/gtest.h>

namespace veldor {
namespace {

using CollationTablesTest = testing::LibraryTest;

// The table is held by reference, so a spot reads the live global at the time of the check. The
// name is there only for the failure message.
struct Spot {
    const ByteTable& table;
    const char* name;
    int byte;
    int value;
};

void expect_spots(std::initializer_list<Spot> spots)
{
    for (const Spot& s : spots)
        EXPECT_EQ(s.table[static_cast<std::size_t>(s.byte)], s.value)
            << s.name << "[" << s.byte << "]";
}

// Many spots sit on either side of a run's end, where a missing or extra value would show: in the
// word-by-word table 154 is the last byte of the run from 128 and weighs 117, while 155 keeps its
// own value.
TEST_F(CollationTablesTest, CodePage437Weights)
{
    const ByteTable& w = WBW_TABLE;
    const ByteTable& l = LBL_TABLE;
    expect_spots({
        {w, "wbw", 0, 0},     {w, "wbw", 31, 62},   {w, "wbw", ' ', 32},  {w, "wbw", '!', 1},
        {w, "wbw", '#', '#'}, {w, "wbw", '\'', 1},  {w, "wbw", ',', 61},  {w, "wbw", '-', 63},
        {w, "wbw", '.', 1},   {w, "wbw", '/', 64},  {w, "wbw", '0', 65},  {w, "wbw", '9', 74},
        {w, "wbw", ':', 58},  {w, "wbw", ';', 59},  {w, "wbw", '<', 1},   {w, "wbw", '=', 61},
        {w, "wbw", '>', 1},   {w, "wbw", '?', 63},  {w, "wbw", '@', 64},  {w, "wbw", 'A', 97},
        {w, "wbw", 'Z', 122}, {w, "wbw", '[', 1},   {w, "wbw", '^', 1},   {w, "wbw", '_', 95},
        {w, "wbw", '`', 1},   {w, "wbw", 'a', 97},  {w, "wbw", 'z', 122}, {w, "wbw", '{', 1},
        {w, "wbw", '|', 124}, {w, "wbw", '}', 1},   {w, "wbw", '~', 1},   {w, "wbw", 127, 127},
        {w, "wbw", 128, 99},  {w, "wbw", 145, 97},  {w, "wbw", 154, 117}, {w, "wbw", 155, 155},
        {w, "wbw", 167, 111}, {w, "wbw", 168, 168}, {w, "wbw", 175, 1},   {w, "wbw", 196, 63},
        {w, "wbw", 224, 97},  {w, "wbw", 235, 100}, {w, "wbw", 236, 236}, {w, "wbw", 239, 110},
        {w, "wbw", 255, 255},
        {l, "lbl", 0, 0},     {l, "lbl", 31, 64},   {l, "lbl", ' ', 1},   {l, "lbl", ',', 63},
        {l, "lbl", '-', 1},   {l, "lbl", '.', 1},   {l, "lbl", '/', 1},   {l, "lbl", '0', 48},
        {l, "lbl", ':', 58},  {l, "lbl", 'A', 65},  {l, "lbl", 'a', 65},  {l, "lbl", 'z', 90},
        {l, "lbl", '[', 1},   {l, "lbl", '`', 1},   {l, "lbl", '|', 1},   {l, "lbl", '~', 1},
        {l, "lbl", 127, 127}, {l, "lbl", 145, 69},  {l, "lbl", 155, 67},  {l, "lbl", 168, 1},
        {l, "lbl", 172, 172}, {l, "lbl", 175, 1},   {l, "lbl", 183, 65},  {l, "lbl", 196, 1},
        {l, "lbl", 212, 69},  {l, "lbl", 236, 90},  {l, "lbl", 239, 78},  {l, "lbl", 240, 240},
    });
}

TEST_F(CollationTablesTest, FirstLetters)
{
    struct Case {
        std::uint8_t c;
        char letter;
    };
    const Case cases[] = {{'@', 'A'}, {'#', '['}, {'*', '['}, {'?', '['}, {'q', 'Q'},
                          {'Q', 'Q'}, {'1', '1'}, {130, 'E'}, {165, 'N'}, {224, 'A'},
                          {236, static_cast<char>(236)}, {239, 'N'}, {200, static_cast<char>(200)}};
    // Both sides are compared as unsigned bytes, because a char holding 236 may be negative. The
    // byte is printed as an int so that a failure shows its number and not a character.
    for (const auto& c : cases)
        EXPECT_EQ(FIRST_LETTER_TABLE[c.c], static_cast<std::uint8_t>(c.letter)) << int(c.c);
}

// Entries 'a' and 31 show that the lower half stays. Byte 196, which weighs 63 under page 437,
// must be back at its own value, so the old upper half has to be replaced whole and not just added
// to.
TEST_F(CollationTablesTest, CodePage850ReplacesTheUpperHalves)
{
    tables_follow_code_page(850);
    const ByteTable& w = WBW_TABLE;
    const ByteTable& l = LBL_TABLE;
    const ByteTable& f = FIRST_LETTER_TABLE;
    expect_spots({
        {w, "wbw", 'a', 97},  {w, "wbw", 31, 62},   {w, "wbw", 145, 101}, {w, "wbw", 155, 111},
        {w, "wbw", 156, 156}, {w, "wbw", 157, 111}, {w, "wbw", 189, 99},  {w, "wbw", 196, 196},
        {w, "wbw", 216, 105}, {w, "wbw", 222, 105}, {w, "wbw", 224, 111}, {w, "wbw", 225, 98},
        {w, "wbw", 237, 121}, {w, "wbw", 238, 238},
        {l, "lbl", 'a', 65},  {l, "lbl", 168, 1},   {l, "lbl", 189, 67},  {l, "lbl", 196, 196},
        {l, "lbl", 222, 73},  {l, "lbl", 224, 79},  {l, "lbl", 237, 89},  {l, "lbl", 238, 238},
        {f, "first", 'a', 'A'}, {f, "first", 155, 'O'}, {f, "first", 222, 'I'},
        {f, "first", 224, 'O'}, {f, "first", 225, 225}, {f, "first", 230, 'M'},
        {f, "first", 237, 'Y'}, {f, "first", 238, 238}, {f, "first", 239, 239},
    });
}

// The two collation tables weigh each letter of the upper half alike (small letters in word
// by word, capitals in letter by letter), and the first-letter table files it under a capital
// or leaves it alone.
TEST_F(CollationTablesTest, CodePage850TablesAgreeOnLetters)
{
    tables_follow_code_page(850);
    for (int b = 128; b < 256; ++b) {
        const auto i = static_cast<std::size_t>(b);
        const int wbw = WBW_TABLE[i];
        const int lbl = LBL_TABLE[i];
        // Tested in both directions, since one alone would miss a letter that only the other table
        // knows. Byte 181, for instance, weighs 97 word by word and 97 - 32 = 65 letter by letter.
        if (wbw >= 'a' && wbw <= 'z') {
            EXPECT_EQ(lbl, wbw - 32) << b;
        }
        if (lbl >= 'A' && lbl <= 'Z') {
            EXPECT_EQ(wbw, lbl + 32) << b;
        }
        const int first = FIRST_LETTER_TABLE[i];
        // The second half of the condition lets through bytes that keep their own value, such as
        // 225, which weighs as a letter in both collation tables but is filed under none.
        EXPECT_TRUE((first >= 'A' && first <= 'Z') || first == b) << b << " files under " << first;
    }
}

// A table follows the code page set while its upper half is either page's: from 437 to 850 and
// back, with the lower half as it stands; one whose upper half was edited is kept as edited.
// Other pages change nothing.
TEST_F(CollationTablesTest, TablesFollowTheCodePageUnlessTheirUpperHalfWasEdited)
{
    tables_follow_code_page(850);
    const ByteTable wbw_850 = WBW_TABLE;
    const ByteTable lbl_850 = LBL_TABLE;
    tables_follow_code_page(437);
    // Whole tables are compared, so anything left over from page 850 would show.
    EXPECT_EQ(WBW_TABLE, initial_wbw_table());
    EXPECT_EQ(LBL_TABLE, initial_lbl_table());
    EXPECT_EQ(FIRST_LETTER_TABLE, initial_first_letter_table());
    tables_follow_code_page(1252);
    EXPECT_EQ(WBW_TABLE, initial_wbw_table());

    // One edit in each half: the lower one must survive the switch without preventing it, while
    // the upper one must keep its whole table from switching.
    LBL_TABLE['a'] = 'B';
    FIRST_LETTER_TABLE[0xE0] = 'Q';
    const ByteTable edited = FIRST_LETTER_TABLE;
    tables_follow_code_page(850);
    EXPECT_EQ(WBW_TABLE, wbw_850);
    EXPECT_EQ(LBL_TABLE[0xE0], lbl_850[0xE0]);
    EXPECT_EQ(LBL_TABLE['a'], 'B');
    EXPECT_EQ(FIRST_LETTER_TABLE, edited);
}

TEST_F(CollationTablesTest, ResetGoesBackTo437)
{
    tables_follow_code_page(850);
    reset_collation_tables();
    // Each entry checked differs between the pages: under 850 these three hold 196, 79 and 225, so
    // a table that was not reset would fail.
    EXPECT_EQ(WBW_TABLE[196], 63);
    EXPECT_EQ(LBL_TABLE[224], 65);
    EXPECT_EQ(FIRST_LETTER_TABLE[225], 'B');
}

TEST_F(CollationTablesTest, RepairSetsEntryZeroBack)
{
    WBW_TABLE[0] = 1;
    LBL_TABLE[0] = 200;
    EXPECT_TRUE(repair_collation_tables());
    EXPECT_EQ(WBW_TABLE[0], 0);
    EXPECT_EQ(LBL_TABLE[0], 0);
    // With both entries already 0 there is nothing left to change, so the second call reports
    // false.
    EXPECT_FALSE(repair_collation_tables());
}

// A NUL inside a key ends it only while entry 0 weighs 0.
TEST_F(CollationTablesTest, RepairedTableEndsKeysAtNul)
{
    // The length is given because a view made from the literal alone would stop at the NUL and
    // lose the 'c'.
    const std::string_view with_nul("ab\0c", 4);
    WBW_TABLE[0] = 1;
    // With weight 1 the NUL is skipped and the 'c' behind it still counts, so the key sorts after
    // "ab". Once entry 0 is 0 again, the key ends there and the two are equal.
    EXPECT_GT(collate_compare(with_nul, "ab"), 0);
    repair_collation_tables();
    EXPECT_EQ(collate_compare(with_nul, "ab"), 0);
}

}  // namespace
}  // namespace veldor
