#include "sortmerge/page_ref_append.h"

#include "console_fixture.h"
#include "indexdata/entry_page_merge.h"
#include "indexdata/index_definition.h"
#include "page_ref_fixture.h"
#include "sortmerge/merge_settings.h"
#include "sortmerge/page_ref_order.h"
#include "sortmerge/sort_comparison.h"

#include <gtest/gtest.h>

#include <vector>

namespace veldor {
namespace {

using testing::PageRefStore;

class PageRefAppendTest : public testing::ConsoleTest {
protected:
    PageRefAppendTest() { set_sort_comparison(); }

    // The records a merge writes for `heading` with these references, as the merge writes a
    // group: the separator after the heading, then as many references as fit, record by record.
    std::vector<std::string> records(const std::string& heading, std::string_view page_part,
                                     std::string_view cross_reference = {}, bool comma = false)
    {
        return write(heading, refs, refs.parse(page_part, cross_reference), comma);
    }

    // The records a second merge writes of `written`: their references, read back as every
    // program reads an entry, merged again under `heading`.
    std::vector<std::string> merged_again(const std::string& heading,
                                          const std::vector<std::string>& written,
                                          bool comma = false)
    {
        PageRefStore again;
        // The references point into the texts they were read from.
        std::vector<EntryParts> read;
        read.reserve(written.size());
        int n = 0;
        page_ref_pool_set(again.pool);
        for (const std::string& record : written) {
            const EntryParts& parts = read.emplace_back(split_entry_parts(record));
            n = parse_page_refs(parts.page_part, parts.cross_reference, again.list, n + 1,
                                PARSE_ONLY);
        }
        return write(heading, again, n, comma);
    }

    std::vector<std::string> write(const std::string& heading, PageRefStore& store, int parsed,
                                   bool comma)
    {
        const int n = sort_page_refs(store.list, parsed);
        std::vector<std::string> out;
        int last = 0;
        do {
            std::string text = heading;
            if (store.list[static_cast<std::size_t>(last + 1)].ref_kind == REF_PAGE)
                text += comma ? ", " : " ";
            int fit = 1;
            const int placed = append_page_refs(text, store.list, n, last + 1, fit);
            EXPECT_GT(placed, last) << "no progress";
            if (placed <= last)
                break;
            last = placed;
            EXPECT_LT(text.size(), RECSIZE);
            out.push_back(text);
        } while (last < n);
        return out;
    }
    PageRefStore refs;
};

using Records = std::vector<std::string>;

// One heading's references, the records the merge writes of them, and its settings.
struct TargetCase {
    const char* what;
    std::string heading;
    std::string page_part;
    std::string cross_reference;
    Records expected;
    std::int16_t see_type = 2;
    std::int16_t no_roman = 1;
    std::uint16_t record_length = 300;
};

TEST_F(PageRefAppendTest, WhalesForEachPlacementOfSeeAlso)
{
    SQUASH_TYPE = 3;
    const char* dolphins = " ^see also^ Dolphins";
    SEE_TYPE = 2;
    EXPECT_EQ(records("Whales", "12, 30-35", dolphins),
              Records{"Whales 12, 30-35, ^see also^ Dolphins"});
    SEE_TYPE = 1;
    EXPECT_EQ(records("Whales", "12, 30-35", dolphins),
              Records{"Whales, ^see also^ Dolphins, 12, 30-35"});
    SEE_TYPE = 0;
    EXPECT_EQ(records("Whales", "12, 30-35", dolphins),
              (Records{"Whales 12, 30-35", "Whales, ^see also^ Dolphins"}));
    SEE_TYPE = 2;
    EXPECT_EQ(records("Whales", "", " ^see also^ Porpoises; Dolphins"),
              Records{"Whales, ^see also^ Dolphins; Porpoises"});
    EXPECT_EQ(records("Whales", "", " ^see^ Dolphins; Porpoises"),
              Records{"Whales ^see^ Dolphins; Porpoises"});
    EXPECT_EQ(records("Whales,", "", dolphins), Records{"Whales, ^see also^ Dolphins"});
    EXPECT_EQ(records("Whales", "12", dolphins, true),
              Records{"Whales, 12, ^see also^ Dolphins"});
}

TEST_F(PageRefAppendTest, RepeatedReferencesAreWrittenOnce)
{
    EXPECT_EQ(records("Smith", "23, 45, 23, 45-47, 45"), Records{"Smith 23, 45, 45-47"});
}

// A page reference typed between two commas reads as nothing, also where the ordering puts it
// after another (roman pages first).
TEST_F(PageRefAppendTest, AReferenceThatReadsAsNothingIsLeftOut)
{
    NO_ROMAN = 0;
    ROMAN_POS = 1;
    EXPECT_EQ(records("Cake", "x, , 3"), Records{"Cake x, 3"});
    EXPECT_EQ(records("Cake", ", 3"), Records{"Cake 3"});
}

TEST_F(PageRefAppendTest, FurtherRecordsCarryTheRest)
{
    RECSIZE = 20;
    EXPECT_EQ(records("Smith", "101, 102, 103, 104, 105"),
              (Records{"Smith 101, 102, 103", "Smith 104, 105"}));
    // A text as long as the record would leave no room for its terminator.
    RECSIZE = 19;
    EXPECT_EQ(records("Smith", "101, 102, 103, 104, 105"),
              (Records{"Smith 101, 102", "Smith 103, 104", "Smith 105"}));
}

TEST_F(PageRefAppendTest, LinkTextsAndLeadingCommaAreCounted)
{
    CROSS_REFERENCE = 1;
    insert_xref_links = 1;
    const std::string heading = "Whales";
    // ", ^see also^ " and the link of the first target, as the check must count them.
    const std::string first_link = "{<a href=\"#DOLPHINS\">}Dolphins{</a>}";
    const std::string whole = heading + ", ^see also^ " + first_link;
    // The record holds the text and its terminator.
    RECSIZE = static_cast<std::uint16_t>(whole.size() + 1);
    EXPECT_EQ(records(heading, "", " ^see also^ Dolphins"), Records{whole});
    // One byte less and the reference no longer fits: nothing is written past the end.
    RECSIZE = static_cast<std::uint16_t>(whole.size());
    std::string text = heading;
    int fit = 1;
    const int n = sort_page_refs(refs.list, refs.parse("", " ^see also^ Dolphins"));
    EXPECT_EQ(append_page_refs(text, refs.list, n, 1, fit), 0);
    EXPECT_EQ(text, heading);
    RECSIZE = static_cast<std::uint16_t>(whole.size() + 20);
    const Records two = records(heading, "", " ^see also^ Dolphins; Seals");
    ASSERT_EQ(two.size(), 2u);
    EXPECT_EQ(two[0], whole);
    EXPECT_EQ(two[1], "Whales, ^see also^ {<a href=\"#SEALS\">}Seals{</a>}");
}

// Not even the first reference fits: nothing is added and the caller is told so at once, with
// no key waited for (the script holds none), so that it can keep the references.
TEST_F(PageRefAppendTest, HeadingWithNoRoomIsLeftAsItWas)
{
    RECSIZE = 12;
    const int n = refs.parse("12, 30");
    for (const int first : {1, 2}) {
        std::string text = "Whales and dolphins ";
        int fit = 1;
        EXPECT_EQ(append_page_refs(text, refs.list, n, first, fit), first - 1);
        EXPECT_EQ(text, "Whales and dolphins ");
        EXPECT_EQ(fit, 1);
    }
}

// A target whose end reads as page references where the order puts it (last, or before page
// references) gets the page blocker, and only that one; the record reads back as it was
// written, under every placement of the cross-references.
TEST_F(PageRefAppendTest, ATargetThatWouldReadAsPagesGetsThePageBlocker)
{
    const std::vector<TargetCase> cases = {
        {"arabic", "Jets", "", " ^see^ Boeing 747; Airbus", {"Jets ^see^ Airbus; Boeing 747~!~"}},
        {"see also", "Aircraft,", "", " ^see also^ Boeing 747; Airbus",
         {"Aircraft, ^see also^ Airbus; Boeing 747~!~"}},
        {"numbers alone", "Jets", "", " ^see^ 747; 12", {"Jets ^see^ 12; 747~!~"}},
        {"the only target", "Jets", "", " ^see also^ 747", {"Jets, ^see also^ 747~!~"}},
        {"roman with roman pages", "Kings", "", " ^see^ Henry viii; Anne",
         {"Kings ^see^ Anne; Henry viii~!~"}, 2, 0},
        {"roman without roman pages", "Kings", "", " ^see^ Henry viii; Anne",
         {"Kings ^see^ Anne; Henry viii"}},
        {"volume and page", "Maps", "", " ^see^ Book 2.47; Atlas", {"Maps ^see^ Atlas; Book 2.47~!~"}},
        {"a range", "Maps", "", " ^see^ Plates 12-14; Atlas", {"Maps ^see^ Atlas; Plates 12-14~!~"}},
        {"in italics", "Jets", "", " ^see^ ^Boeing 747^; Airbus",
         {"Jets ^see^ Airbus; ^Boeing 747^~!~"}},
        {"blocked already", "Jets", "", " ^see^ Boeing 747~!~; Airbus",
         {"Jets ^see^ Airbus; Boeing 747~!~"}},
        {"blocked and not", "Jets", "", " ^see^ Boeing 747~!~; Boeing 747; Airbus",
         {"Jets ^see^ Airbus; Boeing 747~!~"}},
        {"a number that stays in the list", "Jets", "", " ^see^ Boeing 747; Concorde",
         {"Jets ^see^ Boeing 747; Concorde"}},
        {"a subheading's", "Aircraft, jets", "", " ^see also^ Boeing 747; Airbus",
         {"Aircraft, jets, ^see also^ Airbus; Boeing 747~!~"}},
        {"see also after pages", "Aircraft", "12", " ^see also^ Boeing 747; Airbus",
         {"Aircraft 12, ^see also^ Airbus; Boeing 747~!~"}},
        {"see also before pages", "Aircraft", "12", " ^see also^ Boeing 747; Airbus",
         {"Aircraft, ^see also^ Airbus; Boeing 747~!~, 12"}, 1},
        {"see also apart", "Aircraft", "12", " ^see also^ Boeing 747; Airbus",
         {"Aircraft 12", "Aircraft, ^see also^ Airbus; Boeing 747~!~"}, 0},
    };
    for (const TargetCase& c : cases) {
        SEE_TYPE = c.see_type;
        NO_ROMAN = c.no_roman;
        const Records written = records(c.heading, c.page_part, c.cross_reference);
        EXPECT_EQ(written, c.expected) << c.what;
        // Read back, no record finds page references but those it was given.
        for (const std::string& record : written) {
            const std::string pages = split_entry_parts(record).page_part;
            EXPECT_TRUE(pages.empty() || pages == " " + c.page_part)
                << c.what << ": " << record << " reads pages" << pages;
        }
    }
}

// A target is a heading, never a page reference: it is never taken for a repeat of a page, it
// sorts by its whole text ("Route 6" before "Route 66"), it and its blocked twin are written
// once, its blocker stands only where the record would read it otherwise, and a second merge of
// the records writes them again byte for byte.
TEST_F(PageRefAppendTest, TargetsAreHeadingsNeverPages)
{
    const std::vector<TargetCase> cases = {
        {"a target equal to a page", "Psalms", "23", " ^see also^ Bible; 23~!~",
         {"Psalms, 23", "Psalms, ^see also^ 23; Bible"}, 0},
        {"a target equal to a page, to end", "Psalms", "23", " ^see also^ Bible; 23~!~",
         {"Psalms, 23, ^see also^ 23; Bible"}},
        {"a target equal to a page, alone", "Tancer", "885", " ^see also^ 885~!~",
         {"Tancer, 885", "Tancer, ^see also^ 885~!~"}, 0},
        {"a target beside its blocked twin", "Lanes", "12",
         " ^see also^ Route 6~!~; Airbus; Route 6; Route 66; Zulu",
         {"Lanes, 12", "Lanes, ^see also^ Airbus; Route 6; Route 66; Zulu"}, 0},
        {"twins typed without the blocker", "Aircraft", "",
         " ^see also^ Boeing 747; Airbus; Boeing 747; Boeing 767; Zeppelin",
         {"Aircraft, ^see also^ Airbus; Boeing 747; Boeing 767; Zeppelin"}, 0},
        {"volume and page twins", "Hymns", "", " ^see^ Psalm 23.4; Carols; Psalm 23.4~!~",
         {"Hymns ^see^ Carols; Psalm 23.4~!~"}, 0},
        {"a blocker that is not needed goes", "Planes", "", " ^see^ Boeing 747~!~; Zeppelin",
         {"Planes ^see^ Boeing 747; Zeppelin"}, 0},
        // A target that ends in the blocker still once its own blocker is off names a heading
        // that ends in one: written without that blocker it would name another heading.
        {"a target naming a heading that ends in the blocker", "Acts", "",
         " ^see^ Zeppelin; 1670~!~~!~", {"Acts ^see^ 1670~!~~!~; Zeppelin"}, 0},
        {"a target naming a heading that ends in the blocker, beside its twin", "Acts", "",
         " ^see^ Route 6~!~~!~; Route 6", {"Acts ^see^ Route 6; Route 6~!~~!~"}, 0},
        {"a tagged target naming a heading that ends in the blocker", "Acts", "",
         " ^see^ Zeppelin; 1670~!~~!~{!!}1670~!~~!~",
         {"Acts ^see^ 1670~!~~!~{!!}1670~!~~!~; Zeppelin"}, 0},
        // A target a cross-reference check tagged is the target it names: beside its untagged
        // twin it is written once, tagged.
        {"a tagged target beside its untagged twin", "Ships", "",
         " ^see^ Anchor; Boat; Anchor{!!}Anchor", {"Ships ^see^ Anchor{!!}Anchor; Boat"}, 0},
        {"a tagged target beside its blocked twin", "Jets", "",
         " ^see^ Boeing 747~!~{!!}; Airbus; Boeing 747", {"Jets ^see^ Airbus; Boeing 747~!~{!!}"},
         0},
        {"a list split over records", "Lanes", "",
         " ^see also^ Route 66; Route 7; Xxxxxxxxxx; Zulu; Bbbbbbbbbb; Aaaaaaaaaa",
         {"Lanes, ^see also^ Aaaaaaaaaa; Bbbbbbbbbb; Route 7~!~",
          "Lanes, ^see also^ Route 66; Xxxxxxxxxx; Zulu"},
         0, 1, 56},
    };
    for (const TargetCase& c : cases) {
        SEE_TYPE = c.see_type;
        NO_ROMAN = c.no_roman;
        RECSIZE = c.record_length;
        const Records written = records(c.heading, c.page_part, c.cross_reference, true);
        EXPECT_EQ(written, c.expected) << c.what;
        EXPECT_EQ(merged_again(c.heading, written, true), written) << c.what;
    }
}

// Where the blocker no longer fits, the target goes to a record of its own, blocked there.
TEST_F(PageRefAppendTest, ATargetTheBlockerNoLongerFitsGoesToTheNextRecord)
{
    SEE_TYPE = 2;
    const std::string whole = "Jets ^see^ Airbus; Boeing 747";
    RECSIZE = static_cast<std::uint16_t>(whole.size() + 1);
    EXPECT_EQ(records("Jets", "", " ^see^ Boeing 747; Airbus"),
              (Records{"Jets ^see^ Airbus", "Jets ^see^ Boeing 747~!~"}));
    // Not even alone: nothing is placed and the caller keeps the references.
    RECSIZE = static_cast<std::uint16_t>(std::string("Jets ^see^ Boeing 747").size() + 3);
    std::string text = "Jets";
    int fit = 1;
    const int n = sort_page_refs(refs.list, refs.parse("", " ^see^ Boeing 747"));
    EXPECT_EQ(append_page_refs(text, refs.list, n, 1, fit), 0);
    EXPECT_EQ(text, "Jets");
}

TEST(FoldToFirstLetters, KeepsLettersAsFiled)
{
    EXPECT_EQ(fold_to_first_letters("Dolphins, river (fresh-water) 2"), "DOLPHINSRIVERFRESHWATER");
}

}  // namespace
}  // namespace veldor
