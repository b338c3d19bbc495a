// The whole session, shortened, against a real terminal: vd9start started by scripts/run.sh, in
// a fresh home; a new index, a few entries typed (an accented letter among them),
// Combined sort and merge, the quick RTF file, Exit and Save. The terminal is given back, the
// index is closed and the RTF file holds the entries.

#include "run_script_copy.h"
#include "temp_folder.h"
#include "tmux_fixture.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <set>
#include <string>

namespace veldor {
namespace {

namespace fs = std::filesystem;

using acceptance_tmux = testing::TmuxTest;

TEST_F(acceptance_tmux, short_session)
{
    testing::TempFolder home;
    const testing::RunScriptCopy tree(home / "source tree");
    const fs::path data = home.path() / ".local/share/veldor";
    testing::Tmux tmux(false);
    tmux.literal("env -u VELDOR9 -u XDG_DATA_HOME HOME='" + home.path().string() + "' sh '" +
                 tree.run_sh() + "'; echo ended-$?");
    tmux.keys({"Enter"});
    ASSERT_TRUE(tmux.wait_for("Load a backup (VBK) file into a new index")) << tmux.screen();

    testing::play(tmux, {
        {{"Enter"}, "", "Name for the new index ==>"},
        {{}, "smith", "veldor/smith"},
        {{"Enter"}, "", "Edit this description of the index if required"},
        {{"Enter"}, "", "Enter the maximum length of entries"},
        {{"Enter"}, "", "M A I N    M E N U"},
        {{"A"}, "", "F6 Del word"},
    });
    // Each entry is listed before the next is typed, as a user sees it stored.
    const struct {
        const char* typed;
        const char* listed;
    } entries[] = {
        {"roses, 12", "2   roses, 12"},
        {"roses, climbing, 14-16", "3      climbing, 14-16"},
        {"caf\u00e9, 9", "4   caf\u00e9, 9"},
        {"hedges ^see^ boundaries", "5   hedges see boundaries"},
        {"tulips, 40", "6   tulips, 40"},
    };
    for (const auto& entry : entries) {
        tmux.literal(entry.typed);
        tmux.keys({"Enter"});
        ASSERT_TRUE(tmux.wait_for(entry.listed)) << tmux.screen();
    }
    // The main menu's one-key commands, each waited for: an Esc typed before one would
    // reach the program as the Alt of the key after it.
    testing::play(tmux, {
        {{"F1"}, "", "Total entries/Maximum 5/"},
        {{"C"}, "", "Sort/merge completed"},
        {{"F"}, "", "File created, Press any key"},
        {{"Enter"}, "", "Printing completed"},
        {{"Q"}, "", "VELDOR finished:"},
        {{"Enter"}, "", "ended-0"},
    });
    EXPECT_FALSE(testing::contains(tmux.screen(), "M A I N    M E N U")) << tmux.screen();
    EXPECT_EQ(tmux.flag("#{alternate_on}"), "0\n");

    const std::string rtf = home.read(".local/share/veldor/smith.000.RTF");
    for (const char* line : {"roses  12\\par", "   climbing  14\\endash 16\\par",
                             "caf\x82  9\\par", "hedges {\\i see} boundaries\\par",
                             "tulips  40\\par"})
        EXPECT_TRUE(testing::contains(rtf, line)) << line << "\n" << rtf;
    EXPECT_TRUE(testing::contains(home.read(".local/share/veldor/smith.vd9"),
                                  "CURRENTLY_OPEN_STRING               \"CLOSED: \""));
    EXPECT_FALSE(fs::exists(data / "smith.tmp"));
    EXPECT_EQ(tree.left_in_tree(), std::set<std::string>{});
}

}  // namespace
}  // namespace veldor
