// vd9start killed at random moments while it renames an index or sends it to the recycle bin
// from the STARTUP menu, its renames slowed so that the kills land inside the change: after
// the next start, each round finds the index whole under one name, or wholly in the recycle
// bin, and each of its other files in place or in the recycle bin, with a record beside each
// file there and no record without its file.

#include "headless_fixture.h"
#include "kill_at_random.h"
#include "program_folder.h"
#include "slowed_renames.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <string>
#include <vector>

namespace veldor {
namespace {

namespace fs = std::filesystem;

using Files = std::map<std::string, std::string>;

// The files of `folder` whose names begin with one of the index names, with their bytes.
Files index_files_in(const fs::path& folder)
{
    Files files;
    if (!fs::exists(folder))
        return files;
    for (const auto& entry : fs::directory_iterator(folder)) {
        const std::string name = entry.path().filename().string();
        if (name.starts_with("smith") || name.starts_with("jones")) {
            std::ifstream in(entry.path(), std::ios::binary);
            files[name] = std::string(std::istreambuf_iterator<char>(in), {});
        }
    }
    return files;
}

class LauncherKillTest : public testing::HeadlessProgramTest {
protected:
    void SetUp() override
    {
        HeadlessProgramTest::SetUp();
        data_ = fs::canonical(folder.path()).string();
        setenv("XDG_DATA_HOME", (data_ + "/share").c_str(), 1);
    }
    void TearDown() override
    {
        unsetenv("XDG_DATA_HOME");
        HeadlessProgramTest::TearDown();
    }

    // The index smith: eleven batches, its definition naming its own list file, and two
    // companions; every file's bytes its own. Recycling sends it without its companions.
    Files smith() const
    {
        Files files;
        for (int batch = 1; batch <= 11; ++batch)
            files["smith" + std::to_string(batch) + ".IND"] =
                std::string(20, '\0') + "batch " + std::to_string(batch);
        files["smith.vd9"] = "INF_DEF9 \"9.10R046 VELDOR Index definition file\"\r\n"
                             "CURRENTLY_OPEN_STRING \"CLOSED: \"\r\n"
                             "LIST_NAME \"" + data_ + "/smith.LST\" 0 0 ;Name of list file\r\n";
        files["smith.LST"] = "listed";
        files["smith.LAY"] = "layout";
        return files;
    }

    // Empties the folder and writes the index's `files` and the key script.
    void restore(const Files& files, const std::string& script) const
    {
        for (const auto& entry : fs::directory_iterator(data_))
            fs::remove_all(entry.path());
        for (const auto& [name, bytes] : files)
            folder.write(name, bytes);
        folder.write("script.txt", script);
    }

    // vd9start on the script, in the child in place of the test, with its renames slowed.
    void start_launcher() const
    {
        testing::slow_renames_of_next_program();
        const std::string program = testing::bin + "/vd9start";
        const std::string dir = "-D" + data_;
        if (::chdir(data_.c_str()) == 0)
            ::execl(program.c_str(), program.c_str(), dir.c_str(), nullptr);
    }

    // The next start, left at its STARTUP menu.
    void next_start() { EXPECT_EQ(run_in_folder(testing::bin + "/vd9start", "Alt+X\n", {}), 0); }

    // The journals, and ones being written, are gone.
    void expect_no_journal() const
    {
        for (const auto& entry : fs::directory_iterator(data_)) {
            const std::string name = entry.path().filename().string();
            EXPECT_EQ(name.find(".ren"), std::string::npos) << name;
            EXPECT_EQ(name.find(".rcy"), std::string::npos) << name;
        }
    }

    // The kills are spread from the first of `first` to be there until `journal` is gone and
    // `last` is there.
    testing::KillRounds rounds_for(const Files& files, const std::string& script,
                                   const std::string& journal, std::vector<std::string> first,
                                   const std::string& last)
    {
        testing::KillRounds rounds;
        rounds.work = [this] {
            start_launcher();
            return false;
        };
        rounds.restore = [this, files, script] { restore(files, script); };
        rounds.restore();
        rounds.started = [this, first] {
            return std::any_of(first.begin(), first.end(),
                               [&](const std::string& name) { return fs::exists(data_ + name); });
        };
        rounds.ended = [this, journal, last] {
            return !fs::exists(data_ + journal) && fs::exists(data_ + last);
        };
        return rounds;
    }

    // Each of `all` in place or in the recycle bin, not both, its bytes as they were, and
    // `index_itself` wholly in one of them (counted); a record for each file in the recycle
    // bin, naming where it came from, and no other record; no journal.
    void expect_in_place_or_recycled(const Files& all, const Files& index_itself)
    {
        const fs::path trash = data_ + "/share/Trash";
        const Files files = index_files_in(data_);
        const Files trashed = index_files_in(trash / "files");
        EXPECT_EQ(files.size() + trashed.size(), all.size());
        for (const auto& [name, bytes] : all) {
            const auto here = files.find(name);
            const auto there = trashed.find(name);
            EXPECT_NE(here == files.end(), there == trashed.end()) << name;
            EXPECT_EQ(here != files.end() ? here->second : there->second, bytes) << name;
        }
        const bool index_in_place = files.contains(index_itself.begin()->first);
        for (const auto& [name, bytes] : index_itself)
            EXPECT_EQ(files.contains(name), index_in_place) << name;
        (index_in_place ? in_place_ : recycled_) += 1;
        Files records;
        if (fs::exists(trash / "info"))
            for (const auto& entry : fs::directory_iterator(trash / "info")) {
                std::ifstream in(entry.path(), std::ios::binary);
                records[entry.path().filename().string()] =
                    std::string(std::istreambuf_iterator<char>(in), {});
            }
        for (const auto& [name, bytes] : records)
            EXPECT_TRUE(trashed.contains(name.substr(0, name.size() - 10)))
                << name << " has no file in the recycle bin";
        for (const auto& [name, bytes] : trashed) {
            const auto record = records.find(name + ".trashinfo");
            ASSERT_NE(record, records.end()) << name;
            EXPECT_NE(record->second.find("\nPath=" + data_ + "/" + name + "\n"),
                      std::string::npos)
                << record->second;
        }
        expect_no_journal();
    }

    std::string data_;
    int in_place_ = 0;
    int recycled_ = 0;
};

TEST_F(LauncherKillTest, AKilledRenameLeavesTheIndexWholeUnderOneName)
{
    Files renamed;
    for (const auto& [name, bytes] : smith())
        renamed["jones" + name.substr(5)] = bytes;
    renamed["jones.vd9"].replace(renamed["jones.vd9"].find("/smith.LST"), 10, "/jones.LST");
    int old_rounds = 0;
    int new_rounds = 0;
    testing::KillRounds rounds = rounds_for(
        smith(),
        "Alt+E\ntype smith\nEnter\nBackspace*5\ntype jones\nEnter\nY\nwait 100\nEnter\nAlt+X\n",
        "/smith.ren", {"/smith.ren", "/jones1.IND"}, "/jones.vd9");
    const auto whole = [&] {
        next_start();
        const Files files = index_files_in(data_);
        std::string names;
        for (const auto& [name, bytes] : files)
            names += name + " ";
        EXPECT_TRUE(files == smith() || files == renamed) << names;
        (files == smith() ? old_rounds : new_rounds) += 1;
        expect_no_journal();
    };
    rounds.whole_done = whole;
    rounds.check = whole;
    testing::kill_at_random_moments(rounds, 20);
    EXPECT_GT(new_rounds, 1);
}

TEST_F(LauncherKillTest, AKilledRecyclingLeavesTheIndexWholeInPlaceOrInTheRecycleBin)
{
    Files index_itself = smith();
    index_itself.erase("smith.LST");
    index_itself.erase("smith.LAY");
    testing::KillRounds rounds =
        rounds_for(index_itself, "Alt+R\ntype smith\nEnter\nY\nwait 100\nEnter\nAlt+X\n",
                   "/smith.rcy", {"/smith.rcy", "/share/Trash/files/smith1.IND"},
                   "/share/Trash/files/smith.vd9");
    const auto whole = [&] {
        next_start();
        expect_in_place_or_recycled(index_itself, index_itself);
    };
    rounds.whole_done = whole;
    rounds.check = whole;
    testing::kill_at_random_moments(rounds, 20);
    EXPECT_GT(recycled_, 1);
}

// Killed while the files beside the index go, one after another once the index has gone: a
// numbered output file and two companions, each answered Yes.
TEST_F(LauncherKillTest, AKilledRecyclingOfTheFilesBesideTheIndexLeavesNoRecordWithoutItsFile)
{
    Files all = smith();
    all["smith.000.rtf"] = "quick file";
    Files index_itself = all;
    for (const char* beside : {"smith.LST", "smith.LAY", "smith.000.rtf"})
        index_itself.erase(beside);
    testing::KillRounds rounds =
        rounds_for(all,
                   "Alt+R\ntype smith\nEnter\nY\nwait 100\nEnter\nwait 100\nY\nwait 100\nY\n"
                   "wait 100\nEnter\nAlt+X\n",
                   "/smith.rcy", {"/share/Trash/files/smith.vd9"}, "/share/Trash/files/smith.LAY");
    const auto whole = [&] {
        next_start();
        expect_in_place_or_recycled(all, index_itself);
    };
    rounds.whole_done = whole;
    rounds.check = whole;
    testing::kill_at_random_moments(rounds, 20);
    EXPECT_EQ(in_place_, 0);
}

}  // namespace
}  // namespace veldor
