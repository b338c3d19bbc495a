/*
 * Pins down the exact key codes that start-up queues, and how the queue and the macro slots are
 * filled at their limits. Expected sequences are written as numbers, so a change in the key tables
 * shows up here as well as a change in the sequences. The tests work on the global key_buffer and
 * macro_table.
 */
#include "start/startup_keys.h"

#include "console/key_codes.h"
#include "console/key_reader.h"
#include "console/keyboard_macros.h"
#include "indexdata/keyboard_chars.h"
#include "sortmerge/merge_settings.h"

#include "library_fixture.h"

#include <gtest/gtest.h>

namespace veldor {
namespace {

class StartupKeys : public testing::LibraryTest {
protected:
    // Menu and item keys are looked up in the code page's tables, so a page has to be set before a
    // test asks for one.
    StartupKeys() { set_codepage_tables(850); }
};

TEST_F(StartupKeys, MenuKeysAreThoseOfCodePages437And850)
{
    for (const int page : {437, 850}) {
        set_codepage_tables(page);
        EXPECT_EQ(menu_key('I'), 216);
        EXPECT_EQ(menu_key('O'), 153);
        EXPECT_EQ(menu_key('U'), 154);
        EXPECT_EQ(item_key('E'), 137);
        EXPECT_EQ(item_key('O'), 148);
        EXPECT_EQ(item_key('S'), 145);
        EXPECT_EQ(item_key('C'), 135);
        EXPECT_EQ(item_key('R'), KEY_ALT_R);
    }
}

TEST_F(StartupKeys, ANewIndexTypesAQueryThatRecordsItsCreation)
{
    const std::u16string keys = new_index_keys("/books/my\\ix", "7-03-2026  12:05.09 am");
    const std::u16string expected = std::u16string{216, 137} +
                                    u"? New index: /books/my/ix, started: 7-03-2026  12:05.09 am" +
                                    std::u16string{13, 13, 17, 17, 216, 24};
    EXPECT_EQ(keys, expected);
}

TEST_F(StartupKeys, TheQueryTextIsCutTo99Characters)
{
    // The text before the p's takes 14 characters, so 85 of the 200 fit and the stamp is lost
    // entirely. The six closing keys come after the 99 and must survive the cut.
    const std::u16string keys = new_index_keys("/" + std::string(200, 'p'), "today");
    ASSERT_EQ(keys.size(), 2 + NEW_INDEX_QUERY_MAX + 6);
    EXPECT_EQ(keys.substr(2, 14), u"? New index: /");
    EXPECT_EQ(keys[2 + NEW_INDEX_QUERY_MAX - 1], u'p');
    EXPECT_EQ(keys.substr(2 + NEW_INDEX_QUERY_MAX), (std::u16string{13, 13, 17, 17, 216, 24}));
}

TEST_F(StartupKeys, MenuSequences)
{
    EXPECT_EQ(read_backup_keys(), (std::u16string{216, static_cast<char16_t>(KEY_ALT_R)}));
    EXPECT_EQ(general_options_keys(), (std::u16string{153, 148}));
    EXPECT_EQ(conversion_back_keys(false), (std::u16string{153, 145, u'S'}));
    EXPECT_EQ(conversion_back_keys(true), (std::u16string{154, 135}));
}

TEST_F(StartupKeys, EndKeysFillTheQueueTo100AtMost)
{
    struct Case {
        std::size_t queued;
        std::size_t end_keys;
        std::size_t after;
    };
    // With 10 keys queued, 90 of the 99 offered are taken. A queue of 150 is already past the
    // limit and must be neither extended nor shortened.
    const Case cases[] = {{0, 99, 99}, {10, 99, 100}, {99, 5, 100}, {100, 5, 100},
                          {150, 5, 150}, {3, 4, 7}};
    for (const Case& c : cases) {
        key_buffer = std::u16string(c.queued, u'b');
        append_end_keys(std::u16string(c.end_keys, u'e'));
        EXPECT_EQ(key_buffer.size(), c.after) << c.queued << " + " << c.end_keys;
        EXPECT_EQ(key_buffer.substr(0, c.queued), std::u16string(c.queued, u'b'));
    }
}

TEST_F(StartupKeys, MacroDefaultsFillOnlyEmptySeeSlotsAndAlwaysAlt10)
{
    // Slot 1 holds a one-key macro that must survive. Slot 9 has a leftover at position 30, beyond
    // the twenty keys written, which shows whether the whole slot is cleared.
    macro_table[1][0] = u'k';
    macro_table[9][0] = u'z';
    macro_table[9][30] = u'z';
    set_macro_defaults();
    std::u16string alt1;
    for (std::size_t i = 0; macro_table[0][i] != 0; ++i)
        alt1.push_back(static_cast<char16_t>(macro_table[0][i]));
    EXPECT_EQ(alt1, u" ^see also^ ");
    EXPECT_EQ(macro_table[1][0], u'k');
    EXPECT_EQ(macro_table[1][1], 0);
    for (std::size_t i = 0; i < 20; ++i)
        EXPECT_EQ(macro_table[9][i], 17);
    EXPECT_EQ(macro_table[9][20], 0);
    EXPECT_EQ(macro_table[9][30], 0);
}

TEST_F(StartupKeys, ALongSeeTextFillsItsSlotTo99Keys)
{
    // Of the 300 characters 99 are kept, at positions 0 to 98, and position 99 holds the
    // terminating 0.
    SEE = std::string(300, 's');
    set_macro_defaults();
    EXPECT_EQ(macro_table[1][98], u's');
    EXPECT_EQ(macro_table[1][99], 0);
}

}  // namespace
}  // namespace veldor
