// What vd9main does and tells the user as it opens an index whose entries are filed otherwise
// than when they were stored: the entries the code page in force files under no letter, named
// once per opening; the entries an earlier version filed with the queries for the character's
// code they begin with, moved to their letters' batches.

#include "edit_program_fixture.h"
#include "file_size_limit.h"
#include "text_contains.h"

#include "indexdata/handover_file.h"
#include "indexdata/launcher_codes.h"
#include "indexdata/library_state.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

namespace veldor {
namespace {

using testing::contains;

class EditOpeningTest : public testing::EditProgramTest {
protected:
    // The quick text file vd9print makes of the index as vd9main left it for one, with the
    // prepared files of the program folder.
    std::string quick_text_file()
    {
        for (const char* name : {"TXTDEFAULT.VWP", "TXTDEFAULT.QSU", "rtfv9init.txt"})
            std::filesystem::copy_file(std::filesystem::path(VELDOR_BIN_DIR) / name,
                                       folder.path() / name,
                                       std::filesystem::copy_options::overwrite_existing);
        EXPECT_EQ(run_in_folder(std::string(VELDOR_BIN_DIR) + "/vd9print.vdc",
                                "wait 100\nsnapshot made\nEnter\n", {"-N" + index(), "-T"}),
                  0);
        EXPECT_TRUE(contains(screen("made"), "File created")) << screen("made");
        return folder.read("book.000.TXT");
    }

    // A new index whose batches then hold `batches`, opened under code page 437.
    void make_index_holding(const std::map<int, std::vector<std::string>>& batches)
    {
        make_index();
        write_batches(batches);
        folder.write("veldor.ini", "   80\t; console screen width\r\n"
                                   "   25\t; console screen height\r\n"
                                   "  437\t; active code page\r\n"
                                   "    0\t; font size\r\n");
    }
};

// Entries typed under code page 850 with a letter 437 lacks (O with a stroke, kept as 0x9D) have
// no first letter once 437 is in force. The opening names them in one box, as many as the
// screen lists and a count of the rest, once: not again when an entry stored regenerates the
// table of authorities, nor when the session resumes after another program, but at the next
// opening. It used to show a bare "First letter not recognized" for each, at every start.
TEST_F(EditOpeningTest, EntriesWithoutAFirstLetterAreNamedOncePerOpening)
{
    std::vector<std::string> stroked = {"\x9Drsted, 140", "\x9Dstergaard, 57"};
    for (int i = 1; i <= 18; ++i)
        stroked.push_back("\x9Dland " + std::to_string(100 + i) + ", " + std::to_string(i));
    make_index_holding({{1, {"apples, 1"}}, {7, stroked}, {11, {"? query"}}});
    const std::string opened_and_stored = "wait 100\nsnapshot opened\nEnter\nwait 100\n"
                                          "snapshot menu\nEsc\nA\ntype berries, 2\nEnter\n"
                                          "wait 100\nsnapshot stored\nF1\nQ\nEnter\n";
    for (int opening = 1; opening <= 2; ++opening) {
        SCOPED_TRACE(opening);
        ASSERT_EQ(run(opened_and_stored, {"-N" + index()}), 1) << folder.read("dump.txt");
        const std::string opened = screen("opened");
        for (const char* named :
             {"First letter not recognized in 20 entries: code page 437 files them",
              "under no letter, and the table of authorities leaves them out",
              "\u00A5rsted, 140", "\u00A5stergaard, 57", "\u00A5land 113, 13", "and 5 more"})
            EXPECT_TRUE(contains(opened, named)) << named << "\n" << opened;
        EXPECT_FALSE(contains(opened, "\u00A5land 114")) << opened;
        for (const char* label : {"menu", "stored"})
            EXPECT_FALSE(contains(screen(label), "First letter")) << screen(label);
        EXPECT_TRUE(contains(screen("stored"), "berries, 2")) << screen("stored");
    }

    reset_library_state();
    ASSERT_EQ(write_handover_file(index(), 7), 0);
    ASSERT_EQ(run("wait 100\nsnapshot resumed\nQ\nEnter\n", {"-N" + index()}), 1);
    const std::string resumed = screen("resumed");
    EXPECT_TRUE(contains(resumed, "Printing completed")) << resumed;
    EXPECT_FALSE(contains(resumed, "First letter")) << resumed;
}

// An entry that begins with a character's named code was filed with the queries by earlier
// versions, where the output's letters never look: it was left out of the A to Z output with
// no word. The opening files it under its character's letter (alpha under A, omega under O),
// says so naming it, and the output has it. Queries, keyword records and bracketed text that is
// no code stay; the next opening has nothing to move.
TEST_F(EditOpeningTest, EntriesBeginningWithACodeAreMovedFromTheQueriesToTheirLetters)
{
    const std::vector<std::string> staying = {"? to check", "*kw", "#keyword text",
                                              "[sic] notes, 4", "? Query relocated"};
    make_index_holding({{1, {"apples, 1"}},
                        {7, {"owls, 7"}},
                        {11, {"? to check", "[alpha]-amylase, 59", "*kw", "#keyword text",
                              "[sic] notes, 4", "[omega]-3 acids, 8", "? Query relocated"}}});
    ASSERT_EQ(run("wait 100\nsnapshot opened\nEsc\nwait 100\nEsc\nT\n", {"-N" + index()}),
              EXIT_QUICK_TEXT)
        << folder.read("dump.txt");
    const std::string opened = screen("opened");
    for (const char* said :
         {"2 entries an earlier version filed with the queries, as they begin",
          "with a character's code, are now filed under their letters:", "[alpha]-amylase, 59",
          "[omega]-3 acids, 8"})
        EXPECT_TRUE(contains(opened, said)) << said << "\n" << opened;
    const auto has = [](const std::vector<std::string>& entries, const std::string& entry) {
        return std::find(entries.begin(), entries.end(), entry) != entries.end();
    };
    EXPECT_TRUE(has(batch_entries(1), "[alpha]-amylase, 59"));
    EXPECT_TRUE(has(batch_entries(1), "apples, 1"));
    EXPECT_TRUE(has(batch_entries(7), "[omega]-3 acids, 8"));
    EXPECT_TRUE(batch_entries(11) == staying);

    const std::string text = quick_text_file();
    for (const char* entry : {"amylase", "-3 acids", "apples", "owls"})
        EXPECT_TRUE(contains(text, entry)) << entry << "\n" << text;

    ASSERT_EQ(run("wait 100\nsnapshot again\nQ\nEnter\n", {"-N" + index()}), 1);
    EXPECT_FALSE(contains(screen("again"), "earlier version")) << screen("again");
    EXPECT_TRUE(batch_entries(11) == staying);
}

// A move that cannot be made (the disk full as the letter's batch is staged) leaves every batch
// as it was and no staged file behind, and says why, naming the entry that stays.
TEST_F(EditOpeningTest, AnEntryThatCannotBeMovedStaysWithTheQueriesAndIsNamed)
{
    std::vector<std::string> apples;
    for (int i = 0; i < 1000; ++i)
        apples.push_back("apple " + std::to_string(i) + ", 1");
    make_index_holding({{1, apples}, {11, {"? to check", "[alpha]-amylase, 59"}}});
    const std::map<std::string, std::string> before = folder_files();
    {
        // Batch 1 holds 300,300 bytes: its staged copy cannot.
        const testing::FileSizeLimit full(200'000);
        run("wait 100\nsnapshot kept\nEsc\nwait 100\nEsc\nQ\nEnter\n", {"-N" + index(), "-A"});
    }
    const std::string kept = screen("kept");
    for (const char* said :
         {"The 1 entry that begins with a character's code can't be filed",
          "under its letter: File too large",
          "It stays with the queries, left out of the output, until the",
          "index is next opened:", "[alpha]-amylase, 59"})
        EXPECT_TRUE(contains(kept, said)) << said << "\n" << kept;
    const std::map<std::string, std::string> after = folder_files();
    for (int batch = 1; batch <= final_batch; ++batch) {
        const std::string name = "book" + std::to_string(batch) + ".IND";
        EXPECT_TRUE(after.at(name) == before.at(name)) << name;
    }
    for (const auto& [name, bytes] : after)
        EXPECT_EQ(name.find(".chg"), std::string::npos) << name;
}

}  // namespace
}  // namespace veldor
