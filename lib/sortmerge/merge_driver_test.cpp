#include "sortmerge/merge_driver.h"
#include "sortmerge/merge_passes.h"

#include "indexdata/batch_file.h"
#include "indexdata/entry_scan.h"
#include "indexdata/index_definition.h"
#include "indexdata/memory_pool.h"
#include "indexdata/message_codes.h"
#include "indexdata/page_ref_parser.h"
#include "indexdata/word_lists.h"
#include "folder_listing.h"
#include "kill_at_random.h"
#include "console/message_printer.h"
#include "console/scoped_value.h"
#include "platform/key_layout.h"
#include "platform/process.h"
#include "screen_while_waiting.h"
#include "sort_batch_fixture.h"
#include "sortmerge/batch_workers.h"
#include "sortmerge/default_word_lists.h"
#include "sortmerge/entry_order.h"
#include "sortmerge/merge_settings.h"
#include "sortmerge/sort_comparison.h"
#include "sortmerge/sort_keys.h"
#include "sortmerge/sort_settings.h"

#include <gtest/gtest.h>

#include <cctype>
#include <csignal>
#include <cstdlib>
#include <sys/resource.h>

#include <filesystem>
#include <iostream>
#include <map>
#include <string>
#include <vector>

namespace veldor {
namespace {

using testing::Texts;

// The merge on one thread and on workers, with records held back for the pass that follows it
// or (one held) with further passes over the file instead.
const std::pair<int, std::int32_t> merge_setups[] = {
    {1, MERGE_HELD_RECORDS}, {3, MERGE_HELD_RECORDS}, {1, 1}, {3, 1}};

class MergeTest : public testing::SortBatchTest {
protected:
    // The batch's header and records as the file holds them now.
    BatchHeader header_on_disk(int batch)
    {
        const std::string bytes = folder.read(batch_name(batch));
        std::array<char, BATCH_HEADER_SIZE> header{};
        std::copy_n(bytes.begin(), header.size(), header.begin());
        return decode_batch_header(header);
    }
    Texts on_disk(int batch)
    {
        const std::string bytes = folder.read(batch_name(batch));
        const std::int32_t count = header_on_disk(batch).record_count;
        Texts out;
        for (std::int32_t r = 1; r < count; ++r) {
            const std::string record = bytes.substr(static_cast<std::size_t>(r) * RECSIZE, RECSIZE);
            out.push_back(record.substr(0, record.find('\0')));
        }
        return out;
    }
    bool screen_shows(std::string_view part)
    {
        for (const std::string& row : dev.text())
            if (row.find(part) != std::string::npos)
                return true;
        return false;
    }
    // `batch` put in order as the sort does, merged as batch 1; the records merged.
    Texts merge_in_sort_order(Texts batch)
    {
        std::stable_sort(batch.begin(), batch.end(),
                         [](const std::string& a, const std::string& b) {
                             return compare_entry_order(a, b) < 0;
                         });
        write_batches({{1, batch}});
        answer_waits();
        EXPECT_EQ(merge_index(index, true), 0);
        return on_disk(1);
    }

    // Keys only for what waits: a pause before each, so that the merge's polling sees none.
    void answer_waits(int count = 4)
    {
        for (int i = 0; i < count; ++i)
            dev.idle(1000).type("\n");
    }
};

TEST_F(MergeTest, JoinsEqualHeadingsWithinEachBatch)
{
    const struct {
        const char* what;
        Texts batch;
        Texts merged;
    } cases[] = {
        {"three references", {"Apple 5", "Apple 3", "Apple 7", "Avocado 2"},
         {"Apple 3, 5, 7", "Avocado 2"}},
        {"the first entry's comma", {"Apple, 5", "Apple 3"}, {"Apple, 3, 5"}},
        {"no references", {"Apple", "Apple", "Apricot 4"}, {"Apple", "Apricot 4"}},
        {"one entry alone", {"Axe 9"}, {"Axe 9"}},
        // The see also goes at the end of the heading's records ("ZZZ"); the see text is no
        // changed word here, and sorts as its words.
        {"see and see also stay apart", {"Ant ^see^ Insects", "Ant ^see also^ Bees"},
         {"Ant ^see^ Insects", "Ant, ^see also^ Bees"}},
        {"a separate see also keeps a record of its own", {"Ant 4", "Ant 2", "Ant ^see also^ Bees"},
         {"Ant 2, 4", "Ant, ^see also^ Bees"}},
        // The page references keep the comma they were written with, whatever stood first.
        {"a see and a see also stay apart around page references",
         {"Ant ^see also^ Bees", "Ant, 5", "Ant ^see^ Insects"},
         {"Ant, 5", "Ant ^see^ Insects", "Ant, ^see also^ Bees"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        write_batches({{1, c.batch}});
        entry_count = static_cast<std::int32_t>(c.batch.size()) + 1;
        answer_waits();
        EXPECT_EQ(merge_index(index, true), 0);
        EXPECT_EQ(entry_count, 0);  // the pool's entries were given up
        EXPECT_EQ(on_disk(1), c.merged);
        EXPECT_EQ(header_on_disk(1).record_count, static_cast<std::int32_t>(c.merged.size()) + 1);
    }
}

TEST_F(MergeTest, HeadingsThatDifferOnlyInCase)
{
    for (const std::int16_t respect : {0, 1}) {
        SCOPED_TRACE(respect);
        RESPECT_CASE = respect;
        write_batches({{9, {"Smith, 23", "smith 45"}}});
        answer_waits(1);
        EXPECT_EQ(merge_index(index, true), 0);
        const Texts expected = respect == 0 ? Texts{"Smith, 23, 45"} : Texts{"Smith, 23", "smith 45"};
        EXPECT_EQ(on_disk(9), expected);
        EXPECT_TRUE(screen_shows("These entries are the same except for case"));
    }
}

// Under code page 850 (the console's here) a heading typed with the page's accented capitals,
// which 437 lacks, is its small form's heading: each merges into one record.
TEST_F(MergeTest, AccentedCapitalsOfTheCodePageAreTheSameHeading)
{
    set_output_code_page(850);
    const struct {
        const char* what;
        Texts batch;
        Texts merged;
    } cases[] = {
        {"a acute", {"\xa0lvarez, 3", "\xb5LVAREZ, 5", "\xa0lvarez, 9"}, {"\xa0lvarez, 3, 5, 9"}},
        {"o stroke", {"\x9bster, 2", "\x9dSTER, 4"}, {"\x9bster, 2, 4"}},
        {"o acute", {"\xe0" "bidos, 1", "\xa2" "bidos, 6", "\xe0" "BIDOS, 8"},
         {"\xe0" "bidos, 1, 6, 8"}},
        {"u acute alone", {"\xa3, 7", "\xe9, 3"}, {"\xa3, 3, 7"}},
        {"e acute, a pair of 437 too", {"\x82" "cole, 4", "\x90" "COLE, 2"}, {"\x82" "cole, 2, 4"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(merge_in_sort_order(c.batch), c.merged);
    }
}

// A report put up in the message rows leaves the merge's lines going on where they stood: each
// batch's line, then "Merging complete", one under the other.
TEST_F(MergeTest, AReportLeavesTheMergesLinesInOrder)
{
    write_batches({{1, {"Smith, 23", "smith 45"}}, {2, {"Bee 2", "Bee 1"}}, {3, {"Cow 1"}},
                   {4, {"Dog 4", "Dog 3"}}});
    answer_waits();
    EXPECT_EQ(merge_index(index, true), 0);
    const std::vector<std::string> rows = dev.text();
    std::vector<std::string> lines;
    for (const std::string& row : rows)
        if (row.rfind("Merging batch", 0) == 0 || row.rfind("Merging complete", 0) == 0)
            lines.push_back(row.substr(0, row.find_first_of(": ", 14)));
    std::vector<std::string> expected;
    for (int batch = 1; batch <= 10; ++batch)
        expected.push_back("Merging batch " + std::to_string(batch));
    expected.push_back("Merging complete");
    EXPECT_EQ(lines, expected) << ::testing::PrintToString(rows);
}

TEST_F(MergeTest, BatchesOutsideTheRangeOrUnsortedStayAsTheyWere)
{
    write_batches({{1, {"Ape 2", "Ape 1"}}, {2, {"Bee 2", "Bee 1"}}, {3, {"Cow 1", "Cat 1", "Cow 2"}}});
    batch_table[3].header.sorted_word_by_word = 0;
    FIRST = 'B';
    answer_waits();
    EXPECT_EQ(merge_index(index, true), 0);
    EXPECT_EQ(on_disk(1), (Texts{"Ape 2", "Ape 1"}));
    EXPECT_EQ(on_disk(2), (Texts{"Bee 1, 2"}));
    EXPECT_EQ(on_disk(3), (Texts{"Cow 1", "Cat 1", "Cow 2"}));
    EXPECT_TRUE(screen_shows("Merging batch 3: Number of entries 3 -- Not sorted so can't merge"));

    // With MERGE_UNSORTED the same batch is merged as it stands.
    MERGE_UNSORTED = 1;
    answer_waits();
    EXPECT_EQ(merge_index(index, true), 0);
    EXPECT_EQ(on_disk(3), (Texts{"Cow 1", "Cat 1", "Cow 2"}));
}

TEST_F(MergeTest, SortedLengthShrinksByTheEntriesJoined)
{
    write_batches({{1, {"Ape 1", "Ape 2", "Ape 3", "Axe 1", "Axe 2"}}});
    answer_waits();
    EXPECT_EQ(merge_index(index, true), 0);
    const BatchHeader header = header_on_disk(1);
    EXPECT_EQ(header.record_count, 3);
    EXPECT_EQ(header.sorted_word_by_word, 1);
    EXPECT_EQ(header.sorted_letter_by_letter, 0);
}

// A lone see-also reference is written with its comma ("X ^see also^ Y" becomes "X, ^see also^
// Y"), which keys as it did: it stays among its heading's records, before another heading that
// begins with the same word, and joins the references of its heading there, so that the batch
// is in order and a second merge finds nothing to change; its cross-reference is recorded once.
// The same on the merge's workers.
TEST_F(MergeTest, AMergedBatchIsInSortedOrderAndASecondMergeChangesNothing)
{
    const std::map<int, Texts> sorted = {
        {1, {"Ant 4", "Ant ^see also^ Bees", "Ant toe 3"}},
        {2, {"Bee 6", "Bee ^see also^ Wasp", "Bee hive 2"}},
        {10,
         {"Thast, 663", "thast, 2172",
          "thast ^see also^ Agriculture of Trockfeack; Symend tykeawack",
          "^Thast^ ^see also^ Travels of Latnan; Breadi",
          "Thast toungvul, cegri, 2241, 37, 8677"}},
    };
    const std::map<int, Texts> merged = {
        {1, {"Ant 4", "Ant, ^see also^ Bees", "Ant toe 3"}},
        {2, {"Bee 6", "Bee, ^see also^ Wasp", "Bee hive 2"}},
        {10,
         {"Thast, 663, 2172", "Thast, ^see also^ Agriculture of Trockfeack; Symend tykeawack",
          "^Thast^, ^see also^ Breadi; Travels of Latnan",
          "Thast toungvul, cegri, 37, 2241, 8677"}},
    };
    static std::vector<std::string> recorded;
    record_cross_references = [](std::string_view heading, std::span<const PageRef> list, int n,
                                 std::int32_t count) {
        for (int i = 1; i <= n; ++i)
            if (list[static_cast<std::size_t>(i)].ref_kind != REF_PAGE)
                recorded.push_back(std::string(heading) + " -> " +
                                   std::string(list[static_cast<std::size_t>(i)].page));
        return count;
    };
    CROSS_REFERENCE = 1;
    for (const auto& [threads, held] : merge_setups) {
        SCOPED_TRACE(::testing::Message() << threads << " threads, " << held << " held");
        sort_worker_threads = threads;
        merge_held_records = held;
        recorded.clear();
        write_batches(sorted);
        answer_waits();
        EXPECT_EQ(merge_index(index, true), 0);
        std::map<int, std::string> bytes;
        for (const auto& [batch, texts] : merged) {
            EXPECT_EQ(on_disk(batch), texts) << batch;
            const BatchHeader header = header_on_disk(batch);
            EXPECT_EQ(header.sorted_word_by_word, header.record_count - 2) << batch;
            bytes[batch] = folder.read(batch_name(batch));
        }
        EXPECT_EQ(recorded,
                  (std::vector<std::string>{
                      "Ant -> Bees", "Bee -> Wasp", "Thast -> Agriculture of Trockfeack",
                      "Thast -> Symend tykeawack", "^Thast^ -> Breadi",
                      "^Thast^ -> Travels of Latnan"}));

        answer_waits();
        EXPECT_EQ(merge_index(index, true), 0);
        for (const auto& [batch, texts] : merged)
            EXPECT_EQ(folder.read(batch_name(batch)), bytes[batch]) << batch;
    }
}

// A record set aside from between two records of one heading leaves them side by side: they
// join there, as a second merge would join them.
TEST_F(MergeTest, RecordsPartedByOneSetAsideJoin)
{
    const struct {
        const char* what;
        Texts sorted;
        Texts merged;
    } cases[] = {
        {"placing",
         {"^tango Apple^ ^see also^ echo", "tango Apple ^see also^ kilo papa; delta echo",
          "^tango Apple^ ^see also^ lima; Thast; Apple",
          "tango apple ^see also^ zulu; Apple; papa delta"},
         {"tango apple, ^see also^ Apple; delta echo; kilo papa; papa delta; zulu",
          "^tango Apple^, ^see also^ Apple; echo; lima; Thast"}},
        {"merging",
         {"^sierra^ ^see^ apple echo", "sierra ^see^ apple romeo", "sierra ^see^ Apple romeo",
          "^sierra^ ^see^ apple romeo", "sierra, Thast, 805, 260", "sierra, thast, 875"},
         {"sierra ^see^ Apple romeo; apple romeo", "sierra, Thast, 260, 805, 875",
          "^sierra^ ^see^ apple echo; apple romeo"}},
    };
    for (const auto& c : cases)
        for (const auto& [threads, held] : merge_setups) {
            SCOPED_TRACE(::testing::Message() << c.what << ", " << threads << " threads, " << held
                                              << " held");
            sort_worker_threads = threads;
            merge_held_records = held;
            write_batches({{3, c.sorted}});
            answer_waits();
            EXPECT_EQ(merge_index(index, true), 0);
            EXPECT_EQ(on_disk(3), c.merged);
            const std::string bytes = folder.read(batch_name(3));
            answer_waits();
            EXPECT_EQ(merge_index(index, true), 0);
            EXPECT_EQ(folder.read(batch_name(3)), bytes);
        }
}

// Should a batch need more passes to put it in order than a merge makes (a key builder under
// which every merge of a heading's see references sorts back past another heading's record,
// into the next record of its own heading), the last pass writes the group that would leave its
// place as it stands: the batch is in order, nothing is lost, and the merge counts what it left
// for a further merge, which finishes it.
TEST_F(MergeTest, WhatTheLastPassCannotMergeStaysInOrderAndIsCounted)
{
    // The more the numbers of an entry add up to, the earlier it sorts.
    static const auto key_of = [](std::string_view entry) {
        long sum = 0;
        for (std::size_t at = 0; at < entry.size(); ++at)
            if (std::isdigit(static_cast<unsigned char>(entry[at])) &&
                (at == 0 || !std::isdigit(static_cast<unsigned char>(entry[at - 1]))))
                sum += std::atol(std::string(entry.substr(at)).c_str());
        return 1000000 - sum;
    };
    const ScopedValue sum_keys{sort_key_fn, +[](std::string_view entry, SortKeyBuffer key) {
        const std::string text = std::to_string(key_of(entry));
        std::copy(text.begin(), text.end(), key.begin());
        key[text.size()] = '\0';
        return std::string_view(key.data(), text.size());
    }};
    // x5 and x4 merge into x9, which sorts before y8 and joins x20; x29 sorts before y25 and
    // joins x50; x79 sorts before y60. y25 and y8, standing together then, merge too: two groups
    // left for the further merge.
    const Texts entries = {"y ^see^ t60", "x ^see^ t50", "y ^see^ t25", "x ^see^ t20",
                           "y ^see^ t8",  "x ^see^ t5",  "x ^see^ t4"};
    const auto expect_in_order = [this] {
        const Texts merged = on_disk(10);
        for (std::size_t i = 1; i < merged.size(); ++i)
            EXPECT_LE(key_of(merged[i - 1]), key_of(merged[i])) << merged[i];
        EXPECT_EQ(header_on_disk(10).sorted_word_by_word, header_on_disk(10).record_count - 2);
        return merged;
    };
    {
        const ScopedValue passes{merge_file_passes, 1};
        write_batches({{10, entries}});
        answer_waits();
        EXPECT_EQ(merge_index(index, true), 0);
        EXPECT_EQ(expect_in_order(), (Texts{"y ^see^ t60", "x ^see^ t50", "x ^see^ t20; t5; t4",
                                           "y ^see^ t25", "y ^see^ t8"}));
        EXPECT_TRUE(screen_shows("This entry could not be merged with the one before: merge again"));
        EXPECT_TRUE(
            screen_shows("2 entries could not be merged with the ones before them: merge again."))
            << ::testing::PrintToString(dev.text());
    }
    answer_waits();
    EXPECT_EQ(merge_index(index, true), 0);
    EXPECT_EQ(expect_in_order(), (Texts{"y ^see^ t60; t25; t8", "x ^see^ t50; t20; t5; t4"}));
}

// With "see also" at the beginning of the subheadings, its text takes more room in a sort key
// than in the entry. A see-also list that takes several records fills each only as far as its
// key still takes that text: a full record whose key left it out would sort among the
// subheadings, away from the rest of its list.
TEST_F(MergeTest, AListOverSeveralRecordsKeepsEachKeyWhole)
{
    SEE_POS = 0;
    set_sort_comparison();
    RECSIZE = 80;
    static const char* const words[] = {"alpha", "bravo", "charlie", "delta", "foxtrot",
                                        "hotel", "india", "juliet", "lima", "oscar"};
    Texts batch = {"Ant 3", "Ant, yak, 5"};
    for (const char* first : words)
        for (const char* second : {"kilo", "papa"})
            batch.push_back(std::string("Ant ^see also^ ") + first + " " + second);
    const Texts merged = merge_in_sort_order(batch);
    ASSERT_GE(merged.size(), 5u) << ::testing::PrintToString(merged);
    for (std::size_t i = 0; i < merged.size(); ++i) {
        SortKey key;
        bool complete = false;
        sort_key_checked(merged[i], key, complete);
        EXPECT_TRUE(complete) << merged[i];
        if (i > 0) {
            EXPECT_LE(compare_entry_order(merged[i - 1], merged[i]), 0) << merged[i];
        }
    }
    // The list's records side by side, before the subheading.
    EXPECT_EQ(merged.back(), "Ant, yak, 5");
    const std::string bytes = folder.read(batch_name(1));
    answer_waits();
    EXPECT_EQ(merge_index(index, true), 0);
    EXPECT_EQ(folder.read(batch_name(1)), bytes);
}

// Counted at the end, on a line of its own and the prompt on another, also when the merge's
// reports have filled the screen.
TEST_F(MergeTest, TemporaryPageNumbersAreCountedAndLeftAlone)
{
    Texts unmatched;
    for (int i = 0; i < 10; ++i)
        unmatched.push_back("Dog^" + std::string(1, static_cast<char>('a' + i)) + " 5");
    for (const bool full : {false, true}) {
        SCOPED_TRACE(full ? "a full screen" : "a screen with room");
        std::map<int, Texts> batches = {{3, {"Cat 1|2", "Cat 1|2", "Cat 7", "Cat 8"}}};
        if (full)
            batches[4] = unmatched;
        write_batches(batches);
        answer_waits();
        EXPECT_EQ(merge_index(index, true), 0);
        EXPECT_EQ(on_disk(3), (Texts{"Cat 1|2", "Cat 7, 8"}));
        const std::vector<std::string> rows = dev.text();
        const auto row_of = [&rows](std::string_view text) {
            return std::find_if(rows.begin(), rows.end(), [text](const std::string& row) {
                return row.find(text) != std::string::npos;
            });
        };
        const auto counted =
            row_of("2 entries had temporary page numbers.  These have not been merged.");
        const auto prompt = row_of(" -- Press any key ==>");
        ASSERT_NE(counted, rows.end()) << ::testing::PrintToString(rows);
        ASSERT_NE(prompt, rows.end());
        EXPECT_GT(prompt, counted);
        EXPECT_LT(row_of("Merging complete"), counted);
    }
}

TEST_F(MergeTest, ReferencesBeyondTheRecordLengthGoIntoFurtherRecords)
{
    RECSIZE = 24;
    write_batches({{4, {"Dog 101", "Dog 103", "Dog 105", "Dog 107", "Dog 109", "Dog 111"}}});
    answer_waits();
    EXPECT_EQ(merge_index(index, true), 0);
    const Texts merged = on_disk(4);
    ASSERT_GE(merged.size(), 2u);
    std::string pages;
    for (const std::string& record : merged) {
        EXPECT_LE(record.size(), 24u);
        EXPECT_EQ(record.rfind("Dog ", 0), 0u) << record;
        pages += (pages.empty() ? "" : ", ") + record.substr(4);
    }
    EXPECT_EQ(pages, "101, 103, 105, 107, 109, 111");
    EXPECT_TRUE(screen_shows("This entry duplicated because of the number of page references"));
}

TEST_F(MergeTest, AHeadingTooLongToMergeStaysUnmergedAndIsReported)
{
    // No reference can be placed without losing one: the entries are written as they stand,
    // the screen says so (never that references were discarded) and waits for a key. A
    // renumbering asked for renumbers them all the same.
    const std::string long_heading = "E" + std::string(35, 'e');
    const std::string see_heading = "E" + std::string(24, 'e');
    const struct {
        const char* what;
        Texts batch;
        std::int16_t insert_volume;
        std::int16_t renumber;
        Texts written;
    } cases[] = {
        // The see-also reference needs a record of its own, where the comma before the
        // see-also text leaves no room for the target.
        {"a see also with no room",
         {see_heading + " 1", see_heading + " ^see also^ Xy"},
         0,
         0,
         {see_heading + " 1", see_heading + " ^see also^ Xy"}},
        {"a see also with no room, pages renumbered",
         {see_heading + " 1", see_heading + " ^see also^ Xy"},
         0,
         1,
         {see_heading + " 2", see_heading + " ^see also^ Xy"}},
        {"a see also with no room, volumes put before the annotations",
         {see_heading + " {a}1", see_heading + " ^see also^ Xy"},
         3,
         0,
         {see_heading + " 12.{a}1", see_heading + " ^see also^ Xy"}},
        // With the volume number put in front, not even the first reference fits after the
        // heading: the entries as they were read, their volumes too long to insert.
        {"a heading with no room",
         {long_heading + " 1", long_heading + " 2"},
         1,
         0,
         {long_heading + " 1", long_heading + " 2"}},
    };
    RECSIZE = 39;
    NEW_VOLUME_TEXT = "12";
    FROM = 1;
    TO = 10;
    BY = 1;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        INSERT_VOLUME_NUMBER = c.insert_volume;
        RENUM = c.renumber;
        write_batches({{4, c.batch}});
        testing::ScreenWhileWaiting seen(dev);
        // Two waits: the report's and the end's.
        answer_waits(2);
        EXPECT_EQ(merge_index(index, true), 0);
        EXPECT_EQ(on_disk(4), c.written);
        EXPECT_TRUE(seen.shows("Entry too long if merged")) << ::testing::PrintToString(seen.text());
        EXPECT_TRUE(seen.shows("These entries have been left unmerged"));
        EXPECT_FALSE(seen.shows("discarded"));
        EXPECT_FALSE(screen_shows("discarded"));
    }
}

TEST_F(MergeTest, UnmatchedMarkupIsReported)
{
    write_batches({{4, {"Dog ^big 5", "Dog ^big 6"}}});
    answer_waits();
    EXPECT_EQ(merge_index(index, true), 0);
    EXPECT_EQ(on_disk(4), (Texts{"Dog ^big 5, 6"}));
    EXPECT_TRUE(screen_shows("Unmatched ^"));
}

// The tags stand by the page they are about: one that does not fit after the other references
// of a record goes with its reference into a record of its own. Merged again, nothing is tagged
// twice.
TEST_F(MergeTest, BadRangesAndPagesOutOfRangeAreTaggedAndCounted)
{
    TAG_BAD_PAGE_RANGES = 1;
    TAG_PAGES_OUT_OF_RANGE = 1;
    HIGHEST_ACCEPTABLE_PAGE = 100;
    RECSIZE = 24;
    // A page out of range given twice is written once, tagged.
    write_batches(
        {{7, {"Pig 66-64", "Pig 7", "Pony 200", "Pony 200"}}, {8, {"Puma 7, 8, 9, 10, 250"}}});
    testing::ScreenWhileWaiting seen(dev);
    answer_waits(3);
    EXPECT_EQ(merge_index(index, true), 0);
    EXPECT_EQ(on_disk(7), (Texts{"Pig 7, 66-64{!!}", "Pony 200{!!ph}"}));
    EXPECT_EQ(on_disk(8), (Texts{"Puma 7, 8, 9, 10", "Puma 250{!!ph}"}));
    EXPECT_EQ(bad_range_count, 1);
    EXPECT_EQ(out_of_range_count, 2);
    EXPECT_TRUE(seen.shows("1 bad page range(s) tagged.")) << ::testing::PrintToString(seen.text());
    const std::string bytes = folder.read(batch_name(7)) + folder.read(batch_name(8));
    answer_waits(3);
    EXPECT_EQ(merge_index(index, true), 0);
    EXPECT_EQ(folder.read(batch_name(7)) + folder.read(batch_name(8)), bytes);
    EXPECT_EQ(bad_range_count, 0);
    EXPECT_EQ(out_of_range_count, 0);
}

// Renumbering and tagging change each reference once, however often the passes that put the
// batch in order merge its heading again; a second merge, renumbering no more, changes nothing
// and tags nothing twice.
TEST_F(MergeTest, EachReferenceIsRenumberedAndTaggedOnce)
{
    const Texts entries = {"thast ^see also^ Agriculture of Trockfeack; Symend tykeawack",
                           "Thast, 663",
                           "^Thast^ ^see also^ Travels of Latnan; Breadi",
                           "thast, 2172",
                           "Thast toungvul, cegri, 2241, 37, 8677",
                           "Thast, 66-64",
                           "Zebra, 10, 700",
                           "Zebra, 20-15"};
    const Texts merged = {"Thast, 67-65{!!}, 664, 2173",
                          "Thast, ^see also^ Agriculture of Trockfeack; Symend tykeawack",
                          "^Thast^, ^see also^ Breadi; Travels of Latnan",
                          "Thast toungvul, cegri, 38, 2242, 8678",
                          "Zebra, 11, 21-16{!!}, 701"};
    TAG_BAD_PAGE_RANGES = 1;
    for (const std::int32_t held : {MERGE_HELD_RECORDS, std::int32_t{1}}) {
        SCOPED_TRACE(::testing::Message() << held << " held");
        merge_held_records = held;
        RENUM = 1;
        FROM = 1;
        TO = 100000;
        BY = 1;
        testing::ScreenWhileWaiting seen(dev);
        EXPECT_EQ(merge_in_sort_order(entries), merged);
        EXPECT_EQ(bad_range_count, 2);
        EXPECT_TRUE(seen.shows("2 bad page range(s) tagged.")) << ::testing::PrintToString(seen.text());
        RENUM = 0;
        const std::string bytes = folder.read(batch_name(1));
        answer_waits();
        EXPECT_EQ(merge_index(index, true), 0);
        EXPECT_EQ(folder.read(batch_name(1)), bytes);
        EXPECT_EQ(bad_range_count, 0);
    }
}

// Volume numbers inserted: each entry keeps its heading, whatever the volume's text, and with
// the volumes put before the annotations the references are ordered and joined by their
// annotations as typed, the annotations written after the volumes.
TEST_F(MergeTest, InsertedVolumesKeepHeadingsAndAnnotations)
{
    const struct {
        const char* what;
        std::int16_t insert;
        const char* volume;
        void (*option)();
        Texts entries;
        Texts merged;
    } cases[] = {
        {"a volume that is no number", 1, "A", [] {}, {"Apple 5", "Apple 7"}, {"Apple A.5, A.7"}},
        {"an annotation kept apart when joining", 3, "2", [] { COMPRESS = 1; },
         {"Apple {ann}12", "Apple 13"}, {"Apple 2.{ann}12, 2.13"}},
        {"a negative number", 3, "2", [] { ACCOUNT_FOR_MINUS = 1; },
         {"Apple 2", "Apple {-}5"}, {"Apple 2.{-}5, 2.2"}},
        {"an annotation placed first", 3, "2", [] { ANNOTATE = 1; },
         {"Apple 2", "Apple {ann}5"}, {"Apple 2.{ann}5, 2.2"}},
        // The see also, written with its comma, sorts before the subheading and is put back
        // beside its heading's page references, which a pass then merges again: they come out
        // as the merge first joined and ordered them.
        {"an annotation kept apart when merged again", 3, "2", [] { COMPRESS = 1; },
         {"Apple {ann}12", "Apple 13", "Apple aa 1", "Apple ^see also^ Bees"},
         {"Apple 2.{ann}12, 2.13", "Apple, ^see also^ Bees", "Apple aa 2.1"}},
        {"a negative number merged again", 3, "2", [] { ACCOUNT_FOR_MINUS = 1; },
         {"Apple 2", "Apple {-}5", "Apple aa 1", "Apple ^see also^ Bees"},
         {"Apple 2.{-}5, 2.2", "Apple, ^see also^ Bees", "Apple aa 2.1"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        reset_merge_settings();
        INSERT_VOLUME_NUMBER = c.insert;
        NEW_VOLUME_TEXT = c.volume;
        c.option();
        EXPECT_EQ(merge_in_sort_order(c.entries), c.merged);
    }
}

TEST_F(MergeTest, CrossReferencesGoToTheEditingProgram)
{
    static std::vector<std::string> recorded;
    static int checks = 0;
    recorded.clear();
    checks = 0;
    record_cross_references = [](std::string_view heading, std::span<const PageRef> list, int n,
                                 std::int32_t count) {
        for (int i = 1; i <= n; ++i)
            if (list[static_cast<std::size_t>(i)].ref_kind != REF_PAGE) {
                recorded.push_back(std::string(heading) + " -> " +
                                   std::string(list[static_cast<std::size_t>(i)].page));
                ++count;
            }
        return count;
    };
    run_cross_reference_check = [] { ++checks; };
    CROSS_REFERENCE = 1;
    write_batches({{2, {"Bee 4", "Bee 6", "Bee ^see also^ Wasp", "Bird ^see^ Fowl"}}});
    answer_waits();
    EXPECT_EQ(merge_index(index, true), 0);
    EXPECT_EQ(dev.text()[1], "Going to Check cross-references when done");
    EXPECT_EQ(recorded, (std::vector<std::string>{"Bee -> Wasp", "Bird -> Fowl"}));
    EXPECT_EQ(checks, 1);
    EXPECT_EQ(header_on_disk(12).record_count, 3);
    EXPECT_EQ(on_disk(2), (Texts{"Bee 4, 6", "Bee, ^see also^ Wasp", "Bird ^see^ Fowl"}));
}

// Batch 12 is written beside the old one and put in its place at the end: an abandoned merge
// leaves the old one and nothing beside it; what a killed merge left beside it goes.
TEST_F(MergeTest, TheCrossReferenceBatchIsReplacedWholeOrNotAtAll)
{
    record_cross_references = [](std::string_view heading, std::span<const PageRef>, int,
                                 std::int32_t count) {
        return write_batch_record(cross_reference_batch, count, heading) == 1 ? count + 1 : count;
    };
    CROSS_REFERENCE = 1;
    write_batches({{1, {"Ape 2", "Ape 1", "Axe 3"}}});
    const std::string old_batch = "an earlier merge's cross-references";
    folder.write("BOOK12.IND", old_batch);
    folder.write("BOOK12.IND.veldor-part-k1ll3d", "what a killed merge left");
    const auto beside = [&] { return testing::names_besides_batches(folder); };

    dev.key(plat::con::VK_F1).type("Y");
    EXPECT_EQ(merge_index(index, true), MERGE_RESULT_ABANDONED);
    EXPECT_EQ(folder.read("BOOK12.IND"), old_batch);
    EXPECT_EQ(beside(), Texts{});

    // The check opens the new batch 12 for itself; the merge's writer leaves that alone.
    static std::string checked_index;
    checked_index = index;
    run_cross_reference_check = [] { open_batch_file(checked_index, cross_reference_batch); };
    answer_waits();
    EXPECT_EQ(merge_index(index, true), 0);
    EXPECT_TRUE(batch_table[cross_reference_batch].file.is_open());
    EXPECT_EQ(header_on_disk(12).record_count, 3);
    EXPECT_EQ(on_disk(12), (Texts{"Ape", "Axe"}));
    EXPECT_EQ(beside(), Texts{});
}

TEST_F(MergeTest, AbandonLeavesTheBatchAsItWas)
{
    write_batches({{1, {"Ape 2", "Ape 1", "Axe 3"}}});
    dev.key(plat::con::VK_F1).type("Y");
    EXPECT_EQ(merge_index(index, true), MERGE_RESULT_ABANDONED);
    EXPECT_EQ(on_disk(1), (Texts{"Ape 2", "Ape 1", "Axe 3"}));
    EXPECT_FALSE(std::filesystem::exists(index + ".$$$"));
    EXPECT_TRUE(screen_shows("Merge abandoned"));

    dev.key(plat::con::VK_F1).type("N");
    answer_waits();
    EXPECT_EQ(merge_index(index, true), 0);
    EXPECT_EQ(on_disk(1), (Texts{"Ape 1, 2", "Axe 3"}));
}

// Each batch that cannot be written whole is named on a line of its own and left as it was;
// the merge goes on and ends with the failure, not as completed.
TEST_F(MergeTest, AFullDiskLeavesThoseBatchesWholeAndTheMergeGoesOn)
{
    const auto large = [](const std::string& word) {
        Texts texts;
        for (int i = 0; i < 200; ++i)
            texts.push_back(word + std::to_string(1000 + i) + " " + std::to_string(i + 1));
        return texts;
    };
    write_batches({{1, large("Ant")}, {2, {"Bee 2", "Bee 1"}}, {3, large("Cat")}});
    const std::string batch_1 = folder.read("BOOK1.IND");
    const std::string batch_3 = folder.read("BOOK3.IND");
    const pid_t child = testing::fork_child([&] {
        // A file size limit makes the writes past it fail as a full disk would: the merged
        // files of batches 1 and 3 cannot be written whole, batch 2's can.
        ::signal(SIGXFSZ, SIG_IGN);
        const rlimit limit{20000, 20000};
        ::setrlimit(RLIMIT_FSIZE, &limit);
        answer_waits(8);
        const int result = merge_index(index, true);
        const std::vector<std::string> rows = dev.text();
        const auto row_of = [&](std::string_view part) {
            for (std::size_t row = 0; row < rows.size(); ++row)
                if (rows[row].find(part) != std::string::npos)
                    return static_cast<int>(row);
            return -1;
        };
        const int left_1 = row_of("Disk full therefore batch 1 left unmerged");
        const int left_3 = row_of("Disk full therefore batch 3 left unmerged");
        const bool ok = result == MERGE_RESULT_BATCH_LEFT && left_1 >= 0 && left_3 > left_1 &&
                        row_of("Merging complete") < 0 && row_of("Disk full  --") > left_3;
        if (!ok)
            std::cerr << ::testing::PrintToString(rows) << "\n";
        return ok;
    });
    EXPECT_TRUE(testing::child_succeeded(child));
    EXPECT_EQ(folder.read("BOOK1.IND"), batch_1);
    EXPECT_EQ(folder.read("BOOK3.IND"), batch_3);
    EXPECT_EQ(on_disk(2), (Texts{"Bee 1, 2"}));
    EXPECT_FALSE(std::filesystem::exists(index + ".$$$"));
}

TEST_F(MergeTest, MessagesGoToThePrinterWhenAsked)
{
    plat::proc::SavedEnvironment env;
    env.set("VELDOR_PRINTER", "pdf");
    index_path = index;  // the index the program has open
    for (const std::int16_t print : {0, 1}) {
        PRINT_MESSAGE = print;
        write_batches({{9, {"Smith, 23", "smith 45", "Sow ^x 1"}}});
        answer_waits(1);
        EXPECT_EQ(merge_index(index, true), 0);
    }
    env.restore();
    // Only the merge that printed ended a document, kept beside the index.
    EXPECT_TRUE(std::filesystem::exists(folder / "BOOK.000.pdf"));
    EXPECT_FALSE(std::filesystem::exists(folder / "BOOK.001.pdf"));
    EXPECT_FALSE(message_printer) << "no printer before the merge, none after it";
}

TEST_F(MergeTest, TooLittleMemoryDoesNothing)
{
    allocate_memory_pool(2 * 5122 + 8000, 10);
    write_batches({{1, {"Ape 2", "Ape 1"}}});
    entry_count = 3;
    EXPECT_EQ(merge_index(index, false), MSG_MEMORY_FULL);
    EXPECT_EQ(on_disk(1), (Texts{"Ape 2", "Ape 1"}));
    EXPECT_EQ(entry_count, 3);
}

// A heading's entries merge into one record of page references and one of see-also targets,
// a see in a record of its own beside them, whatever case forms (an ignored word among their
// words), commas before page references or placement they came in: under every placement,
// under a re-merge, with roman pages recognised and with renumbering. What stands before a see
// is its heading, also where it ends in a number, and the merge writes a see after page
// references in a record of its own, as it writes every cross-reference under SEE_TYPE 0: the
// records read back as typed, and a renumbering changes the page references only. The merged
// heading takes the form of the group's first entry unless that form, with roman numbers
// recognised, would not read back whole before the page references. The records are in the
// sort's order, and sorted and merged twice more they change no byte.
TEST_F(MergeTest, EachHeadingMergesIntoOneRecordOfPagesAndOneOfSeeAlsoTargets)
{
    const Texts lord = {"Lord of war 771", "Lord of war, 255", "Lord of war ^see^ Arms",
                        "LORD OF WAR, ^see also^ Films", "LORD OF THE RINGS, 40"};
    const Texts route_1930s = {"Route, 5",  "Route, 1930s, 4",   "Route ^see also^ Roads",
                               "Route, 7", "Route, history, 8", "Route ^see^ Highways"};
    const struct {
        const char* what;
        std::int16_t see_type;
        std::int16_t re_merge;
        std::int16_t renumber;
        bool roman;
        Texts entries;
        Texts merged;
        // What the see text becomes in keys: ";" as the program's own changed words have it,
        // after the page references' ":".
        const char* see_key = ";";
        // See-also references at the end of the subheadings (1) or at their beginning.
        std::int16_t see_pos = 1;
        // Letter by letter (1) or word by word.
        std::int16_t sort_flag = 0;
    } cases[] = {
        {"separate", 0, 0, 0, false, lord,
         {"LORD OF THE RINGS, 40", "Lord of war 255, 771", "Lord of war ^see^ Arms",
          "Lord of war, ^see also^ Films"}},
        {"to beginning", 1, 0, 0, false, lord,
         {"LORD OF THE RINGS, 40", "Lord of war ^see^ Arms",
          "Lord of war, ^see also^ Films, 255, 771"}},
        {"to end", 2, 0, 0, false, lord,
         {"LORD OF THE RINGS, 40", "Lord of war 255, 771, ^see also^ Films",
          "Lord of war ^see^ Arms"}},
        {"separate, roman pages", 0, 0, 0, true,
         {"Lord of war 771", "Lord of war, xii", "Lord of war ^see^ Arms",
          "LORD OF WAR, ^see also^ Films"},
         {"Lord of war xii, 771", "Lord of war ^see^ Arms", "Lord of war, ^see also^ Films"}},
        {"separate, renumbered", 0, 0, 1, false, lord,
         {"LORD OF THE RINGS, 41", "Lord of war 256, 772", "Lord of war ^see^ Arms",
          "Lord of war, ^see also^ Films"}},
        // Re-merged, the 66 before the see also is a page of "Route"; before the see it is
        // part of the heading "Route 66".
        // A heading that begins with another's words and a number sorts before all of the
        // other's records, never among them.
        {"re-merged", 0, 1, 0, false,
         {"Route 66 ^see also^ Zulu", "Route, 5", "Route 66 ^see^ Mother road"},
         {"Route 66 ^see^ Mother road", "Route 5, 66", "Route, ^see also^ Zulu"}},
        {"re-merged, to end", 2, 1, 0, false,
         {"Route 66 ^see also^ Zulu", "Route, 5", "Route 66 ^see^ Mother road"},
         {"Route 66 ^see^ Mother road", "Route 5, 66, ^see also^ Zulu"}},
        {"a heading ending in a number", 2, 0, 0, false, {"Route 66 ^see^ Zulu", "Route, 5"},
         {"Route 66 ^see^ Zulu", "Route, 5"}},
        {"renumbered", 2, 0, 1, false, {"Flight 11 ^see^ Moon landings", "Flight, 3"},
         {"Flight 11 ^see^ Moon landings", "Flight, 4"}},
        {"a heading ending in a number, pages under its first word", 2, 0, 0, false,
         {"Model 95 ^see^ Typewriters", "Model, 40"},
         {"Model 95 ^see^ Typewriters", "Model, 40"}},
        {"re-merged, renumbered", 1, 1, 1, false, {"Jumbo 747 ^see^ Large jets", "Jumbo, 3"},
         {"Jumbo 747 ^see^ Large jets", "Jumbo, 4"}},
        {"a subheading, re-merged, renumbered", 1, 1, 1, false,
         {"Highways, Route 66 ^see^ Zulu", "Highways, Route, 8"},
         {"Highways, Route 66 ^see^ Zulu", "Highways, Route, 9"}},
        {"a heading's page references, subheadings and see also stay together", 0, 0, 0, false,
         {"Route, 5", "Route, history, 9", "Route, ^see also^ Roads", "Route 66~!~, 40",
          "Route 66, east, 12"},
         {"Route 66~!~, 40", "Route 66, east, 12", "Route, 5", "Route, history, 9",
          "Route, ^see also^ Roads"}},
        {"a see among them", 0, 0, 0, false,
         {"Psalm, 3", "Psalm 23~!~, 8", "Psalm ^see^ Psalter", "Psalm, in liturgy, 14"},
         {"Psalm 23~!~, 8", "Psalm, 3", "Psalm ^see^ Psalter", "Psalm, in liturgy, 14"}},
        {"to beginning, another heading of the same word and a number", 1, 0, 0, false,
         {"Deanjou, ^see also^ Vur", "Deanjou, 101", "Deanjou 531, music, 417"},
         {"Deanjou 531, music, 417", "Deanjou, ^see also^ Vur, 101"}},
        {"to end, another heading of the same word and a number", 2, 0, 0, false,
         {"Deanjou, ^see also^ Vur", "Deanjou, 101", "Deanjou 531, music, 417"},
         {"Deanjou 531, music, 417", "Deanjou, 101, ^see also^ Vur"}},
        {"to end, see also first among the subheadings", 2, 0, 0, false,
         {"Route, 5, ^see also^ Zulu", "Route 66~!~, 12", "Route, ^see also^ Alpha"},
         {"Route 66~!~, 12", "Route, 5, ^see also^ Alpha; Zulu"}, ";", 0},
        {"to beginning, re-merged, see also first among the subheadings", 1, 1, 0, false,
         {"Route, ^see also^ Zulu, 5", "Route 66~!~, 9", "Route, 7"},
         {"Route 66~!~, 9", "Route, ^see also^ Zulu, 5, 7"}, ";", 0},
        // Placed with the page references, a see also sorts with them whatever SEE_POS says.
        {"to beginning, see also at the end of the subheadings", 1, 0, 0, false,
         {"Route, 5", "Route, history, 9", "Route ^see also^ Roads", "Route, ^see also^ Alley, 7"},
         {"Route, ^see also^ Alley; Roads, 5, 7", "Route, history, 9"}},
        {"to end, see also at the end of the subheadings", 2, 0, 0, false,
         {"Route, 5", "Route, history, 9", "Route ^see also^ Roads", "Route, 7, ^see also^ Alley"},
         {"Route, 5, 7, ^see also^ Alley; Roads", "Route, history, 9"}},
        // A heading's own records come before its subheadings, whatever weighs less than the
        // colon of its page references after the comma (digits, letter by letter).
        {"own records before a numbered subheading, letter by letter", 0, 0, 0, false, route_1930s,
         {"Route, ^see also^ Roads", "Route, 5, 7", "Route ^see^ Highways", "Route, 1930s, 4",
          "Route, history, 8"}, ";", 0, 1},
        {"own records before a numbered subheading, see also last, letter by letter", 0, 0, 0,
         false, route_1930s,
         {"Route, 5, 7", "Route ^see^ Highways", "Route, 1930s, 4", "Route, history, 8",
          "Route, ^see also^ Roads"}, ";", 1, 1},
        {"own records before a numbered subheading, to beginning", 1, 0, 0, false, route_1930s,
         {"Route ^see^ Highways", "Route, ^see also^ Roads, 5, 7", "Route, 1930s, 4",
          "Route, history, 8"}},
        // A capital letter alone is no ignored word: it names something.
        {"a capital letter that names", 0, 0, 0, false,
         {"Vitamin A deficiency, 5", "Vitamin deficiency, 7", "Vitamin A deficiency, 9",
          "Vitamin A, 3", "Vitamin B, 6"},
         {"Vitamin A, 3", "Vitamin A deficiency, 5, 9", "Vitamin B, 6", "Vitamin deficiency, 7"}},
        // Headings that key alike but are other headings to the merge stay apart, each whole.
        {"an ignored word in one heading only", 0, 0, 0, false,
         {"Bread And Butter, 3", "Bread butter, 4", "Bread and butter, 8"},
         {"Bread And Butter, 3, 8", "Bread butter, 4"}},
        {"markup in one heading only", 0, 0, 0, false, {"^Ash^, 3", "Ash, 5", "^Ash^, 7"},
         {"Ash, 5", "^Ash^, 3, 7"}},
        {"markup in one main heading only, with subheadings", 0, 0, 0, false,
         {"^Ash^, zinc, 3", "Ash, 5", "^Ash^, 7", "Ash, tree, 2", "^Ash^ ^see also^ Elm"},
         {"Ash, 5", "Ash, tree, 2", "^Ash^, 7", "^Ash^, zinc, 3", "^Ash^, ^see also^ Elm"}},
        {"a see after page references", 2, 0, 0, false,
         {"Jets, 7", "Jets ^see^ Airliners", "Jets, 9"}, {"Jets, 7, 9", "Jets ^see^ Airliners"}},
        {"a see after page references, re-merged", 2, 1, 0, false,
         {"Jets, 7", "Jets ^see^ Airliners", "Jets, 9"}, {"Jets, 7, 9", "Jets ^see^ Airliners"}},
        {"a see also still follows page references", 2, 0, 0, false,
         {"Whales, 12", "Whales ^see also^ Dolphins"}, {"Whales, 12, ^see also^ Dolphins"}},
        // A see keyed to sort before the page references is the first entry of its group.
        {"the first entry's form", 0, 0, 0, false, {"cake mix ^see^ Baking", "Cake Mix, 12"},
         {"cake mix ^see^ Baking", "cake mix, 12"}, "&"},
        {"the first entry's form, to end", 2, 0, 0, false,
         {"cake mix ^see^ Baking", "Cake Mix, 12"}, {"cake mix ^see^ Baking", "cake mix, 12"},
         "&"},
        {"a form that would read otherwise", 0, 0, 0, true,
         {"cake mix ^see^ Baking", "Cake Mix, 12"}, {"Cake Mix ^see^ Baking", "Cake Mix, 12"},
         "&"},
    };
    FROM = 1;
    TO = 1000;
    BY = 1;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        keyword_list_create(changed_words, KEYWORD_LIST_CHANGED_WORDS);
        keyword_list_add(changed_words, " ^see^ ", c.see_key);
        use_default_ignored_words();
        SEE_TYPE = c.see_type;
        SEE_POS = c.see_pos;
        SORT_FLAG = c.sort_flag;
        RE_MERGE = c.re_merge;
        RENUM = c.renumber;
        NO_ROMAN = c.roman ? 0 : 1;
        set_sort_comparison();
        EXPECT_EQ(merge_in_sort_order(c.entries), c.merged);
        RENUM = 0;
        const std::string bytes = folder.read(batch_name(1));
        for (int again = 0; again < 2; ++again) {
            const Texts records = on_disk(1);
            Texts sorted = records;
            std::stable_sort(sorted.begin(), sorted.end(),
                             [](const std::string& a, const std::string& b) {
                                 return compare_entry_order(a, b) < 0;
                             });
            EXPECT_EQ(sorted, records);
            answer_waits();
            EXPECT_EQ(merge_index(index, true), 0);
            EXPECT_EQ(folder.read(batch_name(1)), bytes);
        }
    }
}

TEST_F(MergeTest, OneMergeSettingsAreClearedAfterwards)
{
    INSERT_VOLUME_NUMBER = 1;
    insert_xref_links = 1;
    insert_missing_volume_markup = 1;
    TAG_XREF = 2;
    write_batches({{1, {"Ape 2"}}});
    answer_waits();
    EXPECT_EQ(merge_index(index, true), 0);
    EXPECT_EQ(INSERT_VOLUME_NUMBER, 0);
    EXPECT_EQ(insert_xref_links, 0);
    EXPECT_EQ(insert_missing_volume_markup, 0);
    EXPECT_EQ(TAG_XREF, 2);
}

}  // namespace
}  // namespace veldor
