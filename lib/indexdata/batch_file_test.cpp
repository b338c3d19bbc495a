/*
 * Tests the batch files in a temporary folder: headers encoded, refused and read back, records
 * written and read, entries numbered and cached, keyword records scanned, and texts assigned to
 * their batches. The fixture opens an index and fills it through the library's own calls, and the
 * tests then look at the files, the header rows and the simulated screen. Fatal paths show up as a
 * ProgramExit, which exit_code turns into a number. A box that waits with no key scripted throws
 * ScriptExhausted, which leaves its text on the screen to be checked.
 */
#include "indexdata/batch_file.h"

#include "console/program_exit.h"
#include "console_fixture.h"
#include "indexdata/entry_batches.h"
#include "indexdata/final_batch_keywords.h"
#include "indexdata/index_definition.h"
#include "indexdata/library_state.h"
#include "indexdata/memory_pool.h"
#include "indexdata/sort_letter.h"
#include "indexdata/word_lists.h"
#include "platform/key_layout.h"
#include "temp_folder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <tuple>

namespace veldor {
namespace {

// Runs each test on an index called BOOK in its own temporary folder; batch_file_name makes
// BOOK1.IND and so on from that path. Tests share the library's globals, such as RECSIZE and
// batch_table, and set the ones they depend on.
class BatchFileTest : public testing::ConsoleTest {
protected:
    BatchFileTest() : ConsoleTest({80, 60}) { index = folder / "BOOK"; }

    // Runs `call`; the exit code when it ended the program.
    template <typename F>
    std::optional<int> exit_code(F call)
    {
        // No value means that the call returned normally. Exceptions of other kinds pass through,
        // so a box waiting for a key is not mistaken for an exit.
        try {
            call();
        } catch (const ProgramExit& e) {
            return e.code;
        }
        return std::nullopt;
    }

    bool screen_shows(std::string_view text) const
    {
        // The text must lie within one row of the screen; a message broken across rows is not
        // found.
        const auto rows = dev.text();
        return std::any_of(rows.begin(), rows.end(), [&](const std::string& row) {
            return row.find(text) != std::string::npos;
        });
    }

    // Gives the batches 1 to 11 the entry counts listed (zero for the rest) and opens them.
    void open_with_entries(const std::vector<std::vector<std::string>>& batches)
    {
        // Expects a folder without batches, since existing entries would make the count differ
        // from 0.
        ASSERT_EQ(open_batches(index), 0);
        std::int32_t total = 0;
        for (std::size_t b = 0; b < batches.size(); ++b) {
            const int batch = static_cast<int>(b) + 1;
            for (const std::string& text : batches[b]) {
                // The count includes the header record, so it is also the number of the next free
                // record: 1 in an empty batch.
                const std::int32_t record = batch_table[b + 1].header.record_count;
                ASSERT_EQ(write_batch_record(batch, record, text), 1);
                ++batch_table[b + 1].header.record_count;
                ++total;
            }
        }
        // Written last, when the total is known and the rows hold their final counts; before this
        // the files still carry the headers of empty batches.
        write_all_batch_headers(total + 1);
    }

    testing::TempFolder folder;
    std::string index;
};

TEST_F(BatchFileTest, AnEmptyFolderGetsElevenOneRecordBatches)
{
    // Sets the file size checked below: 20 bytes of header and 44 zeros.
    RECSIZE = 64;
    EXPECT_EQ(open_batches(index), 0);
    for (int batch = 1; batch <= final_batch; ++batch) {
        SCOPED_TRACE(batch);
        const std::string bytes = folder.read("BOOK" + std::to_string(batch) + ".IND");
        ASSERT_EQ(bytes.size(), 64u);
        std::array<char, BATCH_HEADER_SIZE> header{};
        std::copy_n(bytes.begin(), header.size(), header.begin());
        EXPECT_EQ(decode_batch_header(header), (BatchHeader{1, 1, 0, 0}));
        EXPECT_TRUE(std::all_of(bytes.begin() + 20, bytes.end(), [](char c) { return c == 0; }));
    }
    // Batch 12 lies beyond final_batch, so opening an index does not create it.
    EXPECT_FALSE(folder.read("BOOK12.IND").size());
    EXPECT_TRUE(screen_shows("Maximum entry length is 64 characters"));
    EXPECT_TRUE(screen_shows("Creating batch 11"));
}

TEST_F(BatchFileTest, HeadersAreFiveLittleEndianWords)
{
    // Four different bytes in the first word expose a wrong byte order, and -1 checks that
    // negative values survive.
    const BatchHeader header{0x01020304, 7, -1, 5};
    const auto bytes = encode_batch_header(header);
    // The length is given because the expected bytes contain NULs, at which a plain literal would
    // end.
    EXPECT_EQ(std::string(bytes.data(), 8), std::string("\x04\x03\x02\x01\x07\0\0\0", 8));
    EXPECT_EQ(std::string(bytes.data() + 8, 4), "\xff\xff\xff\xff");
    EXPECT_EQ(decode_batch_header(bytes), header);
}

// The fifth word is the version of the sort's order: sorted prefixes counted in another one (an
// earlier version wrote 0 there) are read as none, and the header says so.
TEST_F(BatchFileTest, SortedPrefixesOfAnotherOrderAreReadAsNone)
{
    // The flag expected last in each header is set just where a nonzero prefix was dropped, so the
    // row with version 0 and no prefixes expects false.
    const struct {
        std::int32_t version;
        std::int32_t word_by_word;
        std::int32_t letter_by_letter;
        BatchHeader read;
    } cases[] = {
        {SORT_ORDER_VERSION, 4, 2, {9, 6, 4, 2, false}},
        {0, 4, 0, {9, 6, 0, 0, true}},
        {0, 0, 3, {9, 6, 0, 0, true}},
        {0, 0, 0, {9, 6, 0, 0, false}},
        {SORT_ORDER_VERSION - 1, 4, 4, {9, 6, 0, 0, true}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.version);
        // The words are placed by hand at offsets 0 to 16, because encode_batch_header can write
        // no version but the current one.
        std::array<char, BATCH_HEADER_SIZE> bytes{};
        for (const auto& [at, word] : {std::pair{0, 9}, {4, 6}, {8, c.word_by_word},
                                      {12, c.letter_by_letter}, {16, c.version}})
            store_le(bytes.data() + at, word);
        const BatchHeader read = decode_batch_header(bytes);
        EXPECT_EQ(read, c.read);
        // Written again, the header carries this build's version.
        EXPECT_EQ(load_le<std::int32_t>(encode_batch_header(read).data() + 16), SORT_ORDER_VERSION);
    }
}

TEST_F(BatchFileTest, ExistingBatchesAreCountedAndReopenedWithTheirHeaders)
{
    open_with_entries({{"apple 1", "axe 2"}, {}, {"cat 3"}});
    // Empties the rows, so the counts below must come from the files.
    reset_batch_files();
    EXPECT_EQ(open_batches(index), 3);
    EXPECT_EQ(batch_table[1].header.record_count, 3);
    // Batch 2 has no entries but still carries the number for the whole index: 3 entries plus one.
    EXPECT_EQ(batch_table[2].header.next_entry_number, 4);
    EXPECT_TRUE(screen_shows("Opening batch 1, number of entries 2"));
    EXPECT_EQ(get_entry_text(3), "cat 3");
}

TEST_F(BatchFileTest, AShortOrDamagedHeaderEndsTheProgram)
{
    // With records of 32 bytes, files of 64, 65 and 95 bytes all hold 2 whole records, one fewer
    // than the 3 their headers count.
    RECSIZE = 32;
    // Builds a file from a header and zeros; the size is chosen independently of the count, so
    // that the two can disagree.
    const auto header_counting = [](std::int32_t records, std::size_t file_size) {
        auto bytes = encode_batch_header(BatchHeader{1, records, 0, 0});
        std::string file(bytes.begin(), bytes.end());
        file.resize(file_size, '\0');
        return file;
    };
    const std::pair<const char*, std::string> cases[] = {
        {"short", std::string(19, '\0')},
        {"no records, not even its own", header_counting(0, 32)},
        {"more records than the file", header_counting(3, 64)},
        {"a count that would overflow", header_counting(0x7fffffff, 32)},
        {"its last record cut inside its text", header_counting(3, 65)},
        {"its last record cut after its text", header_counting(3, 95)},
    };
    for (const auto& [what, bytes] : cases) {
        SCOPED_TRACE(what);
        // Releases the batch of the previous case, which open_batches would otherwise take as
        // already open instead of opening the new file.
        reset_batch_files();
        folder.write("BOOK1.IND", bytes);
        EXPECT_EQ(exit_code([&] { open_batches(index); }), 1);
        EXPECT_TRUE(screen_shows("Can't read file " + folder / "BOOK1.IND"));
    }
    // The header alone is all a batch without entries needs; what follows the records counted
    // (an append a kill cut short) is not read.
    for (const auto& [what, bytes, entries] :
         {std::tuple{"a header without its padding", header_counting(1, 20), 0},
          std::tuple{"a record cut short after those counted", header_counting(3, 100), 2}}) {
        SCOPED_TRACE(what);
        reset_batch_files();
        folder.write("BOOK1.IND", bytes);
        // 100 bytes hold 3 whole records and 4 bytes more. A count of 3 therefore fits, and
        // without the header record it gives 2 entries.
        EXPECT_EQ(open_batches(index), entries);
    }
}

TEST_F(BatchFileTest, ASecondOpenerIsRefusedAsAlreadyOpen)
{
    open_with_entries({});
    // Moving the file out empties the row but keeps the file open, so open_batches tries to open
    // it a second time in the same process and is refused.
    auto first = std::move(batch_table[1].file);
    // No key: the box stays open to be read.
    EXPECT_THROW(open_batches(index), plat::con::ScriptExhausted);
    EXPECT_TRUE(screen_shows("Permission denied - index already open?"));
    // With a key to answer the box, the call goes on to end the program.
    dev.key(plat::con::VK_ESCAPE);
    EXPECT_EQ(exit_code([&] { open_batches(index); }), 1);
}

TEST_F(BatchFileTest, ARecordOfExactlyTheRecordLengthReadsBackWhole)
{
    RECSIZE = 32;
    open_with_entries({});
    const std::string full(32, 'a');
    // The 8 characters past the record length must be cut, or they would run into record 2.
    ASSERT_EQ(write_batch_record(1, 1, full + "overflow"), 1);
    ASSERT_EQ(write_batch_record(1, 2, "b"), 1);
    EXPECT_EQ(read_batch_record(1, 1), full);
    EXPECT_EQ(read_batch_record(1, 2), "b");
    const std::string bytes = folder.read("BOOK1.IND");
    // The header record and two records of 32 bytes. The header count was not raised, as reading
    // and writing by place do not consult it.
    ASSERT_EQ(bytes.size(), 96u);
    EXPECT_EQ(bytes.substr(32, 32), full);  // no terminator of its own
    EXPECT_TRUE(index_modified);
}

TEST_F(BatchFileTest, ReadingPastTheFileEndsTheProgram)
{
    open_with_entries({});
    // Batch 2 holds its header record alone, so nothing can be read at record 5.
    EXPECT_EQ(exit_code([] { read_batch_record(2, 5); }), 1);
    EXPECT_TRUE(screen_shows("Can't read record 5, batch 2"));
}

TEST_F(BatchFileTest, EntriesAreNumberedAcrossBatches)
{
    // The empty batch 2 checks that numbering passes over a batch without entries: entries 1 to 3
    // lie in batch 1, and 4 to 8 in batch 3.
    open_with_entries({{"a1", "a2", "a3"}, {}, {"c1", "c2", "c3", "c4", "c5"}});
    struct Case {
        std::int32_t entry;
        int batch;
        std::int32_t record;
    };
    // Entry 9 is one past the last and comes out as record 1 of batch 11, which does not exist.
    // Numbers below 1 stay in batch 1 unchanged.
    const Case cases[] = {
        {1, 1, 1}, {3, 1, 3}, {4, 3, 1}, {8, 3, 5}, {9, 11, 1}, {0, 1, 0}, {-2, 1, -2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.entry);
        std::int32_t record = 0;
        EXPECT_EQ(entry_to_batch_record(c.entry, record), c.batch);
        EXPECT_EQ(record, c.record);
    }
    EXPECT_EQ(batch_first_entry(3), 4);
    // Batch 4 is empty, so its first entry is the number that would follow the last entry, 8.
    EXPECT_EQ(batch_first_entry(4), 9);
    EXPECT_EQ(get_entry_text(4), "c1");
    EXPECT_EQ(get_entry_text(9), "");  // past the last entry
    INSTASORT = 1;  // absent entries are absent in the pool too (none is allocated here)
    EXPECT_EQ(get_entry_text(0), "");
    EXPECT_EQ(get_entry_text(9), "");
    EXPECT_EQ(batch_table[5].header.next_entry_number, 9);
}

TEST_F(BatchFileTest, TheCacheHandsAnEntryOutTwiceThenReadsItAgain)
{
    open_with_entries({{"old text"}});
    // The record changes behind the cache's back.
    const auto change_record = [] {
        // Writes straight to the file, so cached_record is not reset as write_batch_record would
        // do. The 4 bytes include the NUL, which ends the text before what is left of the old one.
        plat::fs::File& file = batch_table[1].file;
        file.seek(RECSIZE, plat::fs::Origin::begin);
        file.write("new", 4);
    };
    EXPECT_EQ(get_entry_text(1), "old text");
    change_record();
    // The second request is answered from the cache and forgets the place, so the third goes to
    // the file and sees the change.
    EXPECT_EQ(get_entry_text(1), "old text");
    EXPECT_EQ(get_entry_text(1), "new");
}

TEST_F(BatchFileTest, AFailedReopenSaysWhyAndGivesMinusOne)
{
    // The folder does not exist, so the open fails whatever the batch number.
    EXPECT_THROW(open_batch_file(folder / "missing/BOOK", 3), plat::con::ScriptExhausted);
    EXPECT_TRUE(screen_shows("Can't open file \"" + folder / "missing/BOOK3.IND\""));
    EXPECT_TRUE(screen_shows("Error message = No such file or directory"));
    dev.type("x");
    EXPECT_EQ(open_batch_file(folder / "missing/BOOK", 3), -1);
}

TEST_F(BatchFileTest, KeywordRecordsOfTheFinalBatchJoinTheKeywordList)
{
    // Index 10 is batch 11, where keyword records are kept.
    std::vector<std::vector<std::string>> batches(final_batch);
    // The record after a '*' record is its partner whether or not it begins '#'.
    batches[10] = {"?query", "*ibid", "#ibidem", "*a", "*b", "#c", "*ibid", "#ibidem", "*op",
                   "#opus", "? later"};
    open_with_entries(batches);
    // Already in the list, so the op pair in the batch adds nothing. The second ibid pair repeats
    // the first, and *a is paired with *b, which leaves #c without a key. One new keyword remains,
    // making 2 in all.
    keyword_list_add(keyword_table, "op", "opus");
    // No key: the report stays on the screen to be read.
    EXPECT_THROW(scan_final_batch_keywords(1), plat::con::ScriptExhausted);
    EXPECT_TRUE(screen_shows("1 new keyword(s) scanned in from final batch"));
    EXPECT_TRUE(screen_shows("Total number of keywords is now 2"));
    ASSERT_EQ(keyword_list_count(keyword_table), 2);
    EXPECT_EQ(*keyword_list_key(keyword_table, 2), "ibid");
    EXPECT_EQ(*keyword_list_expansion(keyword_table, 2), "ibidem");
}

TEST_F(BatchFileTest, AKeywordRecordWithoutItsTextEndsTheScanSilently)
{
    std::vector<std::vector<std::string>> batches(final_batch);
    // The last record has no partner after it; the complete pair before it is still added.
    batches[10] = {"*ibid", "#ibidem", "*dangling"};
    open_with_entries(batches);
    EXPECT_EQ(scan_final_batch_keywords(1), 0);  // no report, so no key is waited for
    EXPECT_EQ(keyword_list_count(keyword_table), 1);
    EXPECT_FALSE(screen_shows("scanned in"));
}

TEST(EntryBatches, EntriesGoToTheBatchOfTheirFirstSortableLetter)
{
    reset_library_state();
    struct Case {
        const char* text;
        int batch;
    };
    // Braced text and leading signs are passed over, so the first case is judged by its A and goes
    // to batch 1. An unclosed brace, or a text with no letter to sort by, gives -1. The last
    // literal is split because b and e are hexadecimal digits and would otherwise be read as part
    // of the escape.
    const Case cases[] = {
        {"{The }`Apple 3", 1},  {"^~Zebra 4", 10}, {"? query", 11}, {"1984 4", -1},
        {"apple", 1},           {"delta", 4},      {"Quail", 8},    {"*keyword", 11},
        {"#replacement", 11},   {"@home", 1},      {"\"quoted", 8}, {"{open", -1},
        {"^\\~", -1},           {"", -1},          {"\x81" "ber", 10},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(entry_batch(c.text), c.batch);
    }
}

TEST(EntryBatches, ALoneQuestionMarkHasABatchOnlyInTheEditingProgram)
{
    reset_library_state();
    EXPECT_EQ(entry_batch("?"), -1);
    EXPECT_EQ(entry_batch("??"), 11);
    // The flag affects the lone question mark; two of them have a batch without it.
    lone_query_has_batch = true;
    EXPECT_EQ(entry_batch("?"), 11);
    // The flag is global and would carry over into later tests.
    reset_library_state();
}

TEST(EntryBatches, MarkersAreKnownInEveryBatch)
{
    for (std::string_view text : {DELETED_MARKER, MOVED_MARKER, QUERY_DELETED_MARKER,
                                  QUERY_MOVED_MARKER})
        EXPECT_TRUE(is_marker_record(text)) << text;
    // A text that merely resembles a marker must not be taken for one, or a real entry would be
    // treated as deleted or moved.
    EXPECT_FALSE(is_marker_record("zzzz !! nearly"));
    EXPECT_FALSE(is_marker_record("? Query about deletion"));
    // The sorting markers are a narrower set: a query's deletion marker is a marker record but not
    // a sorting marker.
    EXPECT_TRUE(is_sorting_marker(DELETED_MARKER));
    EXPECT_FALSE(is_sorting_marker(QUERY_DELETED_MARKER));
}

}  // namespace
}  // namespace veldor
