#include "menu/main_menu.h"

#include "leave/leave_index.h"

#include "edit_session_fixture.h"
#include "pause_snapshots.h"

#include "console/key_reader.h"
#include "console/program_hooks.h"
#include "indexdata/program_options.h"
#include "indexdata/authority_settings.h"
#include "indexdata/colours.h"
#include "indexdata/handover_file.h"
#include "indexdata/launcher_codes.h"
#include "indexdata/index_definition.h"
#include "indexdata/memory_pool.h"
#include "indexdata/session.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <ostream>
#include <functional>
#include <string>
#include <vector>

namespace veldor {
namespace {

using namespace plat::con;

// From the first pass (Input dropped down, Inspect highlighted): title `title`, item `item`.
void choose(MemoryDevice& dev, int title, int item)
{
    for (int t = 0; t < title; ++t)
        dev.key(VK_RIGHT);
    for (int i = 0; i < item; ++i)
        dev.key(VK_DOWN);
    dev.key(VK_RETURN);
}

using testing::PauseSnapshots;
using testing::shows;

class MainMenuTest : public testing::EditSessionTest {
protected:
    static std::optional<int> run_menu()
    {
        return run([] { main_menu_loop(false); });
    }

    // The row and column where `text` begins on the screen; (-1, -1) when it is not shown.
    std::pair<int, int> find(std::string_view text) const
    {
        const auto rows = dev.text();
        for (std::size_t row = 0; row < rows.size(); ++row)
            if (const auto at = rows[row].find(text); at != std::string::npos)
                return {static_cast<int>(row), static_cast<int>(at)};
        return {-1, -1};
    }

    std::uint16_t attr_of(std::string_view text, int offset = 0) const
    {
        const auto [row, col] = find(text);
        return row < 0 ? 0 : dev.attr_at(col + offset, row);
    }
};

TEST_F(MainMenuTest, FirstPassShowsTheMainScreenWithInspectHighlighted)
{
    EXPECT_EQ(run_menu(), std::nullopt);
    EXPECT_EQ(cells(8, 10, 38), "V E L D O R    9    M A I N    M E N U");
    EXPECT_EQ(dev.attr_at(8, 10), colour_menu_bold);
    const struct {
        int row;
        const char* text;
    } guide[] = {
        {14, "Use arrow keys or mouse to select as required"},
        {15, "Input->Add on Edit to add entries"},
        {16, "Save/Quit->Exit and Save to quit"},
        {18, "Single key shortcuts: Inspect, Add/Edit, RTF file, Text file, Add only"},
        {19, "Output, Backup, Read VBK, Sort, Merge, Combined Sort/merge, Utilities"},
        {20, "Write to disk, New Index, Options, Quit, Delete"},
        {22, "Menu key shortcuts: Use <ALT><SHIFT><letter> for top line menu"},
        {23, "                    Use <ALT><letter> for items in drop-down menus"},
    };
    for (const auto& line : guide)
        EXPECT_EQ(cells(8, line.row, static_cast<int>(std::string(line.text).size())), line.text);
    EXPECT_EQ(dev.attr_at(8, 14), colour_question);
    EXPECT_EQ(dev.attr_at(8, 18), colour_emphasis);       // "Single key shortcuts: I"
    EXPECT_EQ(dev.attr_at(8 + 23, 18), colour_information);  // "nspect"
    EXPECT_EQ(dev.attr_at(8 + 35, 18), colour_emphasis);  // the E of Edit
    EXPECT_EQ(bottom_row().rfind("Disk space available = ", 0), 0u);
    EXPECT_EQ(dev.attr_at(0, screen_rows - 1), colour_information);
    // The strips on the left, bottom and right edges.
    EXPECT_EQ(dev.attr_at(0, 12), colour_popup);
    EXPECT_EQ(dev.attr_at(screen_cols - 1, 12), colour_popup);
    EXPECT_EQ(dev.attr_at(screen_cols - 10, screen_rows - 1), colour_popup);
    // The Input menu dropped down, Inspect highlighted.
    EXPECT_EQ(attr_of("Inspect", 1), colour_menu_selected);
    EXPECT_EQ(attr_of("Add on Edit", 1), colour_popup);
    EXPECT_EQ(start_mode, 1);
}

TEST_F(MainMenuTest, TheBottomRowReportsTheLastResult)
{
    const struct {
        std::int32_t mode;
        const char* text;
        const std::uint16_t* colour;  // the status line's own is its concern
    } cases[] = {
        {MSG_SORT_COMPLETED, " Sort completed", nullptr},
        {42, " Longest entry was 42 characters", &colour_error},
        {0, "Disk space available = ", &colour_information},
        {1, "Disk space available = ", &colour_information},
    };
    for (const auto& c : cases) {
        start_mode = c.mode;
        run_menu();
        EXPECT_EQ(bottom_row().rfind(c.text, 0), 0u) << c.mode << ": " << bottom_row();
        if (c.colour) {
            EXPECT_EQ(dev.attr_at(1, screen_rows - 1), *c.colour) << c.mode;
        }
        EXPECT_EQ(start_mode, 1);
    }
}

TEST_F(MainMenuTest, AutomaticSortShowsTheMemoryInUse)
{
    INSTASORT = 1;
    layout_memory_pool();
    run_menu();
    const std::string totals = "Average entry length 21.  Total entries/Maximum 0/" +
                               std::to_string(entry_capacity);
    EXPECT_TRUE(screen_shows(totals)) << totals;
    EXPECT_NE(bottom_row().find(".  RAM available: "), std::string::npos);
    EXPECT_EQ(AV_LENGTH, 21);

}

// Exit and Save that could not write the pool on a full disk comes back with a long message:
// it stays whole, and the totals are shown all the same.
TEST_F(MainMenuTest, AFullDisksMessageIsShownWholeBesideTheMemoryInUse)
{
    INSTASORT = 1;
    layout_memory_pool();
    start_mode = MSG_DISK_FULL_WRITE_BACKUP;
    run_menu();
    EXPECT_EQ(bottom_row().rfind(" Disk full; unable to save index; write a backup file", 0), 0u)
        << bottom_row();
    EXPECT_TRUE(screen_shows("Average entry length 21.  Total entries/Maximum 0/"));
}

// Under automatic sort a message reported on the bottom row keeps the row to itself: the free
// memory, which continues the disk space, does not follow it as if it were its end.
TEST_F(MainMenuTest, AMessageKeepsTheBottomRowToItselfBesideTheMemoryInUse)
{
    INSTASORT = 1;
    layout_memory_pool();
    for (const std::int32_t mode : {MSG_READING_BACKUP_INTERRUPTED, MSG_SORT_COMPLETED}) {
        start_mode = mode;
        run_menu();
        EXPECT_EQ(bottom_row().find("RAM available"), std::string::npos) << bottom_row();
        EXPECT_TRUE(screen_shows("Average entry length 21.  Total entries/Maximum 0/"));
    }
    EXPECT_EQ(bottom_row(), " Sort completed");
    // The next pass shows the disk space with the free memory after it.
    run_menu();
    EXPECT_EQ(bottom_row().rfind("Disk space available = ", 0), 0u) << bottom_row();
    EXPECT_NE(bottom_row().find(" bytes.  RAM available: "), std::string::npos) << bottom_row();
}

// Items whose condition fails do nothing and say nothing; the next pass comes at once.
TEST_F(MainMenuTest, ConditionalItemsAreSilentWhenTheirConditionFails)
{
    struct Case {
        const char* what;
        std::int16_t alphabetical;
        std::int16_t automatic_sort;
        std::function<void()> keys;
    };
    const std::vector<Case> cases = {
        {"Sort with options, S", 0, 0, [&] { dev.type("s"); }},
        {"Merge with options, M", 0, 0, [&] { dev.type("m"); }},
        {"Combined sort and merge, C", 0, 0, [&] { dev.type("c"); }},
        {"Read backup, R", 0, 0, [&] { dev.type("r"); }},
        {"Read, no checks", 0, 0, [&] { choose(dev, 0, 4); }},
        {"Convert to page number order", 0, 0, [&] { choose(dev, 3, 2); }},
        {"Export page order text file", 0, 0, [&] { choose(dev, 3, 4); }},
        {"Convert to alphabetical order", 1, 0, [&] { choose(dev, 3, 3); }},
        {"Write to disk, W", 1, 0, [&] { dev.type("w"); }},
        {"Forget and Quit", 1, 0, [&] { choose(dev, 5, 1); }},
    };
    for (const Case& c : cases) {
        ALLOW_SORT = c.alphabetical;
        INSTASORT = c.automatic_sort;
        reset_key_reader();
        c.keys();
        EXPECT_EQ(run_menu(), std::nullopt) << c.what;
        EXPECT_EQ(bottom_row().rfind("Disk space available = ", 0), 0u) << c.what;
        EXPECT_FALSE(screen_shows("Loading")) << c.what;
        EXPECT_FALSE(exists("BOOK.tmp")) << c.what;
    }
}

TEST_F(MainMenuTest, AfterEscTheBarItselfIsCurrent)
{
    dev.key(VK_ESCAPE);
    run_menu();
    EXPECT_TRUE(screen_shows("Inspect"));  // Input's drop-down shown, but not entered
    EXPECT_EQ(attr_of("Inspect", 1), colour_popup);
    EXPECT_EQ(attr_of("Input", 1), colour_menu_selected);
}

TEST_F(MainMenuTest, AnItemIsHighlightedAgainWhenItsScreenReturns)
{
    const PauseSnapshots pauses(dev);
    dev.key(VK_RIGHT).key(VK_RIGHT).key(VK_RIGHT).key(VK_RIGHT).key(VK_DOWN).key(VK_RETURN);
    dev.idle(2000).key(VK_RETURN);  // General Options 2 left with Enter
    EXPECT_EQ(run_menu(), std::nullopt);
    ASSERT_EQ(pauses.shots().size(), 1u);
    EXPECT_TRUE(shows(pauses.shots()[0], "V E L D O R  G E N E R A L  O P T I O N S  M E N U  2"));
    EXPECT_EQ(attr_of("General Options 2", 1), colour_menu_selected);
    EXPECT_EQ(attr_of("General Options 1", 1), colour_popup);
}

TEST_F(MainMenuTest, AHelpPageLeavesANoteForOnePass)
{
    const PauseSnapshots pauses(dev);
    dev.key(VK_LEFT).key(VK_DOWN).key(VK_RETURN);  // Help, Quickstart Help
    dev.idle(2000).key(VK_ESCAPE);
    EXPECT_EQ(run_menu(), std::nullopt);
    ASSERT_EQ(help.spawned.size(), 1u);
    EXPECT_NE(help.spawned[0].back().find("veldor_quick_start.htm"), std::string::npos);
    // The pass after the help page shows the note...
    ASSERT_EQ(pauses.shots().size(), 1u);
    const std::string& row = pauses.shots()[0][11];
    const std::size_t at = row.find("Note that help windows may");
    ASSERT_NE(at, std::string::npos);
    // Its column: the characters before it (UTF-8 continuation bytes are not characters).
    const auto column = std::count_if(row.begin(), row.begin() + static_cast<long>(at),
                                      [](char c) { return (c & 0xC0) != 0x80; });
    EXPECT_EQ(column, screen_cols - 29);  // inside the box that stands at screen_cols - 30
    EXPECT_TRUE(shows(pauses.shots()[0], "appear behind this one"));
    // ...and the pass after that no longer.
    EXPECT_FALSE(screen_shows("Note that help windows may"));
}

// Sort, merge and both run in the program and report on the main screen's bottom row.
TEST_F(MainMenuTest, SortAndMergeReportOnTheMainScreen)
{
    for (const char* text : {"axe 3", "apple 5", "apple 2"})
        add(text);
    const struct {
        const char* keys;
        const char* report;
    } cases[] = {
        {"ss", " Sort completed"},           // Sort with options, then S at the sort menu
        {"ms", " Merge completed"},          // Merge with options, then S at the merge menu
        {"c", " Sort/merge completed"},
    };
    for (const auto& c : cases) {
        reset_key_reader();
        dev.type(c.keys);
        EXPECT_EQ(run_menu(), std::nullopt) << c.keys;
        EXPECT_EQ(bottom_row().rfind(c.report, 0), 0u) << c.keys << ": " << bottom_row();
        EXPECT_EQ(entry_count, 4 - (c.keys[0] == 's' ? 0 : 1)) << c.keys;
    }
    EXPECT_EQ(disk_batch(1), (testing::Texts{"apple 2, 5", "axe 3"}));
}

// An abandoned sort reports nothing as completed, and no merge follows it.
TEST_F(MainMenuTest, AnAbandonedSortIsNotReportedCompleted)
{
    for (const char* text : {"axe 3", "apple 5", "apple 2"})
        add(text);
    dev.type("c").key(VK_F1).type("y");
    EXPECT_EQ(run_menu(), std::nullopt);
    EXPECT_EQ(bottom_row().rfind("Disk space available = ", 0), 0u) << bottom_row();
    EXPECT_EQ(disk_batch(1), (testing::Texts{"axe 3", "apple 5", "apple 2"}));
    EXPECT_EQ(entry_count, 4);
}

TEST_F(MainMenuTest, WriteToDiskSavesThePoolAndKeepsIt)
{
    add("apple");
    INSTASORT = 1;
    layout_memory_pool();
    add("avocado");
    dev.type("w");
    EXPECT_EQ(run_menu(), std::nullopt);
    EXPECT_EQ(bottom_row().rfind(" Index written to disk", 0), 0u) << bottom_row();
    EXPECT_EQ(disk_batch(1), (testing::Texts{"apple", "avocado"}));
    EXPECT_EQ(memory_batch(1), (testing::Texts{"apple", "avocado"}));
    EXPECT_FALSE(pool_modified);
}

// Options, Autocomplete/Authority Table opens the authority table's options; Enter leaves them
// for the menu.
TEST_F(MainMenuTest, AuthorityTableItemOpensItsOptions)
{
    const PauseSnapshots pauses(dev);
    choose(dev, 4, 6);
    dev.idle(2000).key(VK_RETURN).idle(2000).key(VK_ESCAPE);
    EXPECT_EQ(run_menu(), std::nullopt);
    ASSERT_EQ(pauses.shots().size(), 2u);
    EXPECT_TRUE(shows(pauses.shots()[0], "AUTHORITY TABLE OPTIONS MENU"));
    EXPECT_FALSE(shows(pauses.shots()[1], "AUTHORITY TABLE OPTIONS MENU"));
}

// Inspect lists the index from its first entry; Add on Edit opens the entry line under the
// list, and its entry is stored in its batch at once.
TEST_F(MainMenuTest, InspectAndAddOnEditOpenTheListOfEntries)
{
    add("axe, 3");
    const PauseSnapshots pauses(dev);
    choose(dev, 0, 0);
    // Back in the menu, Inspect is highlighted again.
    dev.idle(2000).key(VK_F1).idle(2000);
    choose(dev, 0, 1);
    dev.idle(2000).type("bee, 4\r").idle(2000).key(VK_F1).idle(2000).key(VK_F1);
    dev.idle(2000).key(VK_ESCAPE);
    EXPECT_EQ(run_menu(), std::nullopt);
    ASSERT_GE(pauses.shots().size(), 3u);
    EXPECT_TRUE(shows(pauses.shots()[0], "1   axe, 3"));
    EXPECT_TRUE(shows(pauses.shots()[0], "Ready ==>"));
    EXPECT_TRUE(shows(pauses.shots()[2], "Type entries; F1 when done."));
    EXPECT_TRUE(shows(pauses.shots()[3], "2   bee, 4"));
    EXPECT_EQ(disk_batch(2), (testing::Texts{"bee, 4"}));
    EXPECT_EQ(entry_count, 3);
}

TEST_F(MainMenuTest, AddOnlyOpensTheAddScreenAndItsEntriesReachTheBatches)
{
    const PauseSnapshots pauses(dev);
    choose(dev, 0, 2);
    dev.type("axe, 3\r").idle(2000).key(VK_F1).idle(2000).key(VK_ESCAPE);
    EXPECT_EQ(run_menu(), std::nullopt);
    ASSERT_FALSE(pauses.shots().empty());
    EXPECT_TRUE(shows(pauses.shots()[0], "Enter ? for help, ?? more help.")) << pauses.shots()[0][2];
    EXPECT_EQ(disk_batch(1), (testing::Texts{"axe, 3"}));
    EXPECT_EQ(entry_count, 2);
}

TEST_F(MainMenuTest, HelpItemsOpenTheirPages)
{
    for (int item = 0; item < 7; ++item) {
        reset_key_reader();
        choose(dev, 6, item);
        run_menu();
    }
    ASSERT_EQ(help.spawned.size(), 7u);
    const char* pages[] = {"main_menu_help.htm", "veldor_quick_start.htm", "help_contents.htm",
                           nullptr, nullptr, nullptr, "help_page_not_ready.htm"};
    for (int item = 0; item < 7; ++item)
        if (pages[item]) {
            EXPECT_NE(help.spawned[static_cast<std::size_t>(item)].back().find(pages[item]),
                      std::string::npos)
                << item;
        }
    // The pages with an anchor go through the redirecting page, which names them.
    EXPECT_NE(folder.read("redirect.htm").find("Positioning_the_VELDOR_window"),
              std::string::npos);
}

TEST_F(MainMenuTest, SwitchItemsSetTheirSettings)
{
    CUMULATIVE_BACKUP = 0;
    choose(dev, 2, 1);
    dev.type("n");  // not as the default
    run_menu();
    EXPECT_EQ(CUMULATIVE_BACKUP, 1);
    EXPECT_FALSE(exists("default9.op9"));

    reset_key_reader();
    choose(dev, 2, 2);
    dev.type("y").key(VK_RETURN);  // as the default, in the index's folder
    run_menu();
    EXPECT_EQ(CUMULATIVE_BACKUP, 0);
    EXPECT_TRUE(exists("default9.op9"));

    reset_key_reader();
    choose(dev, 4, 11);
    dev.type("n");
    run_menu();
    for (const std::int16_t* flag : {&USE_AUTHORITY_TABLE, &REGENERATE_AUTHORITY_TABLE,
                                     &LINK_CURRENT_TABLE_OF_AUTHORITIES, &AUTOCOMPLETE_ON})
        EXPECT_EQ(*flag, 0);
    reset_key_reader();
    choose(dev, 4, 10);
    dev.type("n");
    run_menu();
    for (const std::int16_t* flag : {&USE_AUTHORITY_TABLE, &REGENERATE_AUTHORITY_TABLE,
                                     &LINK_CURRENT_TABLE_OF_AUTHORITIES, &AUTOCOMPLETE_ON})
        EXPECT_EQ(*flag, 1);
}

// The Font item keeps the settings in veldor.ini and leaves the index for the font program:
// code 24 for Lucida Console (no face saved), with the hand-over file.
TEST_F(MainMenuTest, FontWritesTheIniFileAndLeavesForTheFontProgram)
{
    leave_index_for_font = [](int code) { leave_index(code, 0, index_path); };
    choose(dev, 4, 12);
    EXPECT_EQ(run_menu(), 24);
    EXPECT_TRUE(exists("veldor.ini"));
    EXPECT_EQ(read_handover_file(index), 24);
}

TEST_F(MainMenuTest, BackupIndexReportsOnTheBottomRow)
{
    dev.type("b").key(VK_F1);  // the backup's name abandoned
    EXPECT_EQ(run_menu(), std::nullopt);
    EXPECT_EQ(bottom_row().rfind(" Writing backup file interrupted", 0), 0u) << bottom_row();
}

struct HandOverCase {
    const char* what;
    std::function<void(MemoryDevice&)> keys;
    int code;
    const char* announcement;
    std::int16_t alphabetical = 1;
};

void PrintTo(const HandOverCase& c, std::ostream* out) { *out << c.what; }

class MainMenuHandOverTest : public MainMenuTest,
                             public ::testing::WithParamInterface<HandOverCase> {};

TEST_P(MainMenuHandOverTest, ExitsWithItsCodeAndTheHandOverFile)
{
    const HandOverCase& c = GetParam();
    ALLOW_SORT = c.alphabetical;
    c.keys(dev);
    EXPECT_EQ(run_menu(), c.code);

    // The page sort's, the printing's and the utilities' status is their program's to write,
    // once it is done.
    const bool pending =
        c.code == EXIT_TO_PAGE_ORDER || c.code == EXIT_PRINT || c.code == EXIT_UTILITIES;
    EXPECT_EQ(read_handover_file(index), pending ? JOB_PENDING_STATUS : c.code);
    if (*c.announcement) {
        EXPECT_TRUE(screen_shows(c.announcement)) << c.announcement;
    }
    EXPECT_TRUE(exists("BOOK.vd9"));
}

const HandOverCase hand_over_cases[] = {
    {"Quick RTF file", [](MemoryDevice& d) { d.type("f"); }, 14, "Loading printing subprogram"},
    {"Quick Text file", [](MemoryDevice& d) { d.type("t"); }, 15, "Loading printing subprogram"},
    {"Main Output/Print", [](MemoryDevice& d) { d.type("p"); }, 7, "Loading printing subprogram"},
    {"Utilities Menu", [](MemoryDevice& d) { d.type("u"); }, 10, "Loading utility subprogram"},
    {"Read backup", [](MemoryDevice& d) { d.type("r"); }, 13,
     "Loading utility subprogram for reading"},
    {"Import file", [](MemoryDevice& d) { choose(d, 0, 5); }, 17, ""},
    {"Database/text output", [](MemoryDevice& d) { choose(d, 1, 3); }, 16, ""},
    {"Convert to page number order", [](MemoryDevice& d) { choose(d, 3, 2); }, 11, ""},
    {"Convert to alphabetical order", [](MemoryDevice& d) { choose(d, 3, 3); }, 19, "", 0},
    {"Export page order text file", [](MemoryDevice& d) { choose(d, 3, 4); }, 20, ""},
    {"Print with options", [](MemoryDevice& d) { choose(d, 4, 5); }, 7,
     "Loading printing subprogram"},
    {"Delete an index", [](MemoryDevice& d) { d.type("dy"); }, 18, ""},
    {"Rename Index", [](MemoryDevice& d) { choose(d, 5, 6); d.type("y"); }, 21, ""},
};

std::string case_name(const ::testing::TestParamInfo<HandOverCase>& info)
{
    std::string name;
    for (const char* c = info.param.what; *c; ++c)
        if (std::isalnum(static_cast<unsigned char>(*c)))
            name += *c;
    return name;
}

INSTANTIATE_TEST_SUITE_P(Items, MainMenuHandOverTest, ::testing::ValuesIn(hand_over_cases),
                         case_name);

TEST_F(MainMenuTest, DeleteAndRenameDeclinedStayInTheMenu)
{
    dev.type("dn");
    EXPECT_EQ(run_menu(), std::nullopt);
    EXPECT_FALSE(exists("BOOK.tmp"));
}

}  // namespace
}  // namespace veldor
