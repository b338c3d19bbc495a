/*
 * Runs tables of entries through the splitting, "_" filling and volume insertion helpers, and at
 * the end through check_edited_entry, which takes an entry through the whole chain of checks. A
 * table row gives the entry, the expected result and the text expected afterwards, so a refusal is
 * also checked for what it leaves in the entry. The loops work on a copy of the row's entry,
 * because the functions change their argument in place, and print the original when an expectation
 * fails. The last test fills the keyword and pair tables first, since some of its rows depend on
 * them.
 */
#include "indexdata/load_checks.h"

#include "indexdata/code_pairs.h"
#include "indexdata/entry_structure.h"
#include "indexdata/index_definition.h"
#include "indexdata/word_lists.h"
#include "library_fixture.h"

#include <gtest/gtest.h>

#include <string>

namespace veldor {
namespace {

using LoadChecks = testing::LibraryTest;

TEST_F(LoadChecks, HeadingFieldsLeaveThePageReferencesOut)
{
    struct Case {
        std::string text;
        int count;
        std::string fields;  // NUL-separated
    };
    // The lengths are given because a literal holding a NUL would otherwise be cut there: "cows",
    // the NUL and " milk" make 4 + 1 + 5 = 10 characters. The space after a comma stays with the
    // field behind it.
    const Case cases[] = {
        {"cows, milk, 12", 2, std::string("cows\0 milk", 10)},
        {"cows milk 12", 1, "cows milk"},
        {"{a,b} cows, 3", 1, "{a,b} cows"},
        {"cows, ^see^ cattle", 2, std::string("cows\0 ^see^ cattle", 18)},
        {"", 1, ""},
    };
    for (const Case& c : cases) {
        std::string text = c.text;
        EXPECT_EQ(split_heading_fields(text), c.count) << c.text;
        EXPECT_EQ(text, c.fields) << c.text;
    }
}

TEST_F(LoadChecks, UnderscoresTakeTheFieldsOfThePreviousEntry)
{
    struct Case {
        std::string entry;
        std::string previous;
        int result;
        std::string after;
    };
    // "_, " and 3000 letters are 3003 characters; putting the 14 characters of the field before in
    // place of the "_" would make 3016, well past the 3004 allowed.
    const std::string long_field(3000, 'a');
    const Case cases[] = {
        {"_, cheese, 14", "cows, milk, 12", 1, "cows, cheese, 14"},
        // The field keeps its own spacing; tidying makes the spaces one later.
        {"_, _, cream, 3", "cows, milk, 12", 1, "cows,  milk, cream, 3"},
        {"cows, 12", "dogs, 3", 1, "cows, 12"},
        // Only two fields before: a third "_" cannot be filled.
        {"_, _, _, 3", "cows, milk, 12", -12, "_, _, _, 3"},
        // At the start of a run the previous entry is one empty field.
        {"_, milk, 12", "", 1, ", milk, 12"},
        {"_, _, 12", "", -12, "_, _, 12"},
        // A "_" inside braces is copied as it stands.
        {"_, {x_y} milk, 4", "cows, 1", 1, "cows, {x_y} milk, 4"},
        // A "_" not alone in its field also moves on to the next field.
        {"_ x, _, 5", "a, b, c, 9", 1, "a x,  c, 5"},
        {"_, " + long_field, "cows" + std::string(10, 'w') + ", 1", -11,
         "_, " + long_field},
        // The longest result is 3004 characters, an entry and its terminator in 3005 bytes.
        {"_, " + std::string(2998, 'b'), "cows, 1", 1, "cows, " + std::string(2998, 'b')},
        {"_, " + std::string(2999, 'b'), "cows, 1", -11, "_, " + std::string(2999, 'b')},
    };
    for (const Case& c : cases) {
        std::string entry = c.entry;
        EXPECT_EQ(duplicate_subheadings(entry, c.previous), c.result) << c.entry;
        EXPECT_EQ(entry, c.after) << c.entry;
    }
}

TEST_F(LoadChecks, MissingVolumesAreTakenFromTheReferenceBefore)
{
    struct Case {
        std::string entry;
        bool four_digits_are_years;
        std::string after;
    };
    // The volume is the first number of a reference with its point, so after "1.2.3" the next
    // reference gets "1." and not "1.2.". With years on, "1995." is no volume and the 4 after it
    // stays bare, while "12." still is one.
    const Case cases[] = {
        {"cows 1.14, 19, 22, 2.11, 33", false, "cows 1.14, 1.19, 1.22, 2.11, 2.33"},
        {"cows 14, 19", false, "cows 14, 19"},  // no volume yet: nothing to insert
        {"cows 1.14-16, 19-21", false, "cows 1.14-16, 1.19-21"},
        {"cows ^1.4^, \\7\\", false, "cows ^1.4^, \\1.7\\"},
        {"cows 1995.3, 4", true, "cows 1995.3, 4"},
        {"cows 1995.3, 4", false, "cows 1995.3, 1995.4"},
        {"cows 12.3, 4", true, "cows 12.3, 12.4"},
        {"cows 1.2.3, 4", false, "cows 1.2.3, 1.4"},
    };
    for (const Case& c : cases) {
        std::string entry = c.entry;
        // "cows" fills positions 0 to 3 in each row, so the page part starts at 4, the space
        // before the first reference.
        EXPECT_EQ(insert_volume_prefixes(entry, 4, c.four_digits_are_years, 3004), 0) << c.entry;
        EXPECT_EQ(entry, c.after) << c.entry;
    }
}

TEST_F(LoadChecks, AVolumeInsertionNeverGrowsAnEntryBeyondItsLimit)
{
    // The entry has 13 characters and the inserted "1." makes 15, so a limit of 14 refuses and 15
    // is just enough. The second call can use the same string because the refusal left it
    // unchanged.
    std::string entry = "cows 1.14, 19";
    EXPECT_EQ(insert_volume_prefixes(entry, 4, false, 14), -6);
    EXPECT_EQ(entry, "cows 1.14, 19");
    EXPECT_EQ(insert_volume_prefixes(entry, 4, false, 15), 0);
    EXPECT_EQ(entry, "cows 1.14, 1.19");
}

TEST_F(LoadChecks, AVolumePrefixIsDigitsAndAPoint)
{
    std::string volume;
    EXPECT_TRUE(is_volume_prefix("12.3", 0, false));
    EXPECT_FALSE(is_volume_prefix("12,3", 0, false));
    EXPECT_FALSE(is_volume_prefix("12", 0, false));
    EXPECT_TRUE(is_volume_prefix("123.4", 0, true));
    EXPECT_FALSE(is_volume_prefix("1234.5", 0, true));
    EXPECT_EQ(copy_volume_prefix("12.3-4.5, 6", 0, volume), 8u);
    EXPECT_EQ(volume, "12.");
    // An absurdly long volume number is kept to the prefix's size.
    const std::string digits(150, '7');
    // The position moves past all 152 characters although only 99 of them are kept, so a caller
    // goes on after the whole reference and not in the middle of its digits.
    EXPECT_EQ(copy_volume_prefix(digits + ".1", 0, volume), digits.size() + 2);
    EXPECT_EQ(volume.size(), VOLUME_PREFIX_MAX);
}

TEST_F(LoadChecks, AnEditedEntryPassesEveryCheckOrGivesTheFirstRefusal)
{
    // These globals have to be set before the rows run: "#c" expands only through keyword_table,
    // and the missing "</b>" is noticed only through pair_table.
    NO_ROMAN = 0;
    keyword_list_add(keyword_table, "#c", "cows");
    code_pairs_add(pair_table, "<b>", "</b>");
    struct Case {
        std::string entry;
        LoadCheckSettings settings;
        int result;
        std::string after;
        bool temporary_pages = false;
    };
    const LoadCheckSettings plain;
    LoadCheckSettings no_brackets;
    no_brackets.mismatched_brackets = false;
    LoadCheckSettings code_pairs;
    code_pairs.mismatched_code_pairs = true;
    LoadCheckSettings volumes;
    volumes.insert_volumes = true;
    LoadCheckSettings years = volumes;
    years.four_digits_are_years = true;
    // An accepted row gives the length of the changed entry, not of the one passed in: "#c, 12"
    // gives 8 for "cows, 12", and two volumes of two characters each take the entry of 21 to 25. A
    // negative result is the code of the refusal.
    const Case cases[] = {
        {"#c, 12", plain, 8, "cows, 12"},
        {"  cows ,  milk ,12", plain, 14, "cows, milk, 12"},
        {"cows (milk, 12", plain, -91, "cows (milk, 12"},
        {"cows (milk, 12", no_brackets, 14, "cows (milk, 12"},
        {"cows <b>milk, 12", plain, 16, "cows <b>milk, 12"},
        {"cows <b>milk, 12", code_pairs, -101, "cows <b>milk, 12"},
        {"123, 4", plain, -7, "123, 4"},
        {"x 12", plain, -79, "x 12"},
        {"cows, 12^", plain, -3, "cows, 12^"},
        {"cows, 27-22", plain, -90, "cows, 27-22"},
        {"cows 1.14, 19, 2.3, 4", plain, 21, "cows 1.14, 19, 2.3, 4"},
        {"cows 1.14, 19, 2.3, 4", volumes, 25, "cows 1.14, 1.19, 2.3, 2.4"},
        {"cows 1995.3, 4", years, 14, "cows 1995.3, 4"},
        {"cows, 3|4", plain, 9, "cows, 3|4", true},
        {"cows, ^see^ cattle", plain, 18, "cows, ^see^ cattle"},
    };
    for (const Case& c : cases) {
        std::string entry = c.entry;
        BracketCheck brackets;
        // Starts false for each row, so a true afterwards can only come from the check of this
        // entry.
        bool temporary_pages = false;
        EXPECT_EQ(check_edited_entry(entry, brackets, c.settings, temporary_pages), c.result)
            << c.entry;
        EXPECT_EQ(entry, c.after) << c.entry;
        EXPECT_EQ(temporary_pages, c.temporary_pages) << c.entry;
    }
}

}  // namespace
}  // namespace veldor
