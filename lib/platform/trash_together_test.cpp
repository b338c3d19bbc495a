/*
 * Runs the move of several files on real files in a temporary folder whose own share folder stands
 * in for the user's data home, so the trash is share/Trash below it. Each test starts from three
 * files there and compares whole listings, names with bytes, of the folder, the trash and its
 * records. An interrupted move is built by hand from the steps send_together takes, in its order:
 * places chosen, journal written, then a record and a move for each file. The journal's text is
 * also read back, and damaged forms of it are refused.
 */
#include "platform/trash_together.h"

#include "file_size_limit.h"
#include "scoped_environment.h"
#include "temp_folder.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

namespace veldor::plat::trash {
namespace {

namespace fs = std::filesystem;

using Listing = std::map<std::string, std::string>;

class TrashTogetherTest : public ::testing::Test {
protected:
    TrashTogetherTest()
    {
        for (const std::string& name : names)
            folder.write(name, "bytes of " + name);
    }

    // The journal lies beside the files, so one left behind would also show up in in_place().
    std::string journal() const { return folder / "smith.rcy"; }
    std::vector<std::string> paths() const
    {
        std::vector<std::string> all;
        for (const std::string& name : names)
            all.push_back(folder / name);
        return all;
    }
    // The plain files of `where` under the test's folder, with their bytes.
    Listing listing(const std::string& where = "") const
    {
        // A trash folder that was never made reads as an empty listing, not as an error.
        Listing found;
        const fs::path path = folder.path() / where;
        if (fs::exists(path))
            for (const auto& entry : fs::directory_iterator(path))
                if (entry.is_regular_file())
                    found[entry.path().filename().string()] =
                        folder.read((fs::path(where) / entry.path().filename()).string());
        return found;
    }
    Listing in_place() const { return listing(); }
    Listing in_trash() const { return listing("share/Trash/files"); }
    Listing records() const { return listing("share/Trash/info"); }

    Listing whole() const
    {
        Listing all;
        for (const std::string& name : names)
            all[name] = "bytes of " + name;
        return all;
    }
    // Every file in the trash, each with a whole record of where it came from, and no other.
    void expect_all_sent() const
    {
        EXPECT_EQ(in_trash(), whole());
        EXPECT_EQ(in_place(), Listing{});
        const Listing written = records();
        // As many records as names, and each name's record found below, leaves no room for a stray
        // one.
        EXPECT_EQ(written.size(), names.size());
        for (const std::string& name : names) {
            const auto record = written.find(name + ".trashinfo");
            ASSERT_NE(record, written.end()) << name;
            EXPECT_NE(record->second.find("\nPath=" + percent_encode(folder / name) + "\n"),
                      std::string::npos)
                << record->second;
        }
    }
    void expect_none_sent() const
    {
        EXPECT_EQ(in_place(), whole());
        EXPECT_EQ(in_trash(), Listing{});
        EXPECT_EQ(records(), Listing{});
    }

    // Members are built in this order: folder has to exist before data_home takes its path, and
    // both before the constructor's body writes the files.
    const std::vector<std::string> names = {"smith1.IND", "smith2.IND", "smith.vd9"};
    testing::TempFolder folder;
    testing::ScopedEnvironment data_home{"XDG_DATA_HOME", folder / "share"};
};

TEST_F(TrashTogetherTest, EveryFileGoesWithItsRecordAndTheJournalGoesLast)
{
    ASSERT_TRUE(send_together(paths(), journal()));
    expect_all_sent();
    EXPECT_FALSE(fs::exists(journal()));
}

TEST_F(TrashTogetherTest, OnAFullDiskEveryFileStays)
{
    {
        // The limit ends with this block, before the folder is listed; errno is read inside it,
        // while it is still the one send_together left.
        const testing::FileSizeLimit full(0);
        EXPECT_FALSE(send_together(paths(), journal()));
        EXPECT_EQ(errno, EFBIG);
    }
    expect_none_sent();
    EXPECT_FALSE(fs::exists(journal()));
}

// What a killed move left, by its journal: the rest follows when it can, else all come back.
TEST_F(TrashTogetherTest, AKilledMoveIsEndedAtTheNextLook)
{
    enum class Ending { all_sent, none_sent };
    // Each file's record is written just before its move, so records_written equals files_moved or
    // is one more.
    const struct {
        const char* what;
        int records_written;  // of the places, in order
        int files_moved;
        bool last_record_cut_short;
        bool a_name_taken;  // another file took the last place's name meanwhile
        bool last_copied_across;  // and its copy was cut short
        Ending ending;
    } cases[] = {
        {"killed after the journal", 0, 0, false, false, false, Ending::all_sent},
        {"killed while a record was written", 2, 1, true, false, false, Ending::all_sent},
        {"killed between a record and its move", 2, 1, false, false, false, Ending::all_sent},
        {"killed after the moves", 3, 3, false, false, false, Ending::all_sent},
        {"killed while a file was copied across", 3, 2, false, false, true, Ending::all_sent},
        {"a file cannot follow", 2, 2, false, true, false, Ending::none_sent},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Takes away the trash of the case before, so that the same names are free again.
        fs::remove_all(folder.path() / "share");
        for (const std::string& name : names) {
            fs::remove(folder / name);
            folder.write(name, "bytes of " + name);
        }
        std::vector<TrashPlace> places;
        for (const std::string& path : paths())
            places.push_back(*choose_place(path));
        // Set before the journal is written, since finish_sending_together knows the places only
        // from its text. The flag lets it delete the partial copy that holds the name.
        places.back().copy_across = c.last_copied_across;
        folder.write("smith.rcy", together_journal_text(places));
        for (int i = 0; i < c.records_written; ++i)
            ASSERT_TRUE(write_record(places[static_cast<std::size_t>(i)]));
        for (int i = 0; i < c.files_moved; ++i)
            ASSERT_TRUE(move_in(places[static_cast<std::size_t>(i)]));
        // With two records and one move, the second record is cut to 5 bytes; its file is still in
        // place, so the record is written anew and the file follows.
        if (c.last_record_cut_short)
            fs::resize_file(record_path(places[static_cast<std::size_t>(c.records_written - 1)]),
                            5);
        if (c.a_name_taken)
            folder.write("share/Trash/files/" + places.back().name, "another file");
        if (c.last_copied_across)
            folder.write("share/Trash/files/" + places.back().name, "bytes o");
        finish_sending_together(journal());
        EXPECT_FALSE(fs::exists(journal()));
        if (c.ending == Ending::all_sent) {
            expect_all_sent();
        } else {
            // The third file cannot take its name, so the two already sent come back and the
            // record just written for it goes. The other file stays in the trash, which is why
            // expect_none_sent does not fit here.
            EXPECT_EQ(in_place(), whole());
            EXPECT_EQ(in_trash(), (Listing{{places.back().name, "another file"}}));
            EXPECT_EQ(records(), Listing{});
        }
    }
}

TEST_F(TrashTogetherTest, TheJournalReadsBackAndNothingElseIsOne)
{
    std::vector<TrashPlace> places;
    for (const std::string& path : paths())
        places.push_back(*choose_place(path));
    // One place with the flag and two without, so both values make the round trip.
    places.front().copy_across = true;
    const std::string text = together_journal_text(places);
    EXPECT_EQ(parse_together_journal(text), places);
    const std::size_t first_line = text.find('\n') + 1;
    const std::string line = text.substr(first_line, text.find('\n', first_line) - first_line);
    // In order: the last line end missing, text after the end line, a flag other than 0 or 1, a
    // relative path, a name that is no plain name, a percent sign with one digit, and a lower-case
    // hex digit.
    const std::vector<std::string> not_journals = {
        text.substr(0, text.size() - 1),
        "VELDOR trash move\nend\nx",
        "VELDOR trash move\n" + line.substr(0, line.size() - 1) + "2\nend\n",
        "VELDOR trash move\nrelative /r n p 0\nend\n",
        "VELDOR trash move\n/a /r .. p 0\nend\n",
        "VELDOR trash move\n/a%2 /r n p 0\nend\n",
        "VELDOR trash move\n/a%2f /r n p 0\nend\n",
    };
    for (const std::string& bad : not_journals)
        EXPECT_EQ(parse_together_journal(bad), std::nullopt) << bad;
}

}  // namespace
}  // namespace veldor::plat::trash
