#include "search/search_functions.h"

#include "console/scoped_value.h"
#include "indexdata/program_options.h"

#include "library_fixture.h"

#include <gtest/gtest.h>

#include <string>

namespace veldor {
namespace {

class SearchFunctionsTest : public testing::LibraryTest {
protected:
    ~SearchFunctionsTest() override { reset_search_functions(); }

    // The first match of `search` in `text` under mode `mode`, both folded: its start and length
    // ("-" for none).
    static std::string found(int mode, std::string text, std::string search)
    {
        set_search_functions(mode);
        search_fold_fn(text);
        search_fold_fn(search);
        std::size_t start = 0;
        const std::size_t length = search_find_fn(text, search, start);
        return length == 0 ? "-" : std::to_string(start) + "+" + std::to_string(length);
    }

    static std::size_t prefix(int mode, std::string text, std::string search)
    {
        set_search_functions(mode);
        search_fold_fn(text);
        search_fold_fn(search);
        return search_prefix_fn(text, search);
    }
};

TEST_F(SearchFunctionsTest, EachModeFoldsAndMatchesItsWay)
{
    const struct {
        int mode;
        const char* text;
        const char* search;
        const char* found;
    } cases[] = {
        {0, "Apple, red, 5", "RED", "7+3"},
        {0, "Apple, red, 5", "apple", "0+5"},
        {1, "Apple, red, 5", "RED", "-"},
        {1, "Apple, red, 5", "red", "7+3"},
        // Wildcards only in modes 2 and 3.
        {0, "Apple, red, 5", "r?d", "-"},
        {2, "Apple, red, 5", "R?D", "7+3"},
        {3, "Apple, red, 5", "R?D", "-"},
        {3, "Apple, Red, 5", "R?d", "7+3"},
        {2, "cat, 12", ":d+", "5+2"},
        // An empty search text finds nothing.
        {0, "Apple", "", "-"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(found(c.mode, c.text, c.search), c.found)
            << c.mode << " " << c.text << " / " << c.search;
    for (const int mode : {0, 1, 2, 3}) {
        set_search_functions(mode);
        EXPECT_EQ(search_respects_case, mode % 2) << mode;
    }
}

TEST_F(SearchFunctionsTest, PrefixesMatchOnlyAtTheStart)
{
    EXPECT_EQ(prefix(0, "cherry, 9", "CH"), 2u);
    EXPECT_EQ(prefix(0, "a cherry, 9", "ch"), 0u);
    EXPECT_EQ(prefix(1, "cherry, 9", "CH"), 0u);
    EXPECT_EQ(prefix(2, "cherry, 9", "c?e"), 3u);
    EXPECT_EQ(prefix(2, "a cherry, 9", "c?e"), 0u);
}

// With IGNORE_DIACRITICS an accented letter folds to its base letter, in both case modes.
TEST_F(SearchFunctionsTest, DiacriticsAreDroppedWhenAsked)
{
    const std::string cafe = "caf\x82";  // code page 850: e acute
    EXPECT_EQ(found(0, cafe, "CAFE"), "-");
    const ScopedValue ignore{IGNORE_DIACRITICS, std::int16_t{1}};
    EXPECT_EQ(found(0, cafe, "CAFE"), "0+4");
    EXPECT_EQ(found(1, cafe, "cafe"), "0+4");
    std::string text = cafe;
    EXPECT_EQ(strip_diacritics(text), "cafe");
}

// Each folded byte knows the entry bytes it came from: a letter with its accent code is one
// unit, a code that is a letter of its own another, every other byte itself.
TEST_F(SearchFunctionsTest, FoldedBytesKnowWhereTheyStandInTheEntry)
{
    set_search_functions(0);
    const ScopedValue ignore{IGNORE_DIACRITICS, std::int16_t{1}};
    const FoldedText folded = fold_with_origins("Dvor{[v]}ak, x");
    EXPECT_EQ(folded.text, "DVORAK, X");
    EXPECT_EQ(folded.entry_span(0, 6), (std::pair<std::size_t, std::size_t>{0, 11}));
    EXPECT_EQ(folded.entry_span(3, 1), (std::pair<std::size_t, std::size_t>{3, 9}));
    EXPECT_EQ(folded.entry_span(8, 1), (std::pair<std::size_t, std::size_t>{13, 14}));
    EXPECT_EQ(folded.folded_position(9), 4u);
    EXPECT_EQ(folded.folded_position(14), folded.text.size());

    // A ligature written with two letters before its code, or a code without braces that
    // folds to a letter, cannot be traced byte by byte.
    EXPECT_TRUE(fold_with_origins("a{[ae]}").traced);
    EXPECT_FALSE(fold_with_origins("ae{[ae]}").traced);
    EXPECT_FALSE(fold_with_origins("Stra[eszett]e").traced);

    // Without diacritics dropped, folding keeps every byte in its place.
    const ScopedValue keep{IGNORE_DIACRITICS, std::int16_t{0}};
    const FoldedText same = fold_with_origins("Dvor{[v]}ak");
    EXPECT_EQ(same.text, "DVOR{[V]}AK");
    EXPECT_EQ(same.entry_span(4, 5), (std::pair<std::size_t, std::size_t>{4, 9}));
}

}  // namespace
}  // namespace veldor
