#include "sortmerge/page_ref_order.h"

#include "library_fixture.h"
#include "page_ref_fixture.h"
#include "sortmerge/merge_settings.h"
#include "sortmerge/page_squash.h"
#include "sortmerge/sort_comparison.h"

#include <gtest/gtest.h>

#include <random>
#include <vector>

namespace veldor {
namespace {

using testing::PageRefStore;

class PageRefOrderTest : public testing::LibraryTest {
protected:
    PageRefOrderTest() { set_sort_comparison(); }

    // The references of `page_part` (and `cross_reference`) sorted, as one text.
    std::string sorted(std::string_view page_part, std::string_view cross_reference = {})
    {
        const int n = sort_page_refs(refs.list, refs.parse(page_part, cross_reference));
        std::string out;
        for (int i = 1; i <= n; ++i) {
            if (i > 1)
                out += ", ";
            page_ref_to_text(out, refs.list[static_cast<std::size_t>(i)]);
        }
        return out;
    }
    PageRefStore refs;
};

TEST_F(PageRefOrderTest, RomanPlacement)
{
    const std::pair<std::int16_t, const char*> cases[] = {
        {1, "iii, iv, 3, 4"}, {2, "3, 4, iii, iv"}, {0, "iii, 3, iv, 4"}, {3, "3, iii, 4, iv"}};
    for (const auto& [position, order] : cases) {
        ROMAN_POS = position;
        EXPECT_EQ(sorted("4, iv, 3, iii"), order) << position;
    }
    ROMAN_POS = 1;
    EXPECT_EQ(sorted("2, iv"), "iv, 2");
    // Roman pages go to the start of their own volume only.
    EXPECT_EQ(sorted("2.5, 1.9, 2.iv"), "1.9, 2.iv, 2.5");
}

TEST_F(PageRefOrderTest, MarkupPlacement)
{
    struct Case {
        std::int16_t* option;
        std::int16_t position;
        const char* typed;
        const char* order;
    };
    const Case cases[] = {
        {&BOLD_POS, 1, "3, \\7\\, 5", "\\7\\, 3, 5"},
        {&BOLD_POS, 2, "\\3\\, 7, 5", "5, 7, \\3\\"},
        {&BOLD_POS, 0, "5, \\5\\", "\\5\\, 5"},
        {&BOLD_POS, 3, "\\5\\, 5", "5, \\5\\"},
        {&UNL_POS, 1, "3, ^7^", "^7^, 3"},
        {&UNL_POS, 0, "5, ^5^", "^5^, 5"},
        {&ANNOTATE, 2, "{n}3, 7", "7, {n}3"},
        {&ANNOTATE, 0, "5, 5{n}", "5{n}, 5"},
        {&ANNOTATE, 3, "5{n}, 5", "5, 5{n}"},
    };
    for (const Case& c : cases) {
        reset_merge_settings();
        *c.option = c.position;
        EXPECT_EQ(sorted(c.typed), c.order) << c.typed << " at " << c.position;
    }
}

TEST_F(PageRefOrderTest, BraceTextsOrderEqualPages)
{
    ANNOTATE = 1;
    EXPECT_EQ(sorted("5{table}, 5{figure}"), "5{figure}, 5{table}");
    SORT_WIGGLE = 0;
    EXPECT_EQ(sorted("5{table}, 5{figure}"), "5{table}, 5{figure}");
}

TEST_F(PageRefOrderTest, MinusSignsAndVolumes)
{
    EXPECT_EQ(sorted("2, {-}5"), "2, {-}5");
    ACCOUNT_FOR_MINUS = 1;
    EXPECT_EQ(sorted("2, {-}5, {-}3"), "{-}5, {-}3, 2");
    EXPECT_EQ(sorted("2, {-}^5^"), "2, {-}^5^");
    EXPECT_EQ(sorted("2.1, 1.40, 10, 1.3"), "10, 1.3, 1.40, 2.1");
}

TEST_F(PageRefOrderTest, RangeEndsAsText)
{
    EXPECT_EQ(sorted("5-9, 5, 5-7"), "5, 5-7, 5-9");
    EXPECT_EQ(sorted("5-99, 5-100"), "5-100, 5-99");
    CONSUME = 1;
    EXPECT_EQ(sorted("5, 7-9, 5-9"), "5-9");
}

TEST_F(PageRefOrderTest, KindsAndTargets)
{
    const char* see_also = " ^see also^ Porpoises; Dolphins";
    EXPECT_EQ(sorted("30, 12", see_also), "12, 30, Dolphins, Porpoises");
    SEE_TYPE = 1;
    EXPECT_EQ(sorted("30, 12", see_also), "Dolphins, Porpoises, 12, 30");
    // Targets alike but for their case come in one order whichever came first, so that a
    // list merged again comes out as it went in.
    EXPECT_EQ(sorted("", " ^see also^ cherry; Cherry; apple"), "apple, Cherry, cherry");
    EXPECT_EQ(sorted("", " ^see also^ Cherry; apple; cherry"), "apple, Cherry, cherry");
}

// A cross-reference check tags targets where a merge put them (the tag alone, or with the
// heading the target names behind it); the next merge must put them in that same order, or
// the tagging is never done. Targets alike under the collation and one a byte prefix of the
// other ("Tetest", "Tetest^^") are where the tag's own bytes would decide.
TEST_F(PageRefOrderTest, TaggedTargetsKeepTheirUntaggedOrder)
{
    const struct {
        const char* cross_reference;
        const char* sorted;
    } cases[] = {
        {" ^see^ Tetest^^; Tetest", "Tetest, Tetest^^"},
        {" ^see^ Tetest^^{!!}; Tetest{!!}", "Tetest{!!}, Tetest^^{!!}"},
        {" ^see^ Tetest^^{!!}Tetest^^; Tetest{!!}Tetest", "Tetest{!!}Tetest, Tetest^^{!!}Tetest^^"},
        // Twins, one tagged: the tagged one first, the one the merge writes.
        {" ^see^ Tetest; Tetest{!!}", "Tetest{!!}, Tetest"},
        {" ^see^ Bay~!~; Bay^^; Bay", "Bay, Bay~!~, Bay^^"},
        {" ^see^ Bay~!~{!!}; Bay^^{!!}; Bay{!!}", "Bay{!!}, Bay~!~{!!}, Bay^^{!!}"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(sorted("", c.cross_reference), c.sorted) << c.cross_reference;
}

TEST_F(PageRefOrderTest, CompressJoinsConsecutivePages)
{
    COMPRESS = 1;
    const std::pair<const char*, const char*> cases[] = {
        {"1, 2, 3", "1-3"},       {"6, 3-5", "3-6"},      {"4, 4", "4"},
        {"3-5, 4", "3-5, 4"},     {"1, 3", "1, 3"},       {"1.1, 2.2", "1.1, 2.2"},
        {"\\1\\, 2", "\\1\\, 2"}, {"1.4-2.1, 2.2", "1.4-2.1, 2.2"},
        {"9, 10, 11", "9-11"},
    };
    for (const auto& [typed, joined] : cases)
        EXPECT_EQ(sorted(typed), joined) << typed;
}

TEST_F(PageRefOrderTest, ConsumeSwallowsReferencesInsideARange)
{
    CONSUME = 1;
    const std::pair<const char*, const char*> cases[] = {
        {"23-31, 25", "23-31"},
        {"25-35, 23-31", "23-35"},
        {"3-5, 4", "3-5"},
        {"23-31, 1.25", "23-31, 1.25"},
        {"23-31, ^25^", "23-31, ^25^"},
        {"23-31, 32", "23-31, 32"},
        // The range's last page is inside it.
        {"23-31, 31", "23-31"},
        {"31-35, 23-31", "23-35"},
    };
    for (const auto& [typed, joined] : cases)
        EXPECT_EQ(sorted(typed), joined) << typed;
    // Joining comes before swallowing.
    COMPRESS = 1;
    EXPECT_EQ(sorted("3-5, 4, 6"), "3-5, 6");
}

TEST_F(PageRefOrderTest, BubbleSortWithTheConsumeOrder)
{
    // With CONSUME the comparison says a range and an equal range each come after the other;
    // the bubble sort still ends, after at most n passes.
    CONSUME = 1;
    EXPECT_EQ(sorted("5-7, 5-7, 5-7, 5"), "5-7");
    CONSUME = 0;
    EXPECT_EQ(sorted("5-7, 5-7"), "5-7, 5-7");
}

// Under every setting the order is the one the bubble sort over neighbours gives: the stable
// sort that replaces it where the comparison allows must not change a single position.
TEST_F(PageRefOrderTest, EveryOrderIsTheBubbleSortsOrder)
{
    // The brace groups come last: half the rounds draw from the pieces before them only.
    const char* const pieces[] = {"3",   "iv",  "3-5", "12",     "\\3\\", "^7^",  "2.3",
                                  "1.iv", "4",   "3-4", "ix",     "\\iv\\", "7-9", "100",
                                  "{-}4", "{a}5", "5{b}", "{c}5{a}"};
    constexpr std::size_t without_braces = 14;
    std::mt19937 random(20261214);
    for (int round = 0; round < 400; ++round) {
        ROMAN_POS = static_cast<std::int16_t>(random() % 4);
        ANNOTATE = static_cast<std::int16_t>(random() % 4);
        BOLD_POS = static_cast<std::int16_t>(random() % 4);
        UNL_POS = static_cast<std::int16_t>(random() % 4);
        ACCOUNT_FOR_MINUS = static_cast<std::int16_t>(random() % 2);
        SORT_WIGGLE = static_cast<std::int16_t>(random() % 2);
        CONSUME = 0;  // it swallows references; its own order is tested above
        COMPRESS = 0;
        SEE_TYPE = static_cast<std::int16_t>(random() % 3);
        const char* const cross_references[] = {"", " ^see also^ Porpoises; Dolphins; whales",
                                                " ^see^ Insects; ants"};
        const char* const cross_reference = cross_references[random() % 3];
        std::string page_part;
        const std::size_t choices = round % 2 ? std::size(pieces) : without_braces;
        for (int i = 0, count = static_cast<int>(random() % 40) + 1; i < count; ++i)
            page_part += (i ? ", " : "") + std::string(pieces[random() % choices]);
        const int n = refs.parse(page_part, cross_reference);
        ASSERT_GT(n, 0) << page_part << cross_reference;

        std::vector<PageRef> bubbled(refs.list.begin(), refs.list.begin() + n + 1);
        bool swapped = true;
        for (int pass = 1; swapped; ++pass) {
            swapped = false;
            for (int j = 1; j <= n - pass; ++j)
                if (compare_page_refs(bubbled[static_cast<std::size_t>(j)],
                                      bubbled[static_cast<std::size_t>(j + 1)]) == 1) {
                    std::swap(bubbled[static_cast<std::size_t>(j)],
                              bubbled[static_cast<std::size_t>(j + 1)]);
                    swapped = true;
                }
        }
        ASSERT_EQ(sort_page_refs(refs.list, n), n);
        for (int i = 1; i <= n; ++i)
            ASSERT_EQ(testing::describe(refs[i]), testing::describe(bubbled[static_cast<std::size_t>(i)]))
                << page_part << " at " << i;
    }
}

TEST_F(PageRefOrderTest, Joinable)
{
    ASSERT_EQ(refs.parse("3, 4, 1.5, ^6^, 1.7-2.1, 1.8", " ^see^ x"), 7);
    const auto& r = refs.list;
    EXPECT_EQ(page_refs_joinable(r[1], r[2]), 0);
    EXPECT_EQ(page_refs_joinable(r[2], r[3]), -1);
    EXPECT_EQ(page_refs_joinable(r[2], r[4]), -1);
    EXPECT_EQ(page_refs_joinable(r[5], r[6]), -1);
    EXPECT_EQ(page_refs_joinable(r[6], r[5]), 0);
    EXPECT_EQ(page_refs_joinable(r[2], r[7]), -1);
    EXPECT_EQ(page_ref_has_marker(r[4], '^'), 1);
    EXPECT_EQ(page_ref_has_marker(r[4], '\\'), 0);
}

}  // namespace
}  // namespace veldor
