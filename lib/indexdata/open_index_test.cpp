/*
 * Opens indexes in temporary folders and looks at the screen, the files and the global settings
 * that result. The open index lives in globals, so a test that opens twice in one process calls
 * close_index in between; without it the earlier session's handles and settings would carry over.
 * Keys are scripted: a message box waiting with none left throws ScriptExhausted, which the tests
 * use to stop at a box and read it. The refusal of a second opener is tried in forked children.
 */
#include "indexdata/open_index.h"

#include "console/program_exit.h"
#include "console_fixture.h"
#include "indexdata/batch_file.h"
#include "indexdata/entry_store.h"
#include "indexdata/index_definition.h"
#include "indexdata/list_file.h"
#include "indexdata/memory_pool.h"
#include "indexdata/session.h"
#include "indexdata/word_lists.h"
#include "kill_at_random.h"
#include "temp_folder.h"

#include <filesystem>

namespace veldor {
namespace {

class OpenIndexTest : public testing::ConsoleTest {
protected:
    OpenIndexTest() : ConsoleTest({80, 40}) {}

    // Closes the index as leaving it would, so that it can be opened again.
    void close_index()
    {
        // INSTASORT is set back by hand besides the resets, so a later opening cannot pass on the
        // setting the last one left.
        close_list_file();
        reset_batch_files();
        reset_index_definition();
        reset_word_lists();
        INSTASORT = 0;
    }

    testing::TempFolder folder;
    std::string index = folder / "BOOK";
};

TEST_F(OpenIndexTest, ANewIndexIsCreatedAndOpensAgain)
{
    EXPECT_EQ(open_index(index), 0);
    EXPECT_TRUE(screen_shows("Creating index"));
    EXPECT_TRUE(std::filesystem::exists(index + ".vd9"));
    // A batch without entries is one record long; the first entry is later read back as record 1
    // behind it.
    for (int batch = 1; batch <= final_batch; ++batch)
        EXPECT_EQ(std::filesystem::file_size(batch_file_name(index, batch)), RECSIZE) << batch;
    EXPECT_FALSE(std::filesystem::exists(batch_file_name(index, cross_reference_batch)));
    EXPECT_EQ(LIST_NAME, index + ".LST");
    EXPECT_TRUE(list_file.is_open());
    EXPECT_EQ(INSTASORT, 1);  // an alphabetical index opened afresh

    entry_count = 1;
    INSTASORT = 0;
    append_batch_record(2, "banana 3", entry_count);
    append_batch_record(final_batch, "? a query", entry_count);
    RECSIZE = 300;
    close_index();
    RECSIZE = 77;  // the definition brings the index's own record length back

    clear_screen();
    EXPECT_EQ(open_index(index), 2);
    EXPECT_TRUE(screen_shows("Opening index " + index));
    EXPECT_EQ(RECSIZE, 300);
    EXPECT_EQ(read_batch_record(2, 1), "banana 3");
}

TEST_F(OpenIndexTest, AutomaticSortFollowsTheStartAndTheSortState)
{
    struct Case {
        bool off;                 // -A
        std::int32_t start;       // start_mode
        std::int16_t sort_state;  // ALLOW_SORT of the definition
        std::int16_t carried;     // INSTASORT before the opening
        std::int16_t expected;
    };
    // The third row resumes a session with 0 carried and keeps it though the index is
    // alphabetical; the fourth keeps a carried 1; in the last, -A overrides it.
    const Case cases[] = {
        {false, 1, 1, 0, 1}, {true, 1, 1, 0, 0}, {false, START_FROM_HANDOVER, 1, 0, 0},
        {false, START_FROM_HANDOVER, 1, 1, 1}, {false, 1, 0, 0, 0}, {true, START_FROM_HANDOVER, 1, 1, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(&c - cases);
        testing::TempFolder own;
        ALLOW_SORT = c.sort_state;
        LIST_NAME = own / "BOOK.LST";
        // Leaving the index saved the definition with the setting it carried on.
        INSTASORT = c.carried;
        write_index_definition(own / "BOOK.vd9");
        reset_index_definition();
        automatic_sort_off = c.off;
        start_mode = c.start;
        INSTASORT = c.carried;
        open_index(own / "BOOK");
        EXPECT_EQ(INSTASORT, c.expected);
        // instasort_at_layout is taken before the setting is settled, so it shows the carried
        // value even where INSTASORT changes, 0 against 1 in the first row.
        EXPECT_EQ(instasort_at_layout, c.carried);
        close_index();
    }
}

TEST_F(OpenIndexTest, ANewIndexsFirstDefinitionCarriesTheAutomaticSortItOpensWith)
{
    for (const bool off : {false, true}) {
        SCOPED_TRACE(off ? "-A" : "plain start");
        testing::TempFolder own;
        automatic_sort_off = off;
        open_index(own / "BOOK");
        const std::int16_t opened_with = INSTASORT;
        EXPECT_EQ(opened_with, off ? 0 : 1);
        close_index();
        // The opposite value is planted first, 0 for 1 and 1 for 0, so a load that leaves
        // INSTASORT alone is caught.
        INSTASORT = static_cast<std::int16_t>(1 - opened_with);
        ASSERT_EQ(load_index_definition(own / "BOOK.vd9"), 0);
        EXPECT_EQ(INSTASORT, opened_with);
        close_index();
    }
}

TEST_F(OpenIndexTest, ListsThatCannotBeLoadedAreReportedAndTheIndexOpens)
{
    struct Case {
        std::string file;
        std::string bytes;
        std::string message;
    };
    // The keyword file has words where its count belongs; the pair file counts 1 pair but its line
    // has no tab to split it.
    const Case cases[] = {{"BOOK.kwd", "; keywords\r\nnot a count\r\n", "Can't load keywords"},
                          {"BOOK.pairs", "; pairs\r\n1\r\nno tab here\r\n",
                           "Can't load pair list"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        folder.write(c.file, c.bytes);
        // No key: the box stays open to be read.
        EXPECT_THROW(open_index(index), plat::con::ScriptExhausted);
        EXPECT_TRUE(screen_shows(c.message));
        // The exception broke the opening off with the batches already held, so they are released
        // before the same index is opened again.
        close_index();
        dev.key(plat::con::VK_ESCAPE);
        EXPECT_EQ(open_index(index), 0);
        EXPECT_EQ(keyword_list_count(keyword_table), 0);
        close_index();
        // Otherwise the keyword box would come up again in the pair case, ahead of the one
        // expected.
        std::filesystem::remove(folder / c.file);
    }
}

TEST_F(OpenIndexTest, ThePromptHistoriesComeFromTheStringsFile)
{
    // Two lists: the first with 0 strings, the second with 1. Lists and strings count from 1, so
    // the text is string 1 of list 2.
    folder.write("BOOK.strings", "2\r\n0\r\n1\r\nfind me\r\n");
    EXPECT_EQ(open_index(index), 0);
    ASSERT_EQ(string_list_set_count(index_histories), 2);
    EXPECT_EQ(*string_list_get(*string_list_set_get(index_histories, 2), 1), "find me");
}

TEST_F(OpenIndexTest, CopiesAKilledSaveLeftUnfinishedGoWhenTheIndexOpens)
{
    open_index(index);
    close_index();
    // Copies end in .veldor-part- and six letters or digits; the BOOKPGNO files of the page sort
    // carry no such ending and go by their own names.
    const char* unfinished[] = {
        "BOOK1.IND.veldor-part-a1B2c3",   "BOOK11.IND.veldor-part-zzzzzz",
        "BOOK.vd9.veldor-part-Q0w9E8",    "BOOK.kwd.veldor-part-abcdef",
        "BOOK.SBF.veldor-part-RT0N9f",    "BOOK.001.vbk.veldor-part-x1Y2z3",
        "BOOK.0zz.pno.veldor-part-x1Y2z3", "BOOK.HED.veldor-part-x1Y2z3",
        "BOOK.tmp.veldor-part-x1Y2z3",    "BOOK.XRF.veldor-part-x1Y2z3",
        "BOOK.XRC.veldor-part-x1Y2z3",    "BOOKPGNO1.$$$",
        "BOOKPGNO11.$$$",                 "paginate.dat.veldor-part-x1Y2z3"};
    // Not what a replacement of this index's files leaves: the user's own files and other
    // indexes' stay.
    const char* others[] = {"BOOK1.IND.bak",
                            "BOOK1.IND.backup",
                            "BOOK.vd9.before",
                            "BOOK12.IND.veldor-part-a1B2c3",
                            "BOOK.vd9.veldor-part-a1B2c",
                            "BOOK.001.vbk",
                            "BOOK.001.vbk.a1B2c3",
                            "BOOK.001.VBK.veldor-part-x1Y2z3",
                            "OTHER.001.vbk.veldor-part-x1Y2z3",
                            "BOOKPGNO12.$$$",
                            "OTHERPGNO1.$$$",
                            "paginate.dat"};
    for (const char* name : unfinished)
        folder.write(name, "half written");
    // Near misses, among them: batch 12 is past final_batch, a1B2c is one character short, VBK is
    // in the wrong case, and OTHER is another index.
    for (const char* name : others)
        folder.write(name, "half written");
    EXPECT_EQ(open_index(index), 0);
    for (const char* name : unfinished)
        EXPECT_FALSE(std::filesystem::exists(folder / name)) << name;
    for (const char* name : others)
        EXPECT_TRUE(std::filesystem::exists(folder / name)) << name;
}

TEST_F(OpenIndexTest, ASecondOpenerIsRefusedWhileTheFirstHoldsTheIndex)
{
    open_index(index);
    close_list_file();
    // The second program: its own handles, the first one's still open here.
    const auto second_opener = [&](bool key) {
        return testing::fork_child([&, key] {
            // Closing the child's copies of the handles leaves the first program's open.
            reset_batch_files();
            // Escape answers the box, and the program then ends with code 1; without a key the
            // script runs out while the box still shows its text.
            if (key)
                dev.key(plat::con::VK_ESCAPE);
            try {
                open_index(index);
            } catch (const plat::con::ScriptExhausted&) {
                // No key: the box stays open to be read.
                return !key && screen_shows("Permission denied - index already open?");
            } catch (const ProgramExit& e) {
                return key && e.code == 1;
            }
            // Reached when the second opening succeeded, which fails the test.
            return false;
        });
    };
    EXPECT_TRUE(testing::child_succeeded(second_opener(false)));
    EXPECT_TRUE(testing::child_succeeded(second_opener(true)));
    // Once the first has closed it, the index opens.
    close_index();
    EXPECT_EQ(open_index(index), 0);
}

}  // namespace
}  // namespace veldor
