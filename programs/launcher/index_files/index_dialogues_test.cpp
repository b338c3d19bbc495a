#include "index_files/recycle_index.h"
#include "index_files/rename_index.h"

#include "console/program_hooks.h"
#include "indexdata/definition_open_state.h"
#include "indexdata/folders.h"
#include "file_size_limit.h"
#include "keys_fixture.h"
#include "platform/key_layout.h"
#include "scoped_environment.h"
#include "screen_while_waiting.h"
#include "temp_folder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace veldor {
namespace {

namespace fs = std::filesystem;
using plat::con::VK_DOWN;
using plat::con::VK_ESCAPE;
using plat::con::VK_RETURN;

// The 20-byte header of a batch holding three entries (the next entry number is 4).
const std::string BATCH_HEADER("\x04\0\0\0\x03\0\0\0\0\0\0\0\0\0\0\0\0\0\0\0", 20);

class IndexDialoguesTest : public testing::KeysTest {
protected:
    IndexDialoguesTest()
    {
        default_dir = folder.path().string();
        index_definition_text_reader = read_definition_open_state;
    }

    // The index "name": batches 1 to `batches` and its definition with `marker`.
    void make_index(const std::string& name, int batches, const std::string& marker = "CLOSED: ")
    {
        for (int batch = 1; batch <= batches; ++batch)
            folder.write(name + std::to_string(batch) + ".IND", BATCH_HEADER);
        folder.write(name + ".vd9", "; My book\r\nINF_DEF9 \"9.10R046 VELDOR Index definition "
                                    "file\"\r\nCURRENTLY_OPEN_STRING \"" +
                                        marker + "\"\r\n");
    }
    void files(const std::vector<std::string>& names)
    {
        for (const std::string& name : names)
            folder.write(name, name);
    }
    // The files of the folder, or of the trash, in name order.
    std::vector<std::string> listing(const std::string& where = "") const
    {
        std::vector<std::string> names;
        for (const auto& entry : fs::directory_iterator(folder.path() / where))
            if (entry.is_regular_file())
                names.push_back(entry.path().filename().string());
        std::sort(names.begin(), names.end());
        return names;
    }
    std::vector<std::string> trashed() const
    {
        return fs::exists(folder.path() / "share/Trash/files") ? listing("share/Trash/files")
                                                               : std::vector<std::string>{};
    }
    // The row of the screen that holds `text`, or -1.
    int row_of(const std::string& text) const
    {
        const std::vector<std::string> rows = dev.text();
        for (std::size_t row = 0; row < rows.size(); ++row)
            if (rows[row].find(text) != std::string::npos)
                return static_cast<int>(row);
        return -1;
    }
    // Chooses the index in the selector.
    void choose(const std::string& name) { dev.type(name).key(VK_RETURN); }
    std::string path(const std::string& name) const { return folder / name; }

    testing::TempFolder folder;
    testing::ScopedEnvironment data_home{"XDG_DATA_HOME", folder / "share"};
};

// Batches 1 to 10 only, three numbered RTF files of which all but the most recent go, no text
// files (not asked about), a companion answered Yes and one answered No.
TEST_F(IndexDialoguesTest, RecyclingSendsTheIndexGroupByGroup)
{
    make_index("smith", 10);
    files({"smith.000.rtf", "smith.001.rtf", "smith.002.rtf", "smith.vbk", "smith.lst",
           "smith.LAY", "smithson.vd9", "smith.old.vd9"});
    choose("smith");
    dev.type("Y");
    dev.key(VK_DOWN).key(VK_DOWN).key(VK_RETURN);  // all except the most recent
    dev.type("N");                                  // smith.lst
    dev.type("Y");                                  // smith.LAY
    dev.idle(1000).key(VK_RETURN);
    testing::ScreenWhileWaiting closing(dev);
    recycle_index();

    EXPECT_EQ(dev.row_text(2), "     Index name: " + path("smith"));
    EXPECT_EQ(dev.row_text(3), "     Index Description: My book");
    EXPECT_EQ(dev.row_text(4), "     File version: 9.10R046 VELDOR Index definition file");
    EXPECT_EQ(dev.row_text(5), "     Number of entries: 3");
    EXPECT_EQ(dev.row_text(6), "        " + path("smith1.IND") + " sent to recycle bin");
    EXPECT_EQ(dev.row_text(16), "        Can't find " + path("smith11.IND"));
    EXPECT_EQ(dev.row_text(17), "        " + path("smith.vd9") + " sent to recycle bin");
    EXPECT_EQ(dev.row_text(18), "        2/3 .rtf files sent to recycle bin");
    // smith.lst, answered No, left no line.
    EXPECT_EQ(dev.row_text(19), "        " + path("smith.LAY") + " sent to recycle bin");
    EXPECT_EQ(dev.row_text(20), "     Recycling complete: Press any key ==>");
    EXPECT_EQ(listing(), (std::vector<std::string>{"smith.002.rtf", "smith.lst", "smith.old.vd9",
                                                   "smith.vbk", "smithson.vd9"}));
    EXPECT_EQ(trashed(), (std::vector<std::string>{
                             "smith.000.rtf", "smith.001.rtf", "smith.LAY", "smith.vd9",
                             "smith1.IND", "smith10.IND", "smith2.IND", "smith3.IND",
                             "smith4.IND", "smith5.IND", "smith6.IND", "smith7.IND",
                             "smith8.IND", "smith9.IND"}));
}

// The companions are found in the case the programs write their names, whatever the case of
// the extension in the list.
TEST_F(IndexDialoguesTest, CompanionsAreOfferedInTheCaseTheProgramsWriteThem)
{
    make_index("smith", 11);
    const std::vector<std::string> companions = {"smith.CMD", "smith.HED", "smith.SBF",
                                                 "smith.LST", "smith.AUT", "smith.VWP",
                                                 "smith.XRF"};
    files(companions);
    choose("smith");
    dev.type("Y");
    for (std::size_t i = 0; i < companions.size(); ++i)
        dev.type("Y");
    dev.key(VK_RETURN);
    recycle_index();
    std::vector<std::string> sent = trashed();
    std::erase_if(sent, [](const std::string& name) {
        return name.ends_with(".IND") || name.ends_with(".vd9");
    });
    std::vector<std::string> expected = companions;
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(sent, expected);
    EXPECT_EQ(listing(), std::vector<std::string>{});
}

// On a full disk the index stays whole where it is, and the user is told why.
TEST_F(IndexDialoguesTest, OnAFullDiskTheIndexStaysAsItIs)
{
    const struct {
        const char* what;
        void (*dialogue)();
        const char* new_name;  // typed over the old name, for a rename
    } cases[] = {
        {"recycle", recycle_index, nullptr},
        {"rename", rename_index, "jones"},
    };
    make_index("smith", 11);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        choose("smith");
        if (c.new_name) {
            for (int i = 0; i < 5; ++i)
                dev.key(plat::con::VK_BACK);
            dev.type(c.new_name).key(VK_RETURN);
        }
        dev.type("Y");
        dev.idle(1000).key(VK_ESCAPE);
        testing::ScreenWhileWaiting refused(dev);
        {
            const testing::FileSizeLimit full(0);
            c.dialogue();
        }
        EXPECT_TRUE(refused.shows("Disk full")) << refused.text().size();
        EXPECT_EQ(trashed(), std::vector<std::string>{});
        EXPECT_EQ(listing().size(), 12u);
    }
}

TEST_F(IndexDialoguesTest, EachNumberedGroupIsOfferedWithItsOwnQuestion)
{
    make_index("smith", 11);
    files({"smith.000.txt", "smith.001.txt", "smith.000.vbk"});
    choose("smith");
    dev.type("Y");
    dev.idle(1000).key(VK_DOWN).key(VK_RETURN);  // .txt: none
    dev.idle(1000).key(VK_RETURN);               // .vbk: all
    dev.key(VK_RETURN);
    testing::ScreenWhileWaiting asked(dev);
    recycle_index();
    EXPECT_TRUE(asked.shows("There are 2 files in the form " + path("smith.???.txt")));
    EXPECT_EQ(row_of("No .txt files sent to recycle bin"), 18);
    EXPECT_EQ(row_of("1/1 .vbk files sent to recycle bin"), 19);
    EXPECT_EQ(listing(), (std::vector<std::string>{"smith.000.txt", "smith.001.txt"}));
}

TEST_F(IndexDialoguesTest, TheVbkQuestionSaysWhatStays)
{
    make_index("smith", 11);
    files({"smith.000.vbk"});
    choose("smith");
    dev.type("Y");
    dev.idle(1000).key(VK_ESCAPE);
    testing::ScreenWhileWaiting asked(dev);
    recycle_index();
    EXPECT_TRUE(asked.shows("There is 1 file in the form " + path("smith.???.vbk")));
    EXPECT_TRUE(asked.shows(path("smith") + ".vbk - if present - will not be recycled;"));
    EXPECT_TRUE(asked.shows("backup files you have named yourself will not be sent to recycle bin"));
    // Esc ends the dialogue: the group stays and nothing follows.
    EXPECT_EQ(listing(), (std::vector<std::string>{"smith.000.vbk"}));
    EXPECT_EQ(row_of("Recycling complete"), -1);
}

// The index goes whole or not at all: a batch that cannot go keeps every file in place.
TEST_F(IndexDialoguesTest, AReadOnlyBatchKeepsTheWholeIndexInPlace)
{
    make_index("smith", 11);
    fs::permissions(path("smith3.IND"), fs::perms::owner_read);
    choose("smith");
    dev.type("Y");
    dev.idle(1000).key(VK_ESCAPE);
    testing::ScreenWhileWaiting refused(dev);
    recycle_index();
    EXPECT_TRUE(refused.shows("Permission denied - index already open?"));
    EXPECT_EQ(trashed(), std::vector<std::string>{});
    EXPECT_EQ(listing().size(), 12u);
}

TEST_F(IndexDialoguesTest, AnIndexInUseIsNeitherRecycledNorRenamed)
{
    make_index("smith", 11, "OPEN: ");
    for (void (*dialogue)() : {recycle_index, rename_index}) {
        choose("smith");
        dev.idle(1000).key(VK_ESCAPE);
        testing::ScreenWhileWaiting refused(dev);
        dialogue();
        EXPECT_TRUE(refused.shows("Index appears to be in use")) << dev.text().size();
    }
    EXPECT_EQ(trashed(), std::vector<std::string>{});
    EXPECT_EQ(listing().size(), 12u);
}

// The first batch must open as well as the definition: without it, -23 and nothing is touched.
TEST_F(IndexDialoguesTest, AnIndexWithoutItsFirstBatchIsLeftAlone)
{
    make_index("smith", 11);
    fs::remove(path("smith1.IND"));
    choose("smith");
    dev.idle(1000).key(VK_ESCAPE);
    testing::ScreenWhileWaiting refused(dev);
    recycle_index();
    // The box wraps the path after the message.
    EXPECT_TRUE(refused.shows("Can't find file"));
    EXPECT_EQ(trashed(), std::vector<std::string>{});
    EXPECT_EQ(listing().size(), 11u);
}

// Only the index's own files take the new name: not "smith.old.vd9", not "smithson"; the old
// end file goes to the trash.
TEST_F(IndexDialoguesTest, RenamingTakesTheIndexsOwnFilesAlong)
{
    make_index("smith", 12);
    files({"smith.005.rtf", "smith.000.PNO", "smith.vbk", "smith.LAY", "smith.LST",
           "smith.OP8", "smithEO.IND", "smith.old.vd9", "smithson.vd9"});
    // The list file is the index's own.
    std::ofstream(path("smith.vd9"), std::ios::app)
        << "LIST_NAME \"" << path("smith.LST") << "\" 0 0 ;Name of list file\r\n";
    choose("smith");
    dev.idle(1000);
    testing::ScreenWhileWaiting edited(dev);
    for (int i = 0; i < 5; ++i)
        dev.key(plat::con::VK_BACK);
    dev.type("jones").key(VK_RETURN);
    dev.type("Y");
    dev.idle(1000).key(VK_RETURN);
    rename_index();
    // The name is edited right after its folder.
    ASSERT_GT(edited.text().size(), 8u);
    EXPECT_TRUE(edited.text()[8].starts_with(path("smith"))) << edited.text()[8];
    EXPECT_EQ(row_of("Successfully renamed 18 files: Press any key ==>"), 22);
    EXPECT_NE(folder.read("jones.vd9").find("LIST_NAME \"" + path("jones.LST") + "\""),
              std::string::npos)
        << folder.read("jones.vd9");
    std::vector<std::string> expected = {"jones.000.PNO", "jones.005.rtf", "jones.LAY",
                                         "jones.LST",     "jones.vbk",     "jones.vd9"};
    for (int batch = 1; batch <= 12; ++batch)
        expected.push_back("jones" + std::to_string(batch) + ".IND");
    expected.insert(expected.end(), {"smith.OP8", "smith.old.vd9", "smithson.vd9"});
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(listing(), expected);
    EXPECT_EQ(trashed(), std::vector<std::string>{"smithEO.IND"});
}

// A new name that differs from the old one in case only is no other index's.
TEST_F(IndexDialoguesTest, ARenameMayChangeTheCaseOnly)
{
    make_index("smith", 11);
    choose("smith");
    dev.key(plat::con::VK_HOME).key(plat::con::VK_DELETE).type("S").key(VK_RETURN);
    dev.type("Y");
    dev.idle(1000).key(VK_RETURN);
    rename_index();
    EXPECT_EQ(row_of("Successfully renamed 12 files: Press any key ==>"), 22);
    std::vector<std::string> expected = {"Smith.vd9"};
    for (int batch = 1; batch <= 11; ++batch)
        expected.push_back("Smith" + std::to_string(batch) + ".IND");
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(listing(), expected);
}

TEST_F(IndexDialoguesTest, ARenameIsCheckedBeforeAnythingIsRenamed)
{
    struct Case {
        const char* why;
        int batches;
        std::vector<std::string> present;
        std::string message;
    };
    const std::vector<Case> cases = {
        {"batch 11 missing", 10, {}, "Can't rename " + path("smith11.IND") +
                                         ". The index has not been renamed"},
        {"a batch of the new name", 11, {"jones4.IND"}, path("jones4.IND") + " already exists."},
        {"a companion of the new name", 11, {"smith.LAY", "jones.LAY"},
         path("jones.LAY") + " already exists."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.why);
        for (const std::string& name : listing())
            fs::remove(path(name));
        make_index("smith", c.batches);
        files(c.present);
        const std::vector<std::string> before = listing();
        choose("smith");
        for (int i = 0; i < 5; ++i)
            dev.key(plat::con::VK_BACK);
        dev.type("jones").key(VK_RETURN);
        dev.type("Y");
        dev.idle(1000).key(VK_RETURN);
        testing::ScreenWhileWaiting refused(dev);
        rename_index();
        EXPECT_TRUE(refused.shows(c.message));
        EXPECT_EQ(listing(), before);
    }
}

// A name that ends in a digit, or that holds a folder, is refused before any check; the name
// is asked again.
TEST_F(IndexDialoguesTest, NewNamesThatAreRefused)
{
    make_index("smith", 11);
    const struct {
        const char* typed;  // after the old name
        const char* message;
    } cases[] = {
        {"2", "Don't use digits for the last character of the"},
        {"/../jones", "Can't use this file name"},
        {"/x", "Can't use this file name"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.typed);
        choose("smith");
        dev.type(c.typed).key(VK_RETURN);
        dev.idle(1000).key(VK_ESCAPE);
        dev.key(plat::con::VK_F1);
        testing::ScreenWhileWaiting refused(dev);
        rename_index();
        EXPECT_TRUE(refused.shows(c.message));
    }
    EXPECT_EQ(listing().size(), 12u);
}

}  // namespace
}  // namespace veldor
