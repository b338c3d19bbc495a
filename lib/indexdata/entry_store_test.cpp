/*
 * Exercises storing, replacing and deleting entries against a real index fixture, once with the
 * pool keeping batches 1 to 10 sorted and once with the batch files alone. Tests set INSTASORT and
 * the disk or pool limits first, change entries through the fixture's helpers, then compare the
 * pool slots, the files, the entry count and the batch headers with what must be left. Pool, batch
 * table and settings are globals, so a setting made late in a test governs only the calls after
 * it. Parameterised suites carry tables of edits whose expected values follow from slot
 * arithmetic, and the refusal tests check that a failed edit leaves the old entry in place.
 */
#include "indexdata/entry_store.h"

#include "indexdata/entry_batches.h"
#include "indexdata/followed_entries.h"
#include "indexdata/index_definition.h"
#include "platform/key_layout.h"
#include "platform/memory_device.h"
#include "file_size_limit.h"
#include "pool_index_fixture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <functional>
#include <optional>
#include <ostream>
#include <vector>

namespace veldor {
namespace {

using testing::Texts;

// The helpers are public because the case tables' lambdas and refusal functions change the index
// through an EntryStoreTest reference, from outside the class.
class EntryStoreTest : public testing::PoolIndexTest {
public:
    // The assertion ends only this helper when it fails, not the test that called it. Not for
    // stores expected to report -16: those tests call add_entry_to_batch themselves.
    void add(std::string_view text)
    {
        ASSERT_EQ(add_entry_to_batch(store_batch(text), text, entry_count), 0) << text;
    }
    // The text is taken by value, so the marker that an edit on disk writes into it is lost here.
    // A test that must see the marker calls replace_entry directly.
    int replace(std::int32_t entry, std::string text)
    {
        return replace_entry(entry, entry_count, text);
    }
    BatchHeader& header(int batch) { return batch_table[static_cast<std::size_t>(batch)].header; }

    // The final batch's file opened for reading only.
    void make_final_batch_read_only()
    {
        // Closed before it is opened again, and put back in the same row, so that the store's next
        // write to the final batch goes to a handle without write access and fails, while reads go
        // on working.
        BatchRow& row = batch_table[final_batch];
        row.file.close();
        row.file = plat::fs::open(batch_file_name(index, final_batch), plat::fs::OpenFlags{});
    }
    // A disk full up to the final batch's file, which cannot grow.
    void fill_disk_to_final_batch() { disk_full.emplace(folder.read("BOOK11.IND").size()); }

    // Empty until a test asks for it, so that the entries of the set-up can still be written. The
    // limit goes with the fixture's members, before the base fixture's destructor runs.
    std::optional<testing::FileSizeLimit> disk_full;
};

TEST_F(EntryStoreTest, UnderAutomaticSortNewEntriesTakeTheirSortedPlace)
{
    INSTASORT = 1;
    struct Case {
        const char* text;
        std::int32_t position;  // entries of its batch before it
    };
    const Case cases[] = {
        {"cherry, 4", 0},   {"apple, 1", 0},   {"banana, 2", 0}, {"? a query", 0},
        {"apricot, 7", 1},  {"avocado, 9", 2}, {"zebra, 5", 0},  {"almond, 3", 0},
        {"apricot, 6", 3},  // behind its equal heading
    };
    for (const Case& c : cases) {
        // A value no insertion produces, so that an insertion which failed to record its position
        // would show.
        last_stored_position = -7;
        add(c.text);
        // A query is appended to its file without passing insert_entry_pointer, so the position
        // keeps its old value and says nothing about it.
        if (store_batch(c.text) != final_batch) {
            EXPECT_EQ(last_stored_position, c.position) << c.text;
        }
        expect_sorted_batches();
    }
    EXPECT_EQ(memory_batch(1),
              (Texts{"almond, 3", "apple, 1", "apricot, 7", "apricot, 6", "avocado, 9"}));
    EXPECT_EQ(memory_batch(2), Texts{"banana, 2"});
    EXPECT_EQ(memory_batch(3), Texts{"cherry, 4"});
    EXPECT_EQ(memory_batch(10), Texts{"zebra, 5"});
    EXPECT_EQ(disk_batch(final_batch), Texts{"? a query"});
    // One record long although batch 1 has taken five entries.
    EXPECT_EQ(folder.read("BOOK1.IND").size(), RECSIZE);  // the pool holds them until a save
    EXPECT_EQ(entry_count, 10);
    // The eight pooled entries have numbers 1 to 8, so the query, stored fourth, is number 9: the
    // final batch is numbered after all the pooled ones.
    EXPECT_EQ(get_entry_text(9), "? a query");
    EXPECT_TRUE(pool_modified);
    EXPECT_EQ(free_disk_bytes, (1 << 30) - 9 * RECSIZE);  // memory and disk alike
}

// Two main headings that key alike ("^Apple^" and "Apple") each keep their records together, so
// that their subheadings' keys do not rise from one entry to the next.
TEST_F(EntryStoreTest, UnderAutomaticSortHeadingsThatKeyAlikeKeepTheirRecordsTogether)
{
    INSTASORT = 1;
    for (const char* text : {"^Apple^, aa, 3", "Apple, red, 5", "^Apple^, ab, 4", "Apple, 2"})
        add(text);
    // By subheading alone aa and ab would come before red; they stand after it because the two
    // headings are kept apart. "Apple, 2", added last, still lands in front of its own heading's
    // group.
    EXPECT_EQ(memory_batch(1),
              (Texts{"Apple, 2", "Apple, red, 5", "^Apple^, aa, 3", "^Apple^, ab, 4"}));
    expect_sorted_batches();
}

TEST_F(EntryStoreTest, QueriesOfTheFinalBatchTakeNoSlotsInThePool)
{
    // Stored before automatic sort is turned on. Their number is twice the slots the pool is given
    // below, so a pool that reserved slots by entry count could not hold them.
    for (int i = 0; i < 40; ++i)
        add("? query " + std::to_string(i));
    AV_LENGTH = 3000;  // 20 slots
    INSTASORT = 1;
    layout_memory_pool();
    ASSERT_EQ(entry_capacity, 20);
    for (const char* text : {"cherry", "apple", "banana"})
        add(text);
    EXPECT_EQ(entry_capacity, 20);
    EXPECT_EQ(entry_pointers[4], pool_text_end);  // the end slot follows batch 10's last entry
    // Forty queries and three pooled entries, plus one for the next number. The end slot checked
    // above is 4, from the three pooled entries alone.
    EXPECT_EQ(entry_count, 44);
    EXPECT_EQ(get_entry_text(3), "cherry");
    EXPECT_EQ(get_entry_text(4), "? query 0");
    std::string text = "avocado";
    // Cherry leaves slot 3 and its new text goes behind apple into slot 2, pushing banana to slot
    // 3. Landing in a lower slot than it left gives 3.
    EXPECT_EQ(replace_entry(3, entry_count, text), 3);
    EXPECT_EQ(memory_batch(1), (Texts{"apple", "avocado"}));
    expect_sorted_batches();
}

TEST_F(EntryStoreTest, AQueryReadBeforeAnEntryIsAddedAheadOfItReadsByItsNewNumber)
{
    INSTASORT = 1;
    for (const char* text : {"apple", "? one", "? two"})
        add(text);
    // This read is part of the case: banana then takes slot 2, and the same query must be found
    // under number 4 and no longer under 3.
    ASSERT_EQ(get_entry_text(3), "? two");
    add("banana");
    // The queries moved on by one: entry 3 is now the first of them.
    EXPECT_EQ(get_entry_text(4), "? two");
    EXPECT_EQ(get_entry_text(3), "? one");
    // A default-made string is empty, which replace_entry takes as a deletion. Banana leaves slot
    // 2 and the queries' numbers move back by one.
    std::string removed;
    ASSERT_GE(replace_entry(2, entry_count, removed), 0);
    ASSERT_EQ(entry_count, 4);
    EXPECT_EQ(get_entry_text(3), "? two");
}

// One change to a batch of three records sorted in both orders. A prefix p says that the first p +
// 1 records are in order, so 2 covers all three and -1 covers none.
struct OtherOrderCase {
    const char* name;
    std::function<void(EntryStoreTest&)> change;
    std::int32_t other;  // the letter-by-letter prefix afterwards
};

class OtherOrderTest : public EntryStoreTest,
                       public ::testing::WithParamInterface<OtherOrderCase> {};

TEST_P(OtherOrderTest, TheOtherOrdersPrefixEndsWhereTheBatchChanged)
{
    // Batch 1 in both orders on disk; the load leaves it as it is.
    for (const char* text : {"acorn", "apple", "avocado"})
        add(text);
    // Set by hand to 2, the value for three records all in order, so that each change starts from
    // a batch that is whole in both orders.
    header(1).sorted_word_by_word = 2;
    header(1).sorted_letter_by_letter = 2;
    INSTASORT = 1;
    layout_memory_pool();
    GetParam().change(*this);
    EXPECT_EQ(header(1).sorted_letter_by_letter, GetParam().other);
    // The order in use must still cover the whole batch: the record count is one more than the
    // records held, and the prefix one less than them.
    EXPECT_EQ(header(1).sorted_word_by_word, header(1).record_count - 2);
    expect_sorted_batches();
}

// An insertion as record r cuts a prefix that reached r - 1 to r - 2: apricot becomes record 3, so
// 2 falls to 1, while azure becomes record 4, just past the prefix, and leaves it at 2. A removal
// inside the prefix takes one off. A move does both: acorn turned into apricot first lowers 2 to
// 1, then lands as record 2 and lowers it to 0.
INSTANTIATE_TEST_SUITE_P(
    Changes, OtherOrderTest,
    ::testing::Values(
        OtherOrderCase{"AddedFirst", [](EntryStoreTest& t) { t.add("aardvark"); }, -1},
        OtherOrderCase{"AddedThird", [](EntryStoreTest& t) { t.add("apricot"); }, 1},
        OtherOrderCase{"AddedLast", [](EntryStoreTest& t) { t.add("azure"); }, 2},
        OtherOrderCase{"DeletedLast", [](EntryStoreTest& t) { t.replace(3, ""); }, 1},
        OtherOrderCase{"DeletedFirst", [](EntryStoreTest& t) { t.replace(1, ""); }, 1},
        OtherOrderCase{"MovedFirstToLast", [](EntryStoreTest& t) { t.replace(1, "azure"); }, 1},
        OtherOrderCase{"MovedLastToFirst", [](EntryStoreTest& t) { t.replace(3, "aardvark"); },
                       -1},
        OtherOrderCase{"MovedOnePlace", [](EntryStoreTest& t) { t.replace(1, "apricot"); }, 0}),
    [](const ::testing::TestParamInfo<OtherOrderCase>& info) { return info.param.name; });

// Starts from seven entries under automatic sort: batch 1 in slots 1 to 3, batch 2 in slots 4 and
// 5, batch 3 in slot 6, and a query on disk as entry 7. The case tables below rely on these
// numbers.
class AutosortReplaceTest : public EntryStoreTest {
protected:
    // Stores through add, a void function, because a fatal assertion cannot stand in a constructor
    // itself. A failure there does not stop the constructor.
    AutosortReplaceTest()
    {
        INSTASORT = 1;
        for (const char* text : {"apple", "apricot", "avocado", "banana", "blueberry", "cherry"})
            add(text);
        add("? query");
    }
    // The list is a global, so numbers left in it would be shifted by the stores of the next test.
    ~AutosortReplaceTest() override { followed_entries.clear(); }
};

// The result is 0 for an entry that ends in its own slot, 1 for one that went towards the end and
// 3 for one that went towards the start.
struct EditCase {
    std::int32_t entry;
    const char* text;
    int result;
    Texts memory;  // batches 1 to 10 in slot order
};

class AutosortEditTest : public AutosortReplaceTest,
                         public ::testing::WithParamInterface<EditCase> {};

TEST_P(AutosortEditTest, AnEditStaysInItsSlotOrMovesToItsSortedPlace)
{
    const EditCase& c = GetParam();
    EXPECT_EQ(replace(c.entry, c.text), c.result);
    Texts memory;
    // The base of batch 11 is the last slot in use by batch 10, since the final batch takes no
    // slots.
    for (std::int32_t slot = 1; slot <= batch_slot_base[11]; ++slot)
        memory.emplace_back(pool_entry_text(slot));
    EXPECT_EQ(memory, c.memory);
    expect_sorted_batches();
    // An entry that becomes a query also leaves 8: appending its record raises the count and
    // taking it out of the pool lowers it again.
    EXPECT_EQ(entry_count, c.text[0] == '\0' ? 7 : 8);
}

// "apron" sorts between apple and avocado, so it keeps slot 2 without any pointer moving. "azure"
// sorts after its next neighbour and moves from slot 1 to 3 within the batch. "cranberry" changes
// batch, from slot 4 to 6. For "bacon", batch 1 shrinks to two slots and batch 2 then begins at
// slot 3, the slot just left, so the result is 0 although the batch changed.
INSTANTIATE_TEST_SUITE_P(
    Edits, AutosortEditTest,
    ::testing::Values(
        EditCase{2, "apron", 0, {"apple", "apron", "avocado", "banana", "blueberry", "cherry"}},
        EditCase{2, "apr", 0, {"apple", "apr", "avocado", "banana", "blueberry", "cherry"}},
        EditCase{1, "azure", 1, {"apricot", "avocado", "azure", "banana", "blueberry", "cherry"}},
        EditCase{3, "aardvark", 3,
                 {"aardvark", "apple", "apricot", "banana", "blueberry", "cherry"}},
        EditCase{4, "cranberry", 1,
                 {"apple", "apricot", "avocado", "blueberry", "cherry", "cranberry"}},
        EditCase{6, "acorn", 3, {"acorn", "apple", "apricot", "avocado", "banana", "blueberry"}},
        EditCase{3, "", 0, {"apple", "apricot", "banana", "blueberry", "cherry"}},
        // The last of batch 1 becomes the first of batch 2: the same slot, nothing moved.
        EditCase{3, "bacon", 0, {"apple", "apricot", "bacon", "banana", "blueberry", "cherry"}},
        // The final batch comes after every pooled batch.
        EditCase{5, "? ask", 1, {"apple", "apricot", "avocado", "banana", "cherry"}}));

// A batch whose header says sorted holds avocado, apple, apricot: "aqua" sorts before avocado
// above the entry it replaces and after apricot below it, and goes on past apricot. The result
// says so, as the search that follows it needs.
TEST_F(AutosortReplaceTest, InABatchOutOfOrderTheResultIsTheWayTheEntryWent)
{
    // Brings slot 3 to the front of slots 1 to 3 and leaves the header alone, so the prefix still
    // claims that all three are in order.
    std::rotate(entry_pointers.begin() + 1, entry_pointers.begin() + 3, entry_pointers.begin() + 4);
    ASSERT_EQ(memory_batch(1), (Texts{"avocado", "apple", "apricot"}));
    ASSERT_EQ(header(1).sorted_word_by_word, 2);
    // Both neighbours ask for a move, in opposite directions. The later one decides: only the
    // slots after entry 2 are searched, the text lands in slot 3, and avocado is never passed.
    EXPECT_EQ(replace(2, "aqua"), 1);
    EXPECT_EQ(memory_batch(1), (Texts{"avocado", "apricot", "aqua"}));
}

TEST_F(AutosortReplaceTest, AnEntryMovedToTheFinalBatchIsWrittenThere)
{
    EXPECT_EQ(replace(5, "? ask"), 1);
    EXPECT_EQ(disk_batch(final_batch), (Texts{"? query", "? ask"}));
    // With blueberry gone the pool holds five entries, so the old query moves from number 7 to 6
    // and the new one follows it as 7.
    EXPECT_EQ(get_entry_text(6), "? query");
    EXPECT_EQ(get_entry_text(7), "? ask");
}

TEST_F(AutosortReplaceTest, AQueryEditedIntoAnEntryLeavesItsRelocatedMarker)
{
    EXPECT_EQ(replace(7, "blackberry"), 3);
    EXPECT_EQ(disk_batch(final_batch), Texts{"? Query relocated"});
    EXPECT_EQ(memory_batch(2), (Texts{"banana", "blackberry", "blueberry"}));
    // One more than before the edit: the query's record stays in the final batch as a marker and
    // still counts, beside the new entry.
    EXPECT_EQ(entry_count, 9);
    expect_sorted_batches();
}

// The numbers in after stand at the same index as those in before, so after[i] is where the entry
// once numbered before[i] must be found.
struct FollowCase {
    const char* name;
    std::int32_t entry;
    const char* text;
    std::vector<std::int32_t> before;
    std::vector<std::int32_t> after;
};

// GoogleTest finds this by its argument's namespace and prints the case's name instead of the
// object's raw bytes.
void PrintTo(const FollowCase& c, std::ostream* out) { *out << c.name; }

class FollowedEditTest : public AutosortReplaceTest,
                         public ::testing::WithParamInterface<FollowCase> {};

TEST_P(FollowedEditTest, AFollowedEntryIsStillFollowedWhereTheEditPutIt)
{
    const FollowCase& c = GetParam();
    // Set after the constructor's stores, whose insertions would otherwise have shifted these
    // numbers before the edit under test.
    followed_entries = c.before;
    // Every non-negative result is a success, whichever way the entry went; errors are negative.
    ASSERT_GE(replace(c.entry, c.text), 0);
    EXPECT_EQ(followed_entries, c.after);
    for (std::size_t i = 0; i < c.before.size(); ++i) {
        // For the edited entry the text is checked as well as the number, so a table with a wrong
        // number that happened to match the list would still fail.
        if (c.before[i] == c.entry) {
            EXPECT_EQ(get_entry_text(c.after[i]), c.text);
        }
    }
}

// Entries: apple 1, apricot 2, avocado 3, banana 4, blueberry 5, cherry 6, "? query" 7.
INSTANTIATE_TEST_SUITE_P(
    Follows, FollowedEditTest,
    ::testing::Values(
        FollowCase{"EntryMovedInThePool", 1, "azure", {1, 2}, {3, 1}},
        // The marker keeps the query's record; the entry takes its place in batch 2.
        FollowCase{"QueryIntoEntry", 7, "blackberry", {6, 7}, {7, 5}},
        // The entry leaves batch 2 for the end of the final batch.
        FollowCase{"EntryIntoQuery", 5, "? ask", {5, 6, 7}, {7, 5, 6}}),
    [](const ::testing::TestParamInfo<FollowCase>& info) { return info.param.name; });

TEST_F(AutosortReplaceTest, AnEntryRefusedForLowDiskSpaceLeavesThePoolAsItWas)
{
    // At this amount an append to a batch file still succeeds, as the test of the last record
    // before the margin shows, but the pool must already refuse the text.
    free_disk_bytes = DISK_MARGIN + RECSIZE;
    const std::uint32_t end = pool_text_end;
    // The box waits for a key: with none to come, the screen shows it.
    EXPECT_THROW(add_entry_to_batch(1, "acorn", entry_count), plat::con::ScriptExhausted);
    EXPECT_TRUE(screen_shows("Disk full"));
    // The count rises only after the text has been accepted, and the exception leaves from the
    // error box after the refusal, so count, text area and slots are all as before.
    EXPECT_EQ(entry_count, 8);
    EXPECT_EQ(pool_text_end, end);
    EXPECT_EQ(memory_batch(1), (Texts{"apple", "apricot", "avocado"}));
    expect_sorted_batches();
}

TEST_F(AutosortReplaceTest, AnEditRefusedForLowDiskSpaceKeepsTheOldEntry)
{
    free_disk_bytes = DISK_MARGIN + RECSIZE;
    // The new text has to be one that moves: an edit that keeps its slot returns before
    // take_new_text and its check of the disk.
    EXPECT_THROW(replace(1, "azure"), plat::con::ScriptExhausted);
    EXPECT_TRUE(screen_shows("Disk full"));
    EXPECT_EQ(memory_batch(1), (Texts{"apple", "apricot", "avocado"}));
    EXPECT_EQ(entry_count, 8);
    dev.key(plat::con::VK_ESCAPE);
    // With a key to close the box the same edit runs to its end and returns the error. It starts
    // from an unchanged pool because the first attempt was stopped before any text was replaced.
    EXPECT_EQ(replace(1, "azure"), -16);
    EXPECT_EQ(memory_batch(1), (Texts{"apple", "apricot", "avocado"}));
}

// An edit that crosses between the pool and the final batch, with one side made unable to take its
// part. Such an edit has two steps, and neither may be left standing alone.
struct UnplaceableCase {
    const char* name;
    // Makes the place the entry would go to unable to take it.
    std::function<void(EntryStoreTest&)> refuse;
    std::int32_t entry;
    const char* text;
};

void PrintTo(const UnplaceableCase& c, std::ostream* out) { *out << c.name; }

class UnplaceableEditTest : public AutosortReplaceTest,
                            public ::testing::WithParamInterface<UnplaceableCase> {};

TEST_P(UnplaceableEditTest, AnEditThatCannotBePlacedLeavesTheOldEntry)
{
    const UnplaceableCase& c = GetParam();
    c.refuse(*this);
    dev.key(plat::con::VK_ESCAPE);  // for the box that reports it
    // One number in the pool and the query's own. An insertion that is taken back must move these
    // numbers back too.
    followed_entries = {5, 7};
    EXPECT_EQ(replace(c.entry, c.text), -16);
    EXPECT_EQ(followed_entries, (std::vector<std::int32_t>{5, 7}));
    EXPECT_EQ(memory_batch(1), (Texts{"apple", "apricot", "avocado"}));
    EXPECT_EQ(memory_batch(2), (Texts{"banana", "blueberry"}));
    EXPECT_EQ(memory_batch(3), Texts{"cherry"});
    EXPECT_EQ(disk_batch(final_batch), Texts{"? query"});
    // In the case of the unwritable marker the count has risen to 9 in between and comes back when
    // the new entry is removed again.
    EXPECT_EQ(entry_count, 8);
    expect_sorted_batches();
}

// Needs nothing of the fixture, as the free space is a global; the parameter is there to fit the
// case's function type.
void leave_no_disk_space(EntryStoreTest&) { free_disk_bytes = DISK_MARGIN + RECSIZE; }

// Each case stops at another step. On a full disk the pool refuses the text and the marker is
// never tried. With the file read-only, blackberry is already in the pool when the marker fails
// and is deleted again. With the file unable to grow, the append leaves the final batch's record
// count unchanged, which tells replace_entry_autosort to keep the pooled entry.
INSTANTIATE_TEST_SUITE_P(
    Refusals, UnplaceableEditTest,
    ::testing::Values(
        UnplaceableCase{"QueryIntoEntryOnAFullDisk", leave_no_disk_space, 7, "blackberry"},
        UnplaceableCase{"QueryIntoEntryWithItsMarkerUnwritable",
                        [](EntryStoreTest& t) { t.make_final_batch_read_only(); }, 7,
                        "blackberry"},
        UnplaceableCase{"EntryIntoQueryThatTheFinalBatchCannotTake",
                        [](EntryStoreTest& t) { t.fill_disk_to_final_batch(); }, 5, "? ask"}),
    [](const ::testing::TestParamInfo<UnplaceableCase>& info) { return info.param.name; });

TEST_F(EntryStoreTest, AnEntryMovedInAFullPoolStaysWhereItWas)
{
    // A text area of 832 bytes: twenty texts of 40 characters leave 12 bytes free.
    allocate_memory_pool(page_ref_capacity * PAGE_REF_RECORD_BYTES + 1000);
    INSTASORT = 1;
    layout_memory_pool();
    Texts held;
    // Counting from 10 keeps the numbers at two digits, so the order of storing is also the sorted
    // order and held can be compared with the batch as it is.
    for (int i = 10; i < 30; ++i) {
        held.push_back("a" + std::to_string(i) + std::string(37, 'x'));
        add(held.back());
    }
    // The new text needs twenty bytes more than the old one, so less than that must be free for
    // the edit to be refused.
    ASSERT_LT(pool_end - pool_text_end, 20u);
    // Twenty bytes longer, and in another batch.
    dev.key(plat::con::VK_ESCAPE);
    // The -8 comes back only after replace_text_making_room has failed to win room from the
    // pointer table as well.
    EXPECT_EQ(replace(1, "b" + std::string(59, 'y')), -8);
    EXPECT_EQ(memory_batch(1), held);
    EXPECT_EQ(memory_batch(2), Texts{});
    EXPECT_EQ(entry_count, 21);
    expect_sorted_batches();
}

TEST_F(EntryStoreTest, AMovedEntryTakesRoomFromThePointerTableAsANewOneWould)
{
    // A table budgeted for short entries, and a text area filled by long ones: the table has
    // hundreds of slots to spare.
    AV_LENGTH = 10;
    allocate_memory_pool(page_ref_capacity * PAGE_REF_RECORD_BYTES + 8000);
    INSTASORT = 1;
    layout_memory_pool();
    const std::int32_t capacity = entry_capacity;
    // Adds texts of 40 characters until no more than 40 bytes are left, too few for another one.
    for (int i = 100; pool_end - pool_text_end > 40; ++i)
        add("a" + std::to_string(i) + std::string(36, 'x'));
    // The filling itself must not have shrunk the table, or the drop checked below could not be
    // put down to the edit.
    ASSERT_EQ(entry_capacity, capacity);
    const std::string longer = "b" + std::string(59, 'y');
    // The text is 60 characters long and does not fit at first; the table gives up 250 slots and
    // the replacement is tried again. The entry then goes behind all of batch 1, hence 1.
    EXPECT_EQ(replace(1, longer), 1);
    EXPECT_EQ(memory_batch(2), Texts{longer});
    EXPECT_EQ(entry_capacity, capacity - 250);
    expect_sorted_batches();
}

TEST_F(EntryStoreTest, WithoutAutomaticSortEntriesAreAppendedToTheirBatchFiles)
{
    add("apple");
    add("? query");
    add("avocado");
    EXPECT_EQ(disk_batch(1), (Texts{"apple", "avocado"}));
    EXPECT_EQ(disk_batch(final_batch), Texts{"? query"});
    EXPECT_EQ(entry_count, 4);
    // The count is raised before the batch header is written, so the header of batch 1, last
    // written with avocado as the third entry, names 4 as the next number.
    EXPECT_EQ(header(1).next_entry_number, 4);
    EXPECT_EQ(pool_text_end, pool_text_start);
    // The header on disk says the same as the one in memory.
    const std::string bytes = folder.read("BOOK1.IND");
    std::array<char, BATCH_HEADER_SIZE> on_disk{};
    std::copy_n(bytes.begin(), on_disk.size(), on_disk.begin());
    EXPECT_EQ(decode_batch_header(on_disk), header(1));
}

// As the list shows an entry, the user edits it and the list is drawn again: the entry read
// just before it was written reads as written.
TEST_F(EntryStoreTest, AnEntryReadThenRewrittenOnDiskReadsAsWritten)
{
    for (const char* text : {"apple", "avocado", "banana"})
        add(text);
    // Each new text stays in its entry's batch, so nothing is appended elsewhere and the entry
    // numbers hold from one case to the next.
    const struct {
        std::int32_t entry;
        const char* before;
        const char* edited;
        std::string_view after;
    } cases[] = {
        {1, "apple", "acorn", "acorn"},
        {3, "banana", "berry", "berry"},
        {2, "avocado", "", DELETED_MARKER},
    };
    for (const auto& c : cases) {
        // This read must come directly before the write: it is what could leave an old copy of the
        // text to be returned afterwards.
        EXPECT_EQ(get_entry_text(c.entry), c.before);
        EXPECT_EQ(replace(c.entry, c.edited), 0) << c.edited;
        EXPECT_EQ(get_entry_text(c.entry), c.after) << c.edited;
    }
}

TEST_F(EntryStoreTest, TheLastRecordBeforeTheMarginIsStoredAndReported)
{
    free_disk_bytes = DISK_MARGIN + RECSIZE;
    // The first record brings the free space down to exactly the margin, which is still enough.
    // The second brings it below, so -16 is returned although the record is written and counted.
    EXPECT_EQ(add_entry_to_batch(1, "apple", entry_count), 0);
    EXPECT_EQ(add_entry_to_batch(1, "avocado", entry_count), -16);
    EXPECT_EQ(disk_batch(1), (Texts{"apple", "avocado"}));
    EXPECT_EQ(entry_count, 3);
}

// One edit of the four entries apple, avocado, banana and "? query", with the records each batch
// file must then hold.
struct MarkerCase {
    std::int32_t entry;
    const char* text;
    Texts batch1;
    Texts batch2;
    Texts batch11;
};

class DiskEditTest : public EntryStoreTest, public ::testing::WithParamInterface<MarkerCase> {};

TEST_P(DiskEditTest, ADeletedOrMovedEntryLeavesItsMarker)
{
    const MarkerCase& c = GetParam();
    for (const char* text : {"apple", "avocado", "banana", "? query"})
        add(text);
    std::string text = c.text;
    // Called directly so that the text, replaced by the marker, can be examined afterwards.
    EXPECT_EQ(replace_entry(c.entry, entry_count, text), 0);
    EXPECT_EQ(disk_batch(1), c.batch1);
    EXPECT_EQ(disk_batch(2), c.batch2);
    EXPECT_EQ(disk_batch(final_batch), c.batch11);
    if (c.text[0] == '\0' || store_batch(c.text) != store_batch(get_entry_text(c.entry))) {
        EXPECT_TRUE(is_marker_record(text)) << text;  // the caller sees the marker
    }
}

const std::string deleted(DELETED_MARKER);
const std::string moved(MOVED_MARKER);
const std::string query_deleted(QUERY_DELETED_MARKER);
const std::string query_moved(QUERY_MOVED_MARKER);

// A move writes the new text at the end of its own batch and the marker over the old record:
// "blue" follows banana in batch 2 while apple's record in batch 1 becomes the marker. "acorn"
// stays in its batch and simply overwrites record 2.
INSTANTIATE_TEST_SUITE_P(
    Markers, DiskEditTest,
    ::testing::Values(MarkerCase{2, "", {"apple", deleted}, {"banana"}, {"? query"}},
                      MarkerCase{4, "", {"apple", "avocado"}, {"banana"}, {}},  // tidied at once
                      MarkerCase{1, "blue", {moved, "avocado"}, {"banana", "blue"}, {"? query"}},
                      MarkerCase{4, "apex", {"apple", "avocado", "apex"}, {"banana"},
                                 {query_moved}},
                      MarkerCase{2, "acorn", {"apple", "acorn"}, {"banana"}, {"? query"}}));

// A prefix p covers records 1 to p + 1. Editing record r within that range leaves r - 2, so that
// only the records before r still count as sorted.
struct PrefixCase {
    std::int32_t record;
    std::int32_t prefix;
    std::int32_t after;
};

class DiskPrefixTest : public EntryStoreTest, public ::testing::WithParamInterface<PrefixCase> {};

TEST_P(DiskPrefixTest, AnEditEndsTheSortedPrefixBeforeItsRecord)
{
    const PrefixCase& c = GetParam();
    // Only batch 1 has entries, so a record number serves as the entry number too.
    for (int i = 0; i < 12; ++i)
        add("apple " + std::to_string(i));
    header(1).sorted_word_by_word = c.prefix;
    header(1).sorted_letter_by_letter = c.prefix;
    EXPECT_EQ(replace(c.record, "apple again"), 0);
    EXPECT_EQ(header(1).sorted_word_by_word, c.after);
    EXPECT_EQ(header(1).sorted_letter_by_letter, c.after);
    EXPECT_EQ(disk_batch(1)[static_cast<std::size_t>(c.record) - 1], "apple again");
}

// With prefix 10 the first eleven records count as sorted. Record 11 is the last of them and gives
// 9; record 12 lies just past them and changes nothing. Record 1 leaves no sorted record, -1, and
// a prefix already at -1 must not fall further.
INSTANTIATE_TEST_SUITE_P(Prefixes, DiskPrefixTest,
                         ::testing::Values(PrefixCase{3, 10, 1}, PrefixCase{1, 10, -1},
                                           PrefixCase{12, 10, 10}, PrefixCase{11, 10, 9},
                                           PrefixCase{1, -1, -1}));

}  // namespace
}  // namespace veldor
