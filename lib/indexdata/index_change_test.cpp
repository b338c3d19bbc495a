/*
 * Drives a staged change of a small index through real files in a temporary folder and compares
 * the whole folder with what it should hold. The fixture writes the old texts before a test; a
 * test then either runs a change through stage, commit or abandon, or lays down by hand what a
 * killed program would have left and calls the recovery. Comparing complete maps of names and
 * contents shows a leftover journal or staged file as plainly as a wrong text. The journal's text
 * format is tested last, without a folder.
 */
#include "indexdata/index_change.h"

#include "indexdata/handover_file.h"
#include "indexdata/index_definition.h"
#include "temp_folder.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <filesystem>
#include <map>
#include <string>

namespace veldor {
namespace {

namespace fs = std::filesystem;

// An index of three files, old texts on disk and new texts to replace them.
class IndexChangeTest : public ::testing::Test {
protected:
    // The tests that loop over cases also call this themselves after emptying the folder, since
    // the framework runs it once per test and not once per case.
    void SetUp() override
    {
        for (const auto& [name, text] : old_files)
            folder.write(name, text);
    }

    std::string index() const { return folder / "book"; }

    std::map<std::string, std::string> files() const
    {
        std::map<std::string, std::string> found;
        for (const auto& entry : fs::directory_iterator(folder.path()))
            found[entry.path().filename().string()] = folder.read(entry.path().filename().string());
        return found;
    }

    // Stages the new texts in `change`.
    void stage_new(IndexChange& change)
    {
        // The map is walked in name order, so "book.vd9" is staged first, then "book1.IND" and
        // "book2.IND".
        for (const auto& [name, text] : new_files) {
            const std::optional<std::string> staged = change.stage(folder / name);
            // A fatal assertion returns from this helper alone; the calling test runs on, and its
            // own checks of the commit or the folder follow.
            ASSERT_TRUE(staged) << name;
            // The stream is a temporary: it is flushed and closed at the end of the statement, so
            // the staged file is complete before the commit.
            std::ofstream(*staged, std::ios::binary) << text;
        }
    }

    // What a change of the three files leaves on disk when it is stopped at `step`: the staged
    // files written, the journal being written, the journal in place, and `renamed` of the
    // renames done.
    enum class Step { staged, journal_cut_short, journal_whole };
    // Slots follow the map's name order, so slot 1 is "book.vd9"; with `renamed` 1 the definition
    // is already new while both batches are still old.
    void leave_change(Step step, int renamed)
    {
        std::vector<IndexChangeEntry> entries;
        int slot = 0;
        for (const auto& [name, text] : new_files) {
            ++slot;
            entries.push_back({slot, name});
            folder.write(fs::path(index_change_staged_name(index(), slot)).filename().string(),
                         text);
        }
        const std::string journal = index_change_journal_text(entries);
        // The text ends in "end" and a line end, four characters; cutting three leaves a last line
        // of "e". It stays under the slot 0 name, as the rename into place was not reached.
        if (step == Step::journal_cut_short)
            folder.write("book.chg0", journal.substr(0, journal.size() - 3));
        if (step != Step::journal_whole)
            return;
        folder.write("book.chg", journal);
        // Renames run in the journal's order, so a value of 3 leaves the journal alone beside a
        // finished index.
        for (int i = 0; i < renamed; ++i)
            fs::rename(index_change_staged_name(index(), entries[i].slot),
                       folder / entries[i].target);
    }

    const std::map<std::string, std::string> old_files = {
        {"book1.IND", "old batch 1"}, {"book2.IND", "old batch 2"}, {"book.vd9", "old defs"}};
    const std::map<std::string, std::string> new_files = {
        {"book1.IND", "new batch 1"}, {"book2.IND", "new batch two"}, {"book.vd9", "new defs"}};
    testing::TempFolder folder;
};

TEST_F(IndexChangeTest, ACommitReplacesEveryStagedFileAndLeavesNothingElse)
{
    {
        // The inner block ends the change before the folder is compared, so its destructor is
        // covered by the check too.
        IndexChange change(index());
        stage_new(change);
        ASSERT_TRUE(change.commit());
    }
    EXPECT_EQ(files(), new_files);
}

TEST_F(IndexChangeTest, AnAbandonedChangeLeavesTheIndexAsItWas)
{
    {
        IndexChange change(index());
        stage_new(change);
        change.abandon();
    }
    EXPECT_EQ(files(), old_files);
    {
        // No call to abandon here: the destructor has to remove the staged files.
        IndexChange dropped(index());
        stage_new(dropped);
    }
    EXPECT_EQ(files(), old_files);
}

TEST_F(IndexChangeTest, AStagedFileTakesItsTargetsPermissions)
{
    // 0640 adds group read to owner read and write, so a staged file made for its owner alone
    // would fail the comparison.
    fs::permissions(folder / "book1.IND", fs::perms(0640));
    IndexChange change(index());
    const std::optional<std::string> staged = change.stage(folder / "book1.IND");
    ASSERT_TRUE(staged);
    EXPECT_EQ(fs::status(*staged).permissions() & fs::perms::all, fs::perms(0640));
}

TEST_F(IndexChangeTest, OnlyFilesOfTheIndexBesideItAreStaged)
{
    IndexChange change(index());
    // In turn: another folder, a name of another index, the index's bare name with nothing after
    // it, and a subfolder.
    for (const std::string& target :
         {std::string("/tmp/book1.IND"), folder / "other.vd9", folder / "book",
          folder / "sub/book1.IND"})
        EXPECT_FALSE(change.stage(target)) << target;
    // This target does not exist on disk, so a change may bring a new file into the index; staging
    // the same target a second time is refused.
    EXPECT_TRUE(change.stage(folder / "book!!.VBK"));
    EXPECT_FALSE(change.stage(folder / "book!!.VBK"));
}

// Recovery of a change stopped at each step: before the journal is whole the old index stays;
// once it is, the new one is made whole.
TEST_F(IndexChangeTest, RecoveryGivesTheOldIndexBeforeTheJournalAndTheNewOneAfter)
{
    struct Case {
        const char* name;
        Step step;
        int renamed;
        bool becomes_new;
    };
    // The journal in place is the turning point: cases without it expect the old files, cases with
    // it the new ones, however many renames were done.
    const Case cases[] = {
        {"staged", Step::staged, 0, false},
        {"journal cut short", Step::journal_cut_short, 0, false},
        {"journal whole", Step::journal_whole, 0, true},
        {"one renamed", Step::journal_whole, 1, true},
        {"all renamed, journal left", Step::journal_whole, 3, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        for (const auto& entry : fs::directory_iterator(folder.path()))
            fs::remove(entry.path());
        SetUp();
        leave_change(c.step, c.renamed);
        recover_index_change(index());
        EXPECT_EQ(files(), c.becomes_new ? new_files : old_files);
    }
}

// Each of the library's first touches of an index recovers it before reading it.
TEST_F(IndexChangeTest, ReadingTheHandoverFileOrTheDefinitionFinishesALeftChange)
{
    using Touch = void (*)(const std::string&);
    // What the calls return is not looked at; the test is about the state of the folder after
    // them.
    const std::pair<const char*, Touch> touches[] = {
        {"definition", [](const std::string& index) { load_index_definition(index + ".vd9"); }},
        {"resumed hand-over file",
         [](const std::string& index) { resume_from_handover_file(index); }},
    };
    for (const auto& [name, touch] : touches) {
        SCOPED_TRACE(name);
        for (const auto& entry : fs::directory_iterator(folder.path()))
            fs::remove(entry.path());
        SetUp();
        // One rename is done and two are left, so the folder matches only if the touch finished
        // the journal.
        leave_change(Step::journal_whole, 1);
        touch(index());
        EXPECT_EQ(files(), new_files);
    }
}

TEST_F(IndexChangeTest, AJournalNamingFilesOfAnotherIndexIsDroppedAndNothingIsRenamed)
{
    folder.write("other.vd9", "other's");
    folder.write("book.chg1", "new");
    // The journal is well formed, but its target does not begin with "book". It counts as no
    // journal, so the staged file goes and "other.vd9" keeps its text.
    folder.write("book.chg", index_change_journal_text({{1, "other.vd9"}}));
    recover_index_change(index());
    std::map<std::string, std::string> expected = old_files;
    expected["other.vd9"] = "other's";
    EXPECT_EQ(files(), expected);
}

TEST_F(IndexChangeTest, RecoveryLeavesAChangeThisProcessHasUnderWayAlone)
{
    IndexChange change(index());
    stage_new(change);
    // Were the staged files taken for a killed program's leftovers here, the commit below would
    // have nothing to rename.
    recover_index_change(index());
    ASSERT_TRUE(change.commit());
    EXPECT_EQ(files(), new_files);
}

TEST(IndexChangeJournal, TheTextWrittenReadsBackAndDamagedOnesAreRefused)
{
    const std::vector<IndexChangeEntry> entries = {{1, "book1.IND"}, {2, "book.vd9"}};
    const std::string text = index_change_journal_text(entries);
    // The exact text is pinned because a journal may be read by a later run of the program.
    EXPECT_EQ(text, "VELDOR index change\n1 book1.IND\n2 book.vd9\nend\n");
    EXPECT_EQ(parse_index_change_journal(text, "book"), entries);
    // Besides the slot rules (17 is one above the limit of 16), these cover a missing last line
    // end, no entries, a target named twice, a leading zero, a path in place of a name, a missing
    // space and a wrong first line.
    const std::string refused[] = {
        text.substr(0, text.size() - 1),
        "VELDOR index change\nend\n",
        "VELDOR index change\n1 book1.IND\n1 book2.IND\nend\n",
        "VELDOR index change\n1 book1.IND\n2 book1.IND\nend\n",
        "VELDOR index change\n0 book1.IND\nend\n",
        "VELDOR index change\n17 book1.IND\nend\n",
        "VELDOR index change\n01 book1.IND\nend\n",
        "VELDOR index change\n1 ../book1.IND\nend\n",
        "VELDOR index change\n1 book/../x\nend\n",
        "VELDOR index change\n1 book\nend\n",
        "VELDOR index change\n1book1.IND\nend\n",
        "index change\n1 book1.IND\nend\n",
    };
    for (const std::string& damaged : refused)
        EXPECT_FALSE(parse_index_change_journal(damaged, "book")) << damaged;
}

}  // namespace
}  // namespace veldor
