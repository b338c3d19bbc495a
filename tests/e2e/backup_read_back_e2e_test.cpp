// A backup reads back whole on every path that loads one, through the real programs: vd9main's
// Read, no checks; its Read backup, which the launcher hands to vd9util; the utilities' read of
// a backup file chosen on their menu; and a backup named to the launcher, loaded into a new
// index. Its lines are what the automatic merge wrote under the "To beginning" placement and what
// earlier versions stored, read back after the placement was switched to Separate: numbers
// beside a cross-reference that typing now refuses are loaded as they stand, while typing them
// is still refused with the way to type them.

#include "edit_program_fixture.h"
#include "text_contains.h"

#include "indexdata/library_state.h"
#include "sortmerge/merge_definition.h"
#include "sortmerge/merge_settings.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

namespace veldor {
namespace {

namespace fs = std::filesystem;

using testing::contains;

// The entry the automatic merge writes under "To beginning" from the one typed before it.
constexpr const char* TYPED_TO_BEGINNING = "Jets ^see^ Airliners, 9, 7";
constexpr const char* MERGED_TO_BEGINNING = "Jets ^see^ Airliners, 7, 9";

// As earlier versions stored them: a numeric subheading before a see, a target ending in a
// number, page references before a see also.
const std::vector<std::string> stored_earlier = {"Elections, 1989 ^see^ General election",
                                                 "streets ^see^ Route 6",
                                                 "Urfenor, 20 ^see also^ Tecun"};

class BackupReadBackTest : public testing::EditProgramTest {
protected:
    // The placement of cross-references the programs find in the default folder.
    void place_cross_references(std::int16_t see_type)
    {
        reset_library_state();
        SEE_TYPE = see_type;
        ASSERT_EQ(save_merge_definition(folder / "default9.mr9"), 0);
        reset_library_state();
    }

    // The index's files gone, for a new index of the same name.
    void remove_index()
    {
        for (const auto& file : fs::directory_iterator(folder.path()))
            if (file.path().filename().string().starts_with("book"))
                fs::remove(file.path());
    }

    // A backup written by Backup index of an index typed under "To beginning", with the lines
    // earlier versions stored added; the placement is then switched to Separate and the index
    // removed. The backup's entries of batches 1 to 10 (all but the query), sorted.
    std::vector<std::string> write_backup()
    {
        place_cross_references(1);
        make_index();
        EXPECT_EQ(run(std::string("wait 100\nA\ntype Airliners, 3\nEnter\ntype ") +
                          TYPED_TO_BEGINNING +
                          "\nEnter\nwait 100\nF1\nwait 100\nb\nwait 100\nEnter\nwait 100\n"
                          "Enter\nwait 100\nQ\nEnter\n",
                      {"-N" + index()}),
                  1)
            << folder.read("dump.txt");
        std::string backup = folder.read("book.VBK");
        EXPECT_TRUE(contains(backup, std::string(MERGED_TO_BEGINNING) + "\r\n")) << backup;
        for (const std::string& line : stored_earlier)
            backup += line + "\r\n";
        folder.write("kept.vbk", backup);
        remove_index();
        place_cross_references(0);
        std::vector<std::string> entries = stored_earlier;
        entries.insert(entries.end(), {"Airliners, 3", MERGED_TO_BEGINNING});
        std::sort(entries.begin(), entries.end());
        return entries;
    }

    // The entries of batches 1 to 10 of index `name` (records of 300 bytes), sorted.
    std::vector<std::string> letter_entries(const std::string& name = "book") const
    {
        std::vector<std::string> entries;
        for (int batch = 1; batch <= 10; ++batch) {
            const std::string bytes = folder.read(name + std::to_string(batch) + ".IND");
            const auto word = [&bytes](std::size_t at) {
                std::uint32_t value = 0;
                for (std::size_t i = 0; i < 4; ++i)
                    value |= static_cast<std::uint32_t>(static_cast<unsigned char>(bytes.at(at + i)))
                             << (8 * i);
                return value;
            };
            for (std::size_t record = 1; record < word(4); ++record) {
                const std::string text = bytes.substr(record * 300, 300);
                entries.push_back(text.substr(0, text.find('\0')));
            }
        }
        std::sort(entries.begin(), entries.end());
        return entries;
    }

    // vd9start on `script`, with `arguments`; its exit status.
    int run_launcher(const std::string& script, const std::vector<std::string>& arguments)
    {
        return run_in_folder(std::string(VELDOR_BIN_DIR) + "/vd9start", script, arguments);
    }

    // vd9start opening the index on `script`. The index was made by vd9main alone, which leaves
    // it marked open for the launcher to clear: the launcher's question is answered first.
    int open_index(const std::string& script)
    {
        return run_launcher("wait 300\nsnapshot open\nY\n" + script, {"book"});
    }
};

TEST_F(BackupReadBackTest, ReadNoChecksLoadsEveryLineAndTypingStillRefusesThem)
{
    const std::vector<std::string> entries = write_backup();
    make_index();
    fs::copy_file(folder / "kept.vbk", folder / "book.VBK");
    // Typed after the read, each line is refused with its reason; nothing typed is stored.
    std::string typing = "A\n";
    std::vector<std::string> typed = stored_earlier;
    typed.emplace_back(MERGED_TO_BEGINNING);
    for (std::size_t i = 0; i < typed.size(); ++i)
        typing += "type " + typed[i] + "\nEnter\nwait 100\nsnapshot typed" + std::to_string(i) +
                  "\nEnd\nBackspace*60\n";
    ASSERT_EQ(run("wait 100\nDown*4\nEnter\nwait 100\nEnter\nwait 100\nEnter\nwait 300\n"
                  "snapshot read\n" +
                      typing + "F1\nwait 100\nQ\nEnter\n",
                  {"-N" + index()}),
              1)
        << folder.read("dump.txt");
    EXPECT_TRUE(contains(screen("read"), "M A I N    M E N U")) << screen("read");
    EXPECT_EQ(letter_entries(), entries);
    const char* reasons[] = {
        "Pages before an x-ref: type two entries; a heading's number takes ~!~ (F7)",
        "The number ending the x-ref reads as a page: type ~!~ after it (F7)",
        "Pages before an x-ref: type two entries; a heading's number takes ~!~ (F7)",
        "Pages after an x-ref: type two entries; a target's number takes ~!~ (F7)"};
    for (std::size_t i = 0; i < typed.size(); ++i) {
        const std::string shown = screen("typed" + std::to_string(i));
        EXPECT_TRUE(contains(shown, typed[i])) << shown;
        EXPECT_TRUE(contains(shown, reasons[i])) << shown;
    }
}

// Read backup leaves vd9main for the utilities' read, as the launcher runs them.
TEST_F(BackupReadBackTest, ReadBackupLoadsEveryLine)
{
    const std::vector<std::string> entries = write_backup();
    make_index();
    fs::copy_file(folder / "kept.vbk", folder / "book.vbk");
    ASSERT_EQ(open_index("wait 300\nEsc\nR\nwait 300\nsnapshot selector\nEnter\nwait 300\n"
                         "Enter\nwait 500\nsnapshot back\nEsc\nQ\nEnter\n"),
              0)
        << folder.read("dump.txt");
    EXPECT_TRUE(contains(screen("selector"), "Select the text file to load and correct ==>"))
        << screen("selector");
    EXPECT_TRUE(contains(screen("back"), "M A I N    M E N U")) << screen("back");
    EXPECT_EQ(letter_entries(), entries);
}

// The utilities' menu: R, the backup type, the file and its options taken as offered.
TEST_F(BackupReadBackTest, TheUtilitiesReadOfABackupFileLoadsEveryLine)
{
    const std::vector<std::string> entries = write_backup();
    make_index();
    fs::copy_file(folder / "kept.vbk", folder / "book.vbk");
    ASSERT_EQ(open_index("wait 300\nEsc\nU\nwait 300\nR\nwait 100\nA\nV\nwait 100\nEnter\n"
                         "wait 300\nEnter\nwait 300\nEnter\nwait 500\nsnapshot loaded\nM\n"
                         "wait 300\nEsc\nQ\nEnter\n"),
              0)
        << folder.read("dump.txt");
    EXPECT_TRUE(contains(screen("loaded"), "UTILITIES SUBPROGRAM")) << screen("loaded");
    EXPECT_EQ(letter_entries(), entries);
}

// A backup named to the launcher is loaded into a new index of its own (-K).
TEST_F(BackupReadBackTest, ABackupLoadedIntoANewIndexKeepsEveryLine)
{
    const std::vector<std::string> entries = write_backup();
    ASSERT_EQ(run_launcher("wait 100\nY\nwait 300\nEnter\nEnter\nwait 500\nsnapshot loaded\nEsc\n"
                           "Q\nEnter\n",
                           {"kept.vbk"}),
              0)
        << folder.read("dump.txt");
    EXPECT_TRUE(contains(screen("loaded"), "M A I N    M E N U")) << screen("loaded");
    EXPECT_EQ(letter_entries("keptX"), entries);
}

}  // namespace
}  // namespace veldor
