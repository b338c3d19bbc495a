/*
 * Runs index renames on a small four-file index in a temporary folder and compares the folder's
 * full contents, names and bytes, with what is expected, so a leftover journal fails a test as
 * surely as a lost file. Two tests call the rename directly; the others lay out by hand what a
 * killed program or a stray file leaves, then load the definition, which is expected to run the
 * recovery.
 */
#include "indexdata/index_rename.h"

#include "indexdata/index_definition.h"
#include "temp_folder.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <string>
#include <vector>

namespace veldor {
namespace {

namespace fs = std::filesystem;

using Listing = std::map<std::string, std::string>;

class IndexRenameTest : public ::testing::Test {
protected:
    IndexRenameTest() { write_old(); }

    // Ends in a slash because the rename code joins folder and file name with nothing between
    // them.
    std::string folder_path() const { return folder.path().string() + "/"; }
    // The list name carries the full folder path: the rename rewrites it only when it equals
    // folder, old name and a four-character .LST ending.
    std::string definition_of(const std::string& name) const
    {
        // The key padded to its column, as the programs write it.
        return "INF_DEF9 \"9.10R046 VELDOR Index definition file\"\r\nLIST_NAME         \"" +
               folder_path() + name + ".LST\" 0 0 ;Name of list file\r\n";
    }
    // The index smith: two batches, its definition naming its own list file, and the list.
    Listing old_index() const
    {
        return {{"smith1.IND", "one"},
                {"smith2.IND", "two"},
                {"smith.LST", "list"},
                {"smith.vd9", definition_of("smith")}};
    }
    Listing new_index() const
    {
        return {{"jones1.IND", "one"},
                {"jones2.IND", "two"},
                {"jones.LST", "list"},
                {"jones.vd9", definition_of("jones")}};
    }
    void write_old() const
    {
        for (const auto& [name, bytes] : old_index())
            folder.write(name, bytes);
    }
    Listing listing() const
    {
        Listing found;
        for (const auto& entry : fs::directory_iterator(folder.path()))
            found[entry.path().filename().string()] =
                folder.read(entry.path().filename().string());
        return found;
    }

    // The order of the tails matters: files are renamed in it, so a failure at ".LST" comes with
    // two renames already made.
    const IndexRenamePlan plan{"smith", "jones", {"1.IND", "2.IND", ".LST", ".vd9"}};
    testing::TempFolder folder;
};

TEST_F(IndexRenameTest, TheFilesTakeTheNewNameAndTheListFileGoesWithThem)
{
    EXPECT_TRUE(rename_index_files(folder_path(), plan).renamed);
    EXPECT_EQ(listing(), new_index());
}

// A file that cannot take its new name: what was renamed before it is undone.
TEST_F(IndexRenameTest, AFailedRenameIsUndone)
{
    // The test relies on a rename refusing to replace an existing file. "1.IND" and "2.IND" have
    // moved by then and are moved back, last first.
    folder.write("jones.LST", "another list");
    const IndexRenameResult result = rename_index_files(folder_path(), plan);
    EXPECT_FALSE(result.renamed);
    EXPECT_TRUE(result.undone);
    EXPECT_EQ(result.failed_from, folder / "smith.LST");
    Listing expected = old_index();
    expected["jones.LST"] = "another list";
    EXPECT_EQ(listing(), expected);
}

// A rename killed part way is finished at the library's first touch of either name.
TEST_F(IndexRenameTest, AKilledRenameIsFinishedUnderEitherName)
{
    // A count of 3 leaves only ".vd9" under the old name, so the jones.vd9 being loaded does not
    // exist until the recovery moves it. With 4 nothing is left to rename, yet the definition
    // still names smith.LST and must be rewritten.
    const struct {
        const char* what;
        bool new_journal;  // the second journal was written too
        int renamed;       // of the plan's files
        const char* touched;
    } cases[] = {
        {"killed after the first journal", false, 0, "smith"},
        {"killed among the renames", true, 2, "smith"},
        {"killed among the renames, the new name opened", true, 3, "jones"},
        {"killed before the journals went", true, 4, "jones"},
    };
    const std::string text = index_rename_journal_text(plan);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        for (const auto& [name, bytes] : listing())
            fs::remove(folder / name);
        write_old();
        folder.write("smith.ren", text);
        if (c.new_journal)
            folder.write("jones.ren", text);
        for (int i = 0; i < c.renamed; ++i) {
            const std::string& tail = plan.tails[static_cast<std::size_t>(i)];
            fs::rename(folder / ("smith" + tail), folder / ("jones" + tail));
        }
        load_index_definition(folder / (std::string(c.touched) + ".vd9"));
        EXPECT_EQ(listing(), new_index());
    }
}

// A file named like a journal that is not one names nothing to rename.
TEST_F(IndexRenameTest, OnlyAWholeJournalIsFollowed)
{
    const std::string text = index_rename_journal_text(plan);
    // In turn: a wrong heading, a journal without its "end" line, a tail with a slash, equal
    // names, and a well-formed journal that is refused only because neither of its names is smith.
    const std::vector<std::string> not_journals = {
        "my notes\n",
        text.substr(0, text.size() - 4),
        "VELDOR index rename\nsmith\njones\n../x\nend\n",
        "VELDOR index rename\nsmith\nsmith\n.vd9\nend\n",
        "VELDOR index rename\nbrown\njones\n.vd9\nend\n",
    };
    for (const std::string& not_a_journal : not_journals) {
        folder.write("smith.ren", not_a_journal);
        load_index_definition(folder / "smith.vd9");
        Listing expected = old_index();
        // The refused file must also stay, bytes unchanged.
        expected["smith.ren"] = not_a_journal;
        EXPECT_EQ(listing(), expected) << not_a_journal;
    }
    EXPECT_EQ(parse_index_rename_journal(text), plan);
}

}  // namespace
}  // namespace veldor
