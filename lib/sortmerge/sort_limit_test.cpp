#include "sortmerge/sort_limit.h"

#include "indexdata/index_definition.h"
#include "indexdata/word_lists.h"
#include "library_fixture.h"
#include "sortmerge/default_word_lists.h"
#include "sortmerge/sort_comparison.h"
#include "sortmerge/sort_settings.h"

#include <gtest/gtest.h>

#include <functional>
#include <random>
#include <string>
#include <vector>

namespace veldor {
namespace {

using SortLimitTest = testing::LibraryTest;

// A limit is keyed as a heading's beginning, an entry as an entry.
bool sorts_after(std::string_view limit, std::string_view entry)
{
    return print_collate_compare(heading_sort_key(limit), entry_sort_key(entry)) < 0;
}

SortLimitBytes limit_bytes(std::string_view limit)
{
    SortKey key;
    return SortLimitBytes(heading_sort_key(limit, key));
}

// Under every setting the bytes tell "cannot sort after" only of entries whose keys do not;
// with the settings a new index has, most entries need no key.
TEST_F(SortLimitTest, AnEntryThatCannotSortAfterTheLimitDoesNot)
{
    const std::vector<std::string> entries = {
        "zebra 4", "Zz top, 7", "apples, red, 3.12", "|pipe 2", "{|}zoo 5", "Smyth 5",
        "Smith, John 4", "Bad 3", "Mac 12", "Mc 13", "St. Paul 8", "the end, see also finish",
        "Chapter XII 4", "1984 9", "-2 degrees 3", "soft{,}comma 1", std::string("z\xff" "a 2"),
        std::string("bee\x9c" "s 1"), std::string("ab\0|c", 5), "", "Zulu ZZ, see Zed"};
    // And entries made at random of letters, digits and the bytes the key builders treat apart.
    std::mt19937 random(1215);
    const std::string alphabet = std::string("azZ09 ,.-{}|~@:^\\MXcSt\x1f\x9c\xff") + '\0';
    std::vector<std::string> all = entries;
    for (int n = 0; n < 500; ++n) {
        std::string entry;
        const std::size_t length = random() % 16;
        for (std::size_t i = 0; i < length; ++i)
            entry.push_back(alphabet[random() % alphabet.size()]);
        all.push_back(entry);
    }
    const char* limits[] = {"Z", "z", "Smith", "M", "", "Mac"};
    struct Setting {
        const char* name;
        std::function<void()> apply;
        // Whether some entries go without a key against "Z", or any entry may sort after it.
        bool some_without_key = true;
    };
    const Setting settings[] = {
        {"word by word", [] {}},
        {"letter by letter", [] { SORT_FLAG = 1; }},
        {"numbers, roman numerals, braces moved", [] {
             SORT_NUMBERS = 1;
             SORT_ROMAN = 1;
             WIGGLY_MOVE = 1;
         }},
        {"default word lists, ignored words", [] {
             use_default_changed_words();
             use_default_ignored_words();
             PREP_FLAG = 1;
         }},
        {"hyphens and soft commas", [] {
             HYPHEN_FIX = 1;
             REPLACE_SOFT_COMMAS = 1;
         }},
        {"a changed word put in as a heavy byte",
         [] { keyword_list_add(changed_words, "Mc", "M|"); }, false},
        {"the see-also text put in as a heavy byte", [] {
             SEE_POS = 1;
             SEE_ALSO_REPLACEMENT_TEXT = "~|";
         }, false},
        {"the hyphen's '@' made heavy", [] {
             HYPHEN_FIX = 1;
             WBW_TABLE['@'] = 200;
         }, false},
    };
    for (const Setting& setting : settings) {
        SCOPED_TRACE(setting.name);
        reset_library_state();
        NO_ROMAN = 1;
        setting.apply();
        set_sort_comparison();
        for (const char* limit : limits) {
            SCOPED_TRACE(limit);
            const SortLimitBytes bytes = limit_bytes(limit);
            int without_key = 0;
            for (const std::string& entry : all) {
                if (!bytes.may_sort_after(entry)) {
                    ++without_key;
                    EXPECT_FALSE(sorts_after(limit, entry)) << entry;
                }
            }
            if (std::string_view(limit) == "Z") {
                EXPECT_EQ(without_key > 0, setting.some_without_key);
            }
        }
    }
}

TEST_F(SortLimitTest, OnlyEntriesWithABytePastTheLimitsLeastWeightNeedTheirKeys)
{
    // See-also references sort first, as a blank and zeros ("ZZZ" would weigh as 'z').
    SEE_POS = 0;
    set_sort_comparison();
    struct Case {
        const char* limit;
        std::string entry;
        bool may_sort_after;
    };
    const Case cases[] = {
        {"Z", "zebra, stripes, 4", false},
        {"Z", "apples, red, 3.12-17", false},
        {"Z", "|pipe 2", true},  // '|' weighs more than 'z'
        {"Z", std::string("ab\0|c", 5), false},  // behind the text's end
        {"Smith", "Bad 3", false},
        {"Smith", "Smyth 5", true},  // 'y' weighs more than the limit's 'h'
        {"", "|pipe 2", false},  // an empty limit takes in every entry
    };
    for (const Case& c : cases) {
        EXPECT_EQ(limit_bytes(c.limit).may_sort_after(c.entry), c.may_sort_after)
            << c.limit << " " << c.entry;
        if (c.may_sort_after) {
            EXPECT_TRUE(sorts_after(c.limit, c.entry)) << c.limit << " " << c.entry;
        }
    }
    // A changed word's replacement could come into any key: with the default lists ("Saint"
    // and others) every entry is keyed against "Smith", still none against "Z"; a replacement
    // heavier than 'z' makes every entry keyed against "Z" too.
    use_default_changed_words();
    set_sort_comparison();
    EXPECT_TRUE(limit_bytes("Smith").may_sort_after("Bad 3"));
    EXPECT_FALSE(limit_bytes("Z").may_sort_after("apples 3"));
    keyword_list_add(changed_words, "Xq", "X|");
    set_sort_comparison();
    EXPECT_TRUE(limit_bytes("Z").may_sort_after("apples 3"));
}

}  // namespace
}  // namespace veldor
