// vd9print killed at random moments of the quick RTF file the launcher asks for with -R: the
// user's settings, set aside while the file is made with the prepared ones, come back at the
// next start, and nothing the killed program left stays: neither the settings files nor the
// unfinished quick file.

#include "kill_at_random.h"
#include "print_program_fixture.h"

#include "options/layout_file.h"
#include "options/layout_options.h"

#include "indexdata/entry_batches.h"
#include "indexdata/launcher_codes.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <map>
#include <set>
#include <string>
#include <vector>

namespace veldor {
namespace {

namespace fs = std::filesystem;

constexpr int ENTRIES = 3000;

class PrintQuickFileKillTest : public testing::PrintProgramTest {
protected:
    // Entries enough that making the file takes a while, each batch in sorted order.
    static std::map<int, std::vector<std::string>> many_entries()
    {
        std::map<int, std::vector<std::string>> batches;
        for (int i = 0; i < ENTRIES; ++i) {
            char text[64];
            std::snprintf(text, sizeof text, "%cword %05d, %d", 'a' + i % 26, i, i % 900 + 1);
            batches[entry_batch(text)].push_back(text);
        }
        for (auto& [batch, entries] : batches)
            std::sort(entries.begin(), entries.end());
        return batches;
    }

    // The user's layout, which vd9print loads at its start.
    void write_user_layout()
    {
        reset_layout_options();
        RIGHT_MARGIN = 50;
        LAY_DESC = "My layout";
        ASSERT_TRUE(write_layout_file(folder / "default9.lay"));
        reset_layout_options();
    }

    // The quick RTF file, in the child in place of the test.
    void make_quick_rtf() const
    {
        const std::string dir = "-D" + folder.path().string();
        const std::string name = "-N" + index();
        if (::chdir(folder.path().c_str()) == 0)
            ::execl(program().c_str(), program().c_str(), dir.c_str(), name.c_str(), "-R",
                    nullptr);
    }

    std::set<std::string> names() const
    {
        std::set<std::string> found;
        for (const auto& entry : fs::directory_iterator(folder.path()))
            found.insert(entry.path().filename().string());
        return found;
    }
};

TEST_F(PrintQuickFileKillTest, AKilledQuickFileLeavesNothingAndTheUsersSettingsComeBack)
{
    const std::map<int, std::vector<std::string>> entries = many_entries();
    const std::string printing = make_index(EXIT_PRINT, entries);
    const std::string quick = make_index(EXIT_QUICK_RTF, entries);
    for (const char* name : {"RTFDEFAULT.VWP", "RTFDEFAULT.QSU", "rtfv9init.txt"})
        fs::copy_file(fs::path(VELDOR_BIN_DIR) / name, folder.path() / name);
    write_user_layout();
    const std::string user_layout = folder.read("default9.lay");
    folder.write("script.txt", "");
    const std::set<std::string> before = names();
    // The program's own files beside the index, which a run may leave.
    const std::set<std::string> its_own = {"book.HED", "dump.txt", "script.txt.pos"};

    std::string whole;
    int restored = 0;
    testing::KillRounds rounds;
    rounds.work = [&] {
        make_quick_rtf();
        return false;
    };
    rounds.whole_done = [&] { whole = folder.read("book.000.RTF"); };
    rounds.restore = [&] {
        for (const std::string& name : names())
            if (!before.contains(name))
                fs::remove(folder / name);
        folder.write("default9.lay", user_layout);
        folder.write("book.tmp", quick);
        folder.write("script.txt", "wait 100\nEnter\n");
    };
    // From the moment the user's settings are being set aside to the moment the file is whole.
    rounds.started = [&] { return fs::exists(folder / "book.000.vpt"); };
    rounds.ended = [&] { return fs::exists(folder / "book.000.RTF"); };
    rounds.check = [&] {
        // The settings set aside whole are the user's from then on: the next start takes them,
        // not the layout it would load, which is gone. (A kill while the program read them
        // back and deleted them leaves only those not yet deleted.)
        const bool kept = folder.read("book.quick").ends_with("\nkept\n") &&
                          fs::exists(folder / "book.000.lay");
        restored += kept;
        fs::remove(folder / "default9.lay");
        folder.write("book.tmp", printing);
        ASSERT_EQ(run_on_index("snapshot menu\nM\n"), 0) << folder.read("dump.txt");
        EXPECT_EQ(screen("menu").find("Current Layout: My layout") != std::string::npos, kept)
            << screen("menu");
        for (const std::string& name : names()) {
            // The heading file's and the hand-over file's unfinished copies are the index's,
            // which the editing program removes when it opens the index next.
            if (before.contains(name) || its_own.contains(name) ||
                name.starts_with("book.HED.veldor-part-") ||
                name.starts_with("book.tmp.veldor-part-"))
                continue;
            EXPECT_EQ(name, "book.000.RTF");
            EXPECT_TRUE(folder.read(name) == whole) << name << " is not whole";
        }
    };
    rounds.restore();
    testing::kill_at_random_moments(rounds, 12);
    // Most kills fall while the file is made, with the settings set aside.
    EXPECT_GT(restored, 0);
}

}  // namespace
}  // namespace veldor
