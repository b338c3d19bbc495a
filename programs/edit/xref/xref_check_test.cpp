#include "xref/xref_check.h"

#include "xref/xref_records.h"
#include "xref/xref_tagging.h"

#include "console/program_hooks.h"
#include "console/scoped_value.h"
#include "file_size_limit.h"
#include "folder_listing.h"
#include "kill_at_random.h"
#include "files/markup_file.h"
#include "indexdata/batch_file.h"
#include "indexdata/index_definition.h"
#include "platform/key_layout.h"
#include "screen_while_waiting.h"
#include "sortmerge/collation_tables.h"
#include "sortmerge/default_word_lists.h"
#include "sort_batch_fixture.h"
#include "sortmerge/merge_driver.h"
#include "sortmerge/merge_settings.h"
#include "sortmerge/sort_comparison.h"
#include "sortmerge/sort_driver.h"
#include "sortmerge/sort_settings.h"

#include <gtest/gtest.h>

#include <map>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

namespace veldor {
namespace {

using testing::Texts;

class CrossReferenceCheckTest : public testing::SortBatchTest {
protected:
    CrossReferenceCheckTest()
    {
        index_path = index;
        record_cross_references = xref::record_cross_references;
        run_cross_reference_check = xref::run_cross_reference_check;
        CROSS_REFERENCE = 1;
        TAG_XREF = 1;  // the check then ends without its menu
        reset_xref_records();
        reset_markup_settings();  // an earlier test in this process may have changed the anchor's texts
    }
    ~CrossReferenceCheckTest() override
    {
        reset_xref_records();
        reset_markup_settings();
    }

    // Merges with the check on; the keys answer what waits at the merge's end, and Esc closes
    // `boxes` boxes.
    void merge(int boxes = 0)
    {
        dev.idle(1000);
        for (int i = 0; i < 4; ++i)
            dev.type("\n");
        // Each after a pause, so that no polling takes it before its box waits.
        for (int i = 0; i < boxes; ++i)
            dev.idle(1000).key(plat::con::VK_ESCAPE);
        try {
            ASSERT_EQ(merge_index(index, true), 0);
        } catch (const plat::con::ScriptExhausted&) {
            FAIL() << "keys ran out at\n" << ::testing::PrintToString(dev.text());
        }
    }

    // The report's rows after its five header lines, each cut at its end.
    Texts report_rows()
    {
        std::istringstream lines(folder.read("BOOK.XRF"));
        Texts rows;
        int line_number = 0;
        for (std::string line; std::getline(lines, line); ++line_number)
            if (line_number >= 5) {
                while (!line.empty() && line.back() == ' ')
                    line.pop_back();
                rows.push_back(line);
            }
        return rows;
    }

    // Back from the merge as the program is: the batches counted, then the tagging.
    void tag()
    {
        // For the boxes that report entries left untagged.
        dev.idle(1000).key(plat::con::VK_ESCAPE).idle(1000).key(plat::con::VK_ESCAPE);
        entry_count = open_batches(index) + 1;
        tag_bad_cross_references();
        close_all_batches();
    }

    // Entries as typed, in the order given: no batch counts as sorted.
    void write_typed_batches(const std::map<int, Texts>& typed)
    {
        write_batches(typed);
        reset_batch_files();
        const std::int32_t entries = open_batches(index);
        ASSERT_GT(entries, 0);
        for (BatchRow& row : batch_table)
            row.header.sorted_word_by_word = row.header.sorted_letter_by_letter = 0;
        write_all_batch_headers(entries + 1);
        close_all_batches();
    }

    // Combined sort and merge, and the tagging after it.
    void sort_merge_and_tag()
    {
        dev.idle(1000);
        ASSERT_EQ(sort_index(index, SORT_CHAINED), SORT_RESULT_DONE_MERGE_NEXT);
        merge();
        tag();
    }
};

// A row of the report: the first column, the marker, the referring entry, the status.
std::string row(std::string first, char marker, std::string from, std::string status)
{
    first.resize(33, ' ');
    from.resize(27, ' ');
    std::string line = first + marker + from + status;
    return line;
}

TEST_F(CrossReferenceCheckTest, EachReferenceGetsItsStatus)
{
    const struct {
        const char* what;
        int check;
        std::map<int, Texts> batches;
        Texts rows;
    } cases[] = {
        {"a heading only without page references", 1,
         {{4, {"Fruit ^see^ Pome"}}, {8, {"Pome ^see also^ Apple"}}},
         {row("Apple", '+', "Pome", "Not found"),
          row("Pome, ^see also^ Apple", '-', "Fruit", "Found no page ref")}},
        {"a match in any form", 1, {{1, {"Apple pie, 5"}}, {4, {"Dessert ^see^ Apple"}}},
         {row("Apple pie, 5", '-', "Dessert", "Present")}},
        {"a strict check wants the whole heading", 2,
         {{1, {"Apple pie, 5"}}, {4, {"Dessert ^see^ Apple", "Dish ^see^ Apple"}}},
         {row("Apple pie, 5", '-', "Dessert", "Incomplete match"),
          row("Apple pie, 5", '-', "Dish", "Incomplete match")}},
        {"the strict check takes the whole heading", 2,
         {{1, {"Apple, 3", "Apple pie, 5"}}, {4, {"Dessert ^see^ Apple"}}},
         {row("Apple, 3", '-', "Dessert", "Present")}},
        {"two references to one target", 1,
         {{1, {"Apple ^see^ Fruit"}}, {2, {"Berry ^see^ Fruit"}}, {4, {"Fruit 3"}}},
         {row("Fruit 3", '-', "Apple", "Present"), row("Fruit 3", '-', "Berry", "Present")}},
        {"no batch takes the first letter", 1, {{3, {"Code ^see^ %rate"}}},
         {row("%rate", '-', "Code", "Bad first letter")}},
        {"an empty batch", 1, {{3, {"Cat ^see also^ Zebra"}}},
         {row("Zebra", '+', "Cat", "Not found")}},
        {"a target after the last heading", 1, {{3, {"Cat ^see also^ Zoo"}}, {10, {"Tiger 4"}}},
         {row("Zoo", '+', "Cat", "Not found")}},
        // "Dog" comes before "Dogma" whatever refers to them, so each is found.
        {"a target that a longer one begins", 1,
         {{3, {"Cat ^see^ Dogma"}}, {4, {"Dog 3", "Duck 4"}}, {10, {"Tiger ^see also^ Dog"}}},
         {row("Dog 3", '+', "Tiger", "Present"), row("Dogma", '-', "Cat", "Not found")}},
        // The records of a main heading stand in turn with those of one keyed alike: a target
        // that names a subheading is looked for through them all.
        {"a subheading beside a main heading keyed alike", 1,
         {{2, {"bread, history, 3", "^bread^, art, 4"}},
          {4, {"dough ^see^ bread, history"}},
          {10, {"toast ^see^ bread, art"}}},
         {row("^bread^, art, 4", '-', "toast", "Present"),
          row("bread, history, 3", '-', "dough", "Present")}},
        // Their subheadings' keys do not rise through the run: each target below the main
        // heading is found wherever it stands in it, in the order of the targets.
        {"targets through the run of main headings keyed alike", 1,
         {{2, {"bread, 7", "bread, history, 3", "bread, zest, 9", "^bread^, art, 4"}},
          {4, {"dough ^see^ bread, history", "flour ^see^ bread, pudding"}},
          {10, {"toast ^see^ bread, art", "rye ^see^ bread", "yeast ^see^ bread, zest"}}},
         {row("bread, 7", '-', "rye", "Present"), row("^bread^, art, 4", '-', "toast", "Present"),
          row("bread, history, 3", '-', "dough", "Present"),
          row("bread, pudding", '-', "flour", "Not found"),
          row("bread, zest, 9", '-', "yeast", "Present")}},
        {"a strict check of a target that a longer one begins", 2,
         {{3, {"Cat ^see^ Dogma"}},
          {4, {"Dog collar 3", "Dogma 4"}},
          {10, {"Tiger ^see also^ Dog"}}},
         {row("Dog collar 3", '+', "Tiger", "Incomplete match"),
          row("Dogma 4", '-', "Cat", "Present")}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        CROSS_REFERENCE = static_cast<std::int16_t>(c.check);
        write_batches(c.batches);
        merge();
        EXPECT_EQ(report_rows(), c.rows);
        EXPECT_EQ(xref_records_checked, static_cast<std::int32_t>(c.rows.size()));
    }
}

// The merge writes a target's page blocker only where the record would read the number as
// a page reference ("Route 6; Route 66~!~", as a later merge reads the records back); a
// target and a heading name the same heading with or without one.
TEST_F(CrossReferenceCheckTest, TargetsAndHeadingsMatchWithoutTheirBlockers)
{
    const struct {
        const char* what;
        int check;
        std::map<int, Texts> batches;
        Texts rows;
    } cases[] = {
        {"a blocker the merge left out mid-list", 2,
         {{5, {"highways, ^see also^ Route 6; Route 66~!~"}},
          {8, {"Route 6~!~, 14", "Route 66~!~, 20"}},
          {10, {"Zebra, 5"}}},
         {row("Route 6~!~, 14", '+', "highways", "Present"),
          row("Route 66~!~, 20", '+', "highways", "Present")}},
        {"a main heading with subheadings", 2,
         {{3, {"Cars ^see^ Bus 747; Zeppelin"}}, {2, {"Bus 747~!~, engines, 5"}}},
         {row("Bus 747~!~, engines, 5", '-', "Cars", "Present"),
          row("Zeppelin", '-', "Cars", "Not found")}},
        // Looked up as a heading, "Route 6" comes after "Route 5a", as in the letter batch.
        {"targets in the order of their headings", 1,
         {{3, {"Cars ^see^ Route 5a; Route 6; Zoo"}},
          {8, {"Route 5a, 3", "Route 6~!~, 14"}}},
         {row("Route 5a, 3", '-', "Cars", "Present"), row("Route 6~!~, 14", '-', "Cars", "Present"),
          row("Zoo", '-', "Cars", "Not found")}},
        {"a number that is not the target's", 2,
         {{3, {"Cars ^see^ Route 7; Zoo"}}, {8, {"Route 66~!~, 20"}}},
         {row("Route 7", '-', "Cars", "Not found"), row("Zoo", '-', "Cars", "Not found")}},
    };
    // Under both key builders: numbers padded to sort by value, and as they stand.
    for (const std::int16_t numbers : {1, 0}) {
        const ScopedValue padded{SORT_NUMBERS, numbers};
        for (const auto& c : cases) {
            SCOPED_TRACE(std::string(c.what) + (numbers ? ", numbers by value" : ""));
            CROSS_REFERENCE = static_cast<std::int16_t>(c.check);
            write_batches(c.batches);
            merge();
            EXPECT_EQ(report_rows(), c.rows);
        }
    }
}

// The headings that are the target followed by a number sort before the target's whole heading:
// the Matched check looks past them for it, and reports the first of them only when there is
// none.
TEST_F(CrossReferenceCheckTest, TheMatchedCheckLooksPastHeadingsThatAddANumberToTheTarget)
{
    CROSS_REFERENCE = 2;
    const struct {
        const char* what;
        std::map<int, Texts> typed;
        Texts rows;
    } cases[] = {
        {"the whole heading after them",
         {{2, {"Brar laea ^see also^ Dou"}}, {4, {"Dou, ^1-13^, 20", "Dou 2035~!~, ^368^, 378"}}},
         {row("Dou, ^1-13^, 20", '+', "Brar laea", "Present")}},
        {"the whole heading without page references",
         {{2, {"Brar laea ^see also^ Dou"}}, {4, {"Dou ^see^ Duo", "Dou 2035~!~, 368"}}},
         {row("Dou ^see^ Duo", '+', "Brar laea", "Found no page ref"),
          row("Duo", '-', "Dou", "Not found")}},
        {"no whole heading",
         {{2, {"Brar laea ^see also^ Dou"}}, {4, {"Dou 2035~!~, 368", "Dou 7~!~, 9"}}},
         {row("Dou 7~!~, 9", '+', "Brar laea", "Incomplete match")}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        write_typed_batches(c.typed);
        dev.idle(1000);
        ASSERT_EQ(sort_index(index, SORT_CHAINED), SORT_RESULT_DONE_MERGE_NEXT);
        merge();
        EXPECT_EQ(report_rows(), c.rows);
    }
}

TEST_F(CrossReferenceCheckTest, TheRecordsCarryTheirStatusCodes)
{
    write_batches({{3, {"Cat ^see also^ Dog; Eel", "Cow ^see^ Dog"}}, {4, {"Dog 7"}}});
    merge();
    reset_batch_files();
    ASSERT_EQ(open_batch_file(index, cross_reference_batch), 0);
    Texts records;
    for (std::int32_t r = 1; r <= 3; ++r)
        records.push_back(read_batch_record(cross_reference_batch, r));
    close_batch_file(cross_reference_batch);
    // Sorted by target alone, references to one target in the order the merge wrote them.
    EXPECT_EQ(records, (Texts{std::string("Dog\x05" "Cat"), std::string("Dog\x06" "Cow"),
                              std::string("Eel\x01" "Cat")}));
}

TEST_F(CrossReferenceCheckTest, TaggingAppendsTheTagAndWithFullTheMissingHeading)
{
    for (const std::int16_t tagging : {1, 2}) {
        SCOPED_TRACE(tagging);
        TAG_XREF = tagging;
        write_batches({{3, {"Cherry ^see^ Plum", "Cow 5"}}, {4, {"Dog ^see also^ Cow"}}});
        merge();
        tag();
        EXPECT_EQ(records_on_disk(3)[0],
                  tagging == 1 ? "Cherry ^see^ Plum{!!}Plum" : "Cherry ^see^ Plum{!!}");
        EXPECT_EQ(records_on_disk(4), Texts{"Dog, ^see also^ Cow"});
        EXPECT_EQ(TAG_XREF, tagging) << "set in the options, the tagging stays on";
    }
    // A missing heading that ends in a number, written last, takes the page blocker, so that
    // the number is not read as a page reference of the entry.
    TAG_XREF = 1;
    write_batches({{1, {"Airbus 5"}}, {6, {"Jets ^see^ Airbus; Boeing 747~!~"}}});
    merge();
    tag();
    EXPECT_EQ(records_on_disk(6), Texts{"Jets ^see^ Airbus; Boeing 747~!~{!!}Boeing 747~!~"});
}

// The tag goes behind the target it belongs to, before page references written after the
// cross-reference; a target tagged once is checked as the target it names and left as it is,
// so that later merges with the tagging on change no byte of the index.
TEST_F(CrossReferenceCheckTest, LaterMergesLeaveTheTaggedEntriesAsTheyAre)
{
    const std::map<int, Texts> entries = {
        {1, {"Airbus 3"}},
        {3, {"Cars, ^see also^ Lorries; Wagons", "Cars, 7"}},
        // Under the strict check "Fig" is not "Fig tree"; tagged, it still sorts before it.
        {4, {"Fig tree 3", "Fruit ^see also^ Fig; Fig tree"}},
        {6, {"Jets ^see^ Airbus; Boeing 747~!~"}},
        {9, {"Ships ^see^ Liner", "Ships, 5"}},
    };
    // Each batch's bytes, and its records to show what changed.
    const auto batches = [this] {
        std::vector<std::pair<std::string, Texts>> held;
        for (int batch = 1; batch <= final_batch; ++batch)
            held.emplace_back(folder.read(batch_name(batch)), records_on_disk(batch));
        return held;
    };
    for (const std::int16_t see_type : {0, 1, 2})
        for (const std::int16_t see_pos : {0, 1})
            for (const std::int16_t check : {1, 2})
                for (const std::int16_t tagging : {1, 2}) {
                    SCOPED_TRACE(::testing::Message()
                                 << "SEE_TYPE " << see_type << ", SEE_POS " << see_pos
                                 << ", CROSS_REFERENCE " << check << ", TAG_XREF " << tagging);
                    SEE_TYPE = see_type;
                    SEE_POS = see_pos;
                    CROSS_REFERENCE = check;
                    TAG_XREF = tagging;
                    write_batches(entries);
                    merge();
                    tag();
                    if (see_type == 1) {
                        EXPECT_EQ(records_on_disk(9),
                                  Texts{tagging == 1 ? "Ships ^see^ Liner{!!}Liner, 5"
                                                     : "Ships ^see^ Liner{!!}, 5"});
                    }
                    const auto first = batches();
                    for (int again = 2; again <= 3; ++again) {
                        merge();
                        tag();
                        const auto now = batches();
                        for (std::size_t b = 0; b < now.size(); ++b) {
                            EXPECT_EQ(now[b].second, first[b].second) << "merge " << again;
                            EXPECT_TRUE(now[b].first == first[b].first)
                                << "merge " << again << ", batch " << b + 1;
                        }
                    }
                }
}

// Case and markup variants of one heading that the merge writes apart (each heading's records
// together), and a heading whose targets fill its record: the first merge tags every missing
// target of every record where the tag fits, each behind itself with its own heading, and later
// merges change no byte: a record tagged stays where it stood. Targets end in numbers or hold
// commas; one typed with a blocker it does not need is tagged with the heading it names.
TEST_F(CrossReferenceCheckTest, TheFirstMergeTagsEveryMissingTargetOnceBehindItself)
{
    const struct {
        std::map<int, Texts> typed;
        int batch;
        Texts full;
        Texts tag_only;
    } cases[] = {
        {{{9, {"Ships ^see^ Boat; Liner", "ships ^see^ Anchor; Tetest", "^Ships^ ^see^ Anchor"}},
          {10, {"Zebra, 5"}}},
         9,
         {"ships ^see^ Anchor{!!}Anchor; Boat{!!}Boat; Liner{!!}Liner; Tetest{!!}Tetest",
          "^Ships^ ^see^ Anchor{!!}Anchor"},
         {"ships ^see^ Anchor{!!}; Boat{!!}; Liner{!!}; Tetest{!!}", "^Ships^ ^see^ Anchor{!!}"}},
        // Tagged, each record still sorts where it did untagged.
        {{{9, {"ships ^see^ Anchorage", "^Ships^ ^see^ Anchor"}}, {10, {"Zebra, 5"}}},
         9,
         {"ships ^see^ Anchorage{!!}Anchorage", "^Ships^ ^see^ Anchor{!!}Anchor"},
         {"ships ^see^ Anchorage{!!}", "^Ships^ ^see^ Anchor{!!}"}},
        // Two targets alike but for an empty markup pair, one the other's start: tagged, they
        // keep the order they had untagged.
        {{{9, {"ships ^see^ Tetest^^", "ships ^see^ Bay; Tetest"}}, {10, {"Zebra, 5"}}},
         9,
         {"ships ^see^ Bay{!!}Bay; Tetest{!!}Tetest; Tetest^^{!!}Tetest^^"},
         {"ships ^see^ Bay{!!}; Tetest{!!}; Tetest^^{!!}"}},
        {{{1,
           {"Act cungtheend 541 ^see^ 206, with doultrung; prous duceert 26.21; ^23^~!~",
            "act cungtheend 541 ^see^ 1670; ^Coandle erost wangeal^; Tetest; cluzaistvouck xxx~!~",
            "^Act^ cungtheend 541 ^see^ 1670~!~",
            "Act cungtheend 541 ^see^ Vanuckro 20-23, act 1475; Pleartdoashea bojeet 37.9~!~"}},
          {10, {"Zebra, 5"}}},
         1,
         {"Act cungtheend 541 ^see^ ^23^{!!}^23^; 206, with doultrung{!!}206, with doultrung; "
          "1670{!!}1670; cluzaistvouck xxx{!!}cluzaistvouck xxx; "
          "^Coandle erost wangeal^{!!}^Coandle erost wangeal^; Pleartdoashea bojeet 37.9{!!}; "
          "prous duceert 26.21{!!}prous duceert 26.21; Tetest; Vanuckro 20-23, act 1475~!~",
          "^Act^ cungtheend 541 ^see^ 1670~!~{!!}1670"},
         {"Act cungtheend 541 ^see^ ^23^{!!}; 206, with doultrung{!!}; 1670{!!}; "
          "cluzaistvouck xxx{!!}; ^Coandle erost wangeal^{!!}; Pleartdoashea bojeet 37.9{!!}; "
          "prous duceert 26.21{!!}; Tetest{!!}; Vanuckro 20-23, act 1475~!~{!!}",
          "^Act^ cungtheend 541 ^see^ 1670~!~{!!}"}},
    };
    for (const auto& c : cases)
        for (const std::int16_t tagging : {1, 2}) {
            SCOPED_TRACE(::testing::Message() << c.typed.begin()->second.front() << ", TAG_XREF "
                                              << tagging);
            TAG_XREF = tagging;
            write_typed_batches(c.typed);
            sort_merge_and_tag();
            EXPECT_EQ(records_on_disk(c.batch), tagging == 1 ? c.full : c.tag_only);
            const std::string first = folder.read(batch_name(c.batch));
            for (int again = 2; again <= 3; ++again) {
                sort_merge_and_tag();
                EXPECT_TRUE(folder.read(batch_name(c.batch)) == first) << "merge " << again;
            }
        }
}

// A see list over two records whose first, its numbers padded, keys too long for the changed
// word " ^see^ " to be replaced: the merge writes fewer targets in it, here the first alone
// (with the blocker it then needs), though that takes as much room as the two did. The tags
// lengthen the targets, not the keys, so every later merge splits the list where the first did
// and changes no byte.
TEST_F(CrossReferenceCheckTest, ASeeListSplitForItsKeysIsSplitAlikeOnceTagged)
{
    RECSIZE = 64;
    const ScopedValue padded{SORT_NUMBERS, std::int16_t{1}};
    // " ^see^ " is the changed word ";" in the key, as the program's own list has it.
    use_default_changed_words();
    const std::map<int, Texts> typed = {
        {3, {"Dams ^see^ Lock 2 and 3 of the canal at 1670; M",
             "Dams ^see^ Weir of the old mill at Tetbury"}},
        {10, {"Zebra, 5"}}};
    // The first target's record, alone, keys as it did: after the other.
    const Texts full = {"Dams ^see^ M{!!}M; Weir of the old mill at Tetbury{!!}",
                        "Dams ^see^ Lock 2 and 3 of the canal at 1670~!~{!!}"};
    const Texts tag_only = {"Dams ^see^ M{!!}; Weir of the old mill at Tetbury{!!}",
                            "Dams ^see^ Lock 2 and 3 of the canal at 1670~!~{!!}"};
    for (const std::int16_t tagging : {1, 2}) {
        SCOPED_TRACE(::testing::Message() << "TAG_XREF " << tagging);
        TAG_XREF = tagging;
        write_typed_batches(typed);
        sort_merge_and_tag();
        EXPECT_EQ(records_on_disk(3), tagging == 1 ? full : tag_only);
        const std::string first = folder.read(batch_name(3));
        for (int again = 2; again <= 3; ++again) {
            sort_merge_and_tag();
            EXPECT_TRUE(folder.read(batch_name(3)) == first)
                << "merge " << again << "\n"
                << ::testing::PrintToString(records_on_disk(3));
        }
    }
}

// Under either code page, a referring heading is found as the merge groups headings, whatever
// its letters (accented capitals and small letters, a leading replacement code); the missing heading added never undoes the style the indexer gave the
// targets; a target tagged by an earlier check and its untagged twin are one target. The first
// merge tags every missing target once, and later merges change no byte.
TEST_F(CrossReferenceCheckTest, EveryMissingTargetIsTaggedOnceWhateverItsLettersAndStyle)
{
    const struct {
        std::map<int, Texts> typed;  // as filed under code page 850
        int batch;
        Texts merged;
    } cases[] = {
        {{{3, {"Caf\x82 ^see^ Dock", "Cafe ^see^ Crane", "CAF\x90 ^see^ Pier"}}},
         3,
         {"Cafe ^see^ Crane{!!}Crane", "Caf\x82 ^see^ Dock{!!}Dock; Pier{!!}Pier"}},
        {{{2, {"Br\x81" "cke ^see^ Anchor"}}}, 2, {"Br\x81" "cke ^see^ Anchor{!!}Anchor"}},
        {{{4, {"\x90lan ^see^ Boat"}}}, 4, {"\x90lan ^see^ Boat{!!}Boat"}},
        {{{1, {"[alpha]-amylase ^see^ Enzyme"}}}, 1, {"[alpha]-amylase ^see^ Enzyme{!!}Enzyme"}},
        // Typed under 850, filed under O; under 437 the byte is no letter, and the entry stands
        // where it was filed.
        {{{7, {"\x9dstergaard ^see^ Dock"}}}, 7, {"\x9dstergaard ^see^ Dock{!!}Dock"}},
        {{{9, {"Ships ^see^ ^Anchor; Boat^", "Sloops ^see^ \\Bay\\; ~Cove; Dune~"}}},
         9,
         {"Ships ^see^ ^Anchor{!!}Anchor; Boat^{!!}Boat",
          "Sloops ^see^ \\Bay\\{!!}\\Bay\\; ~Cove{!!}Cove; Dune~{!!}Dune"}},
        {{{9, {"Ships ^see^ Anchor{!!}Anchor", "Ships ^see^ Anchor", "Ships ^see^ Boat"}}},
         9,
         {"Ships ^see^ Anchor{!!}Anchor; Boat{!!}Boat"}},
    };
    for (const int code_page : {437, 850}) {
        reset_collation_tables();
        tables_follow_code_page(code_page);
        set_sort_comparison();
        for (const auto& c : cases) {
            SCOPED_TRACE(::testing::Message()
                         << "code page " << code_page << ": " << c.typed.begin()->second.front());
            write_typed_batches(c.typed);
            sort_merge_and_tag();
            EXPECT_EQ(records_on_disk(c.batch), c.merged);
            const std::string first = folder.read(batch_name(c.batch));
            for (int again = 2; again <= 3; ++again) {
                sort_merge_and_tag();
                EXPECT_TRUE(folder.read(batch_name(c.batch)) == first)
                    << "merge " << again << "\n"
                    << ::testing::PrintToString(records_on_disk(c.batch));
            }
        }
    }
}

TEST_F(CrossReferenceCheckTest, WhatDoesNotFitIsLeftOutAndReported)
{
    RECSIZE = 40;
    const std::string no_room = "Cherry " + std::string(20, 'x') + " ^see^ Plum";
    const std::string room_for_tag = "Cow " + std::string(20, 'y') + " ^see^ Pear";
    const struct {
        std::string entry;
        std::string tagged;
        const char* reported;
    } cases[] = {
        {no_room, no_room, "Some references were too long to tag at all"},
        {room_for_tag, room_for_tag + "{!!}", "Some refs tagged not showing the missing heading"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.entry);
        write_batches({{3, {c.entry}}});
        merge();
        testing::ScreenWhileWaiting seen(dev);
        tag();
        EXPECT_EQ(records_on_disk(3), Texts{c.tagged});
        EXPECT_TRUE(seen.shows(c.reported)) << ::testing::PrintToString(seen.text());
    }
}

// With the tag text emptied nothing could show that an entry was tagged: none is.
TEST_F(CrossReferenceCheckTest, WithoutATagTextNothingIsTagged)
{
    XREF_TAG.clear();
    write_batches({{3, {"Cherry ^see^ Plum"}}});
    merge();
    testing::ScreenWhileWaiting seen(dev);
    tag();
    EXPECT_EQ(records_on_disk(3), Texts{"Cherry ^see^ Plum"});
    EXPECT_FALSE(seen.shows("Some references")) << ::testing::PrintToString(seen.text());
}

// A key pressed meanwhile neither stops the tagging nor turns it to another entry.
TEST_F(CrossReferenceCheckTest, AKeyDuringTheTaggingTagsTheReferringEntry)
{
    TAG_XREF = 2;
    write_batches({{3, {"Cat 3", "Cherry ^see^ Plum"}}, {4, {"Dog ^see also^ Cow"}}});
    merge();
    // What the merge left unread goes, so that the key waits when the tagging begins.
    dev.drop_script_items(dev.script_items());
    dev.type("x");
    tag();
    EXPECT_EQ(records_on_disk(3), (Texts{"Cat 3", "Cherry ^see^ Plum{!!}"}));
    EXPECT_EQ(records_on_disk(4), Texts{"Dog, ^see also^ Cow{!!}"});
}

TEST_F(CrossReferenceCheckTest, OnlyTheRecordsCheckedAreTagged)
{
    TAG_XREF = 2;
    write_batches({{3, {"Cat ^see^ Ape", "Cow ^see^ Bee"}}});
    merge();
    // As if the user had stopped the check after its first record.
    xref_records_checked = 1;
    tag();
    EXPECT_EQ(records_on_disk(3), (Texts{"Cat ^see^ Ape{!!}", "Cow ^see^ Bee"}));
}

// The tagging looks only at the check of the merge it follows: once past, however it ended,
// that check is forgotten, and a merge whose check did not run (its batch 12 never put in
// place) tags nothing.
TEST_F(CrossReferenceCheckTest, ATaggingWithoutThisMergesCheckTagsNothing)
{
    TAG_XREF = 0;
    write_batches({{3, {"Cat ^see^ Ape"}}});
    merge();
    tag();
    EXPECT_EQ(xref_records_checked, 0);
    TAG_XREF = 2;
    run_cross_reference_check = nullptr;
    merge();
    std::filesystem::remove(folder / batch_name(cross_reference_batch));
    EXPECT_NO_THROW(tag());
    EXPECT_EQ(records_on_disk(3), Texts{"Cat ^see^ Ape"});
}

TEST_F(CrossReferenceCheckTest, TaggingChosenFromTheMenuRunsOnce)
{
    TAG_XREF = 0;
    write_batches({{3, {"Cat ^see^ Ape"}}});
    dev.idle(1000);
    // Any key opens the menu; D asks for the tagging, Tag only.
    dev.type("x").type("D").type("T");
    merge();
    EXPECT_EQ(TAG_XREF, 2);
    tag();
    EXPECT_EQ(records_on_disk(3), Texts{"Cat ^see^ Ape{!!}"});
    EXPECT_EQ(TAG_XREF, 0);
    // The next merge checks without tagging.
    merge();
    tag();
    EXPECT_EQ(records_on_disk(3), Texts{"Cat ^see^ Ape{!!}"});
}

TEST_F(CrossReferenceCheckTest, AnchorsGoInFrontOfTheFoundHeadings)
{
    xref_hypertext_tags = 1;
    write_batches({{1, {"Apple 3", "Apple pie 4"}}, {4, {"Dessert ^see^ Apple"}}});
    merge();
    EXPECT_EQ(records_on_disk(1),
              (Texts{"{<a NAME=\"#APPLE\"></a>}Apple 3", "{<a NAME=\"#APPLE\"></a>}Apple pie 4"}));
}

TEST_F(CrossReferenceCheckTest, AnchorsGoInFrontOfSubheadingsThroughARunKeyedAlike)
{
    xref_hypertext_tags = 1;
    write_batches({{2, {"bread, zest, 9", "^bread^, art, 4", "^bread^, art, crust, 5"}},
                   {4, {"dough ^see^ bread, art", "flour ^see^ bread, zest"}}});
    merge();
    EXPECT_EQ(records_on_disk(2), (Texts{"{<a NAME=\"#BREADZEST\"></a>}bread, zest, 9",
                                         "{<a NAME=\"#BREADART\"></a>}^bread^, art, 4",
                                         "{<a NAME=\"#BREADART\"></a>}^bread^, art, crust, 5"}));
}

// A target below a main heading, then one that is a main heading, in the same batch or in
// another: each gets its anchors.
TEST_F(CrossReferenceCheckTest, AnchorsGoInFrontOfASubheadingAndOfAMainHeadingAfterIt)
{
    const std::string art = "{<a NAME=\"#BREADART\"></a>}";
    const struct {
        const char* what;
        std::map<int, Texts> batches;
        std::map<int, Texts> anchored;
    } cases[] = {
        {"in another batch",
         {{2, {"bread, art, 4"}}, {10, {"toast 3"}},
          {4, {"dough ^see^ bread, art", "dust ^see^ toast"}}},
         {{2, {art + "bread, art, 4"}}, {10, {"{<a NAME=\"#TOAST\"></a>}toast 3"}}}},
        {"in the same batch",
         {{2, {"bread, art, 4", "bread, zest, 9", "breadfruit 5", "butter 6"}},
          {4, {"dough ^see^ bread, art", "dust ^see^ butter"}}},
         {{2, {art + "bread, art, 4", "bread, zest, 9", "breadfruit 5",
               "{<a NAME=\"#BUTTER\"></a>}butter 6"}}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Each merge clears it.
        xref_hypertext_tags = 1;
        write_batches(c.batches);
        merge();
        for (const auto& [batch, texts] : c.anchored)
            EXPECT_EQ(records_on_disk(batch), texts) << batch;
    }
}

// Each entry that the anchor would push past the record length keeps its text; the one box
// that says so closes with the one Esc given (a second box would find no key).
TEST_F(CrossReferenceCheckTest, AnEntryTheAnchorWouldOverfillKeepsItsText)
{
    RECSIZE = 40;
    xref_hypertext_tags = 1;
    const std::string long_apple = "Apple " + std::string(20, 'z') + " 3";
    const std::string long_apples = "Apples " + std::string(20, 'z') + " 4";
    write_batches({{1, {"Apple 2", long_apple, long_apples}},
                   {4, {"Dessert ^see^ Apple", "Dish ^see^ Apple"}}});
    merge(1);
    EXPECT_EQ(records_on_disk(1),
              (Texts{"{<a NAME=\"#APPLE\"></a>}Apple 2", long_apple, long_apples}));
    EXPECT_TRUE(dev.script_finished());
}

// A report that cannot be written whole leaves the last one as it was; the check itself went
// through every record.
TEST_F(CrossReferenceCheckTest, AFullDiskKeepsTheOldReport)
{
    RECSIZE = 40;
    write_batches({{3, {"Cat ^see^ Dog", "Cow ^see^ Dog"}}, {4, {"Dog 7"}}});
    folder.write("BOOK.XRF", "an earlier report");
    {
        // Room for the batches, which stay small, and not for the report's header.
        const testing::FileSizeLimit full_disk(200);
        merge(1);
    }
    EXPECT_EQ(folder.read("BOOK.XRF"), "an earlier report");
    EXPECT_EQ(xref_records_checked, 2);
}

// A sort of batch 12 that fails ends the check with the sort's message: no status written, no
// report, nothing tagged.
TEST_F(CrossReferenceCheckTest, ASortThatFailsEndsTheCheck)
{
    write_batches({{3, {"Cat ^see^ Dog", "Cow ^see^ Ape"}}});
    // Room for the merge, none for the sort's table of entries.
    entry_capacity = static_cast<std::int32_t>(pool_end / 4);
    testing::ScreenWhileWaiting seen(dev);
    merge(1);
    EXPECT_TRUE(seen.shows("Memory full")) << ::testing::PrintToString(seen.text());
    EXPECT_EQ(records_on_disk(cross_reference_batch),
              (Texts{"Dog\x02" "Cat", "Ape\x02" "Cow"}));
    EXPECT_FALSE(std::filesystem::exists(folder / "BOOK.XRF"));
    tag();
    EXPECT_EQ(records_on_disk(3), (Texts{"Cat ^see^ Dog", "Cow ^see^ Ape"}));
}

// The room the disk has while the check runs.
std::uintmax_t room_for_the_check = 0;

void check_on_a_full_disk()
{
    const testing::FileSizeLimit full_disk(room_for_the_check);
    xref::run_cross_reference_check();
}

// A status or an anchor that cannot be written ends the check with -16 (the one box, closed by
// the one Esc), its record not counted: the tagging then leaves the entry alone rather than take
// the kind the record still holds for "Not found".
TEST_F(CrossReferenceCheckTest, AWriteThatFailsEndsTheCheck)
{
    RECSIZE = 40;
    TAG_XREF = 2;
    run_cross_reference_check = check_on_a_full_disk;
    const struct {
        const char* what;
        std::uintmax_t room;
        std::map<int, Texts> batches;
        int target_batch;  // left without anchor
    } cases[] = {
        {"the status", 0, {{3, {"Cat ^see^ Dog"}}, {4, {"Dog 7"}}}, 4},
        // Room for the status in record 1 of batch 12, not for the anchor in record 2.
        {"the anchor", 80, {{1, {"Aardvark 1", "Apple 2"}}, {3, {"Cat ^see^ Apple"}}}, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        xref_hypertext_tags = 1;
        room_for_the_check = c.room;
        write_batches(c.batches);
        merge(1);
        EXPECT_EQ(xref_records_checked, 0);
        const Texts merged = records_on_disk(3);
        tag();
        EXPECT_EQ(records_on_disk(3), merged) << "no tag";
        EXPECT_EQ(records_on_disk(c.target_batch), c.batches.at(c.target_batch));
    }
}

// A tag that cannot be written ends the tagging with -16.
TEST_F(CrossReferenceCheckTest, ATagThatCannotBeWrittenIsReported)
{
    TAG_XREF = 2;
    write_batches({{3, {"Cat ^see^ Ape", "Cow ^see^ Bee"}}});
    merge();
    dev.idle(1000).key(plat::con::VK_ESCAPE);
    entry_count = open_batches(index) + 1;
    testing::ScreenWhileWaiting seen(dev);
    {
        const testing::FileSizeLimit full_disk(0);
        tag_bad_cross_references();
    }
    close_all_batches();
    EXPECT_TRUE(seen.shows("Disk full")) << ::testing::PrintToString(seen.text());
    EXPECT_EQ(records_on_disk(3), (Texts{"Cat ^see^ Ape", "Cow ^see^ Bee"}));
}

// A record batch 12 cannot take turns the check off for the rest of the merge: no report, and
// no batch 12 left, the old one with it.
TEST_F(CrossReferenceCheckTest, ARecordThatCannotBeWrittenTurnsTheCheckOff)
{
    RECSIZE = 40;
    write_batches({{3, {"Cat ^see^ A; B; C; D; E; F; G; H"}}});
    folder.write(batch_name(cross_reference_batch), "an earlier merge's");
    {
        // Room for batch 3 merged, not for eight records of batch 12.
        const testing::FileSizeLimit full_disk(200);
        merge(1);
    }
    EXPECT_EQ(CROSS_REFERENCE, 0);
    EXPECT_EQ(records_on_disk(3), Texts{"Cat ^see^ A; B; C; D; E; F; G; H"});
    EXPECT_FALSE(std::filesystem::exists(folder / batch_name(cross_reference_batch)));
    EXPECT_FALSE(std::filesystem::exists(folder / "BOOK.XRF"));
    EXPECT_EQ(testing::names_besides_batches(folder), Texts{});
}

// Each entry's record is rewritten on its own: a tagging killed at any moment leaves every entry
// as it was or tagged.
TEST_F(CrossReferenceCheckTest, AKilledTaggingLeavesEachEntryOldOrTagged)
{
    TAG_XREF = 2;
    Texts entries;
    for (int i = 0; i < 600; ++i) {
        // Names of letters alone, which no page reference takes for its own.
        const std::string name = {static_cast<char>('a' + i / 26 % 26),
                                  static_cast<char>('a' + i % 26)};
        entries.push_back("Cat" + name + " ^see^ Ghost" + name);
    }
    write_batches({{3, entries}});
    merge();
    const Texts before = records_on_disk(3);
    const std::string batch_before = folder.read(batch_name(3));
    testing::KillRounds rounds;
    rounds.work = [&] {
        tag();
        return true;
    };
    rounds.restore = [&] { folder.write(batch_name(3), batch_before); };
    int partly = 0;
    const auto tagged_count = [&] {
        const Texts now = records_on_disk(3);
        EXPECT_EQ(now.size(), before.size());
        std::size_t tagged = 0;
        for (std::size_t i = 0; i < now.size() && i < before.size(); ++i) {
            const bool is_tagged = now[i] == before[i] + "{!!}";
            EXPECT_TRUE(is_tagged || now[i] == before[i]) << now[i];
            tagged += is_tagged ? 1 : 0;
        }
        return tagged;
    };
    rounds.whole_done = [&] { EXPECT_EQ(tagged_count(), before.size()); };
    rounds.check = [&] {
        const std::size_t tagged = tagged_count();
        partly += tagged > 0 && tagged < before.size();
    };
    // About half the kills land within the writing of the tags; enough rounds that some do in an
    // instrumented build too, where a third of them run.
    testing::kill_at_random_moments(rounds, 45);
    EXPECT_GT(partly, 0);
}

TEST(CrossReferenceRecords, ARecordWithoutCodeReadsAsNotFound)
{
    const XrefRecord plain = split_xref_record("Apple");
    EXPECT_FALSE(plain.has_code);
    EXPECT_EQ(plain.target, "Apple");
    EXPECT_TRUE(plain.bad());
    EXPECT_STREQ(xref_status_text(plain.code), "Not found");
    // The first of the codes 1 to 10 that the record holds, in that order, is its code.
    EXPECT_EQ(find_xref_code(std::string("ab\x07" "cd\x03" "e")), 5u);
    EXPECT_EQ(join_xref_record("Target", 2, "A referring heading", 12),
              std::string("Target\x02" "A ref"));
    EXPECT_EQ(join_xref_record("A long target", 1, "X", 12), "");
}

}  // namespace
}  // namespace veldor
