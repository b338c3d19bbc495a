// The AUTHORITY TABLE OPTIONS MENU through the real vd9main, headless: its screen, the switches
// it sets and the option files it writes and reads (".au9", the older ".AUT"), and the table of
// authorities saved, loaded and sorted from it, with the files compared byte for byte with
// checked-in copies. Every index holds its creation query as entry 1, which never enters the
// table; the three entries stored here give the main headings Jones and Smith.

#include "edit_program_fixture.h"
#include "expected_files.h"
#include "option_key_line.h"
#include "text_contains.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <sstream>
#include <string>

namespace veldor {
namespace {

using testing::dumped_screen_row;
using testing::expect_fixture;

// From the main menu (the Input menu pulled down) to Options, Autocomplete/Authority Table.
const std::string open_menu = "wait 100\nRight*4\nDown*6\nEnter\n";
const std::string store_entries = "wait 100\nA\ntype Smith, John, 5\nEnter\ntype Smith, Mary, 7\n"
                                  "Enter\ntype Jones, 9\nEnter\nF1\n";
// Esc keeps the defaults in the index's folder.
const std::string save_defaults = "Esc\ni\n";
const std::string leave = "Enter\nQ\nEnter\n";

using testing::contains;

class EditAuthorityTest : public testing::EditProgramTest {
protected:
    std::string row(const std::string& label, int n) const
    {
        return dumped_screen_row(screen(label), n);
    }

    // The start of a menu line: its letter, its text and its value.
    std::string line(const std::string& label, char letter) const
    {
        std::string text = row(label, 2 + (letter - 'A'));
        return text.substr(0, text.find_last_not_of(' ', 60) + 1).substr(0, 60);
    }

    void run_session(const std::string& script)
    {
        ASSERT_EQ(run(script, {"-N" + index()}), 1) << folder.read("dump.txt");
    }

    // Sets a row of the index's definition file.
    void set_definition_row(const std::string& key, const std::string& value)
    {
        std::istringstream lines(folder.read("book.vd9"));
        std::string written;
        bool found = false;
        for (std::string text; std::getline(lines, text);) {
            std::istringstream words(text);
            std::string first;
            if (words >> first && first == key) {
                text = key + " " + value + (text.ends_with("\r") ? "\r" : "");
                found = true;
            }
            written += text + "\n";
        }
        ASSERT_TRUE(found) << key;
        folder.write("book.vd9", written);
    }

    // The defaults with the table neither linked nor regenerated: no table at start.
    void start_without_table()
    {
        folder.write("default9.au9",
                     "; No table\r\n" +
                         testing::option_key_line("LINK_CURRENT_TABLE_OF_AUTHORITIES", "0", 0, 1,
                                                  "") +
                         testing::option_key_line("REGENERATE_AUTHORITY_TABLE", "0", 0, 1, ""));
    }
};

TEST_F(EditAuthorityTest, TheMenuShowsItsLinesAndTheTableInUse)
{
    make_index();
    run_session(store_entries + open_menu + "snapshot menu\n" + leave);
    EXPECT_EQ(row("menu", 0), "                          AUTHORITY TABLE OPTIONS MENU");
    const char* lines[] = {
        "A - Generate table of authorities",
        "B - Use table of authorities? Yes",
        "C - Use non-hierarchical list? No",
        "D - Automatically add to table of authorities? No",
        "E - Automatically regenerate table of authorities? Yes",
        "F - Display autocomplete text on same line? No",
        "G - Save table of authorities",
        "H - Load table of authorities",
        "I - Link current table to this index Yes",
        "J - Sort table of authorities",
        "K - Use autocomplete on edit screen? No",
        "L - Insert heading at cursor? No",
        "M - Remove selecting text Yes",
        "N - Use <END> for autocomplete Yes",
        "O - Load Version 8 authority file",
        "P - Autocomplete box width 38",
    };
    for (const char* expected : lines)
        EXPECT_EQ(line("menu", expected[0]), expected);
    // On 25 rows the notes on the table stand beside the last lines, clear of the prompt.
    EXPECT_EQ(row("menu", 18), "Q - Autocomplete box height 8      Table prepared");
    EXPECT_EQ(row("menu", 19), "R - Authority Table Help           Number of main headings = 2");
    EXPECT_EQ(row("menu", 21), "Press <ESC> to save defaults, ? for help");
    EXPECT_EQ(row("menu", 22), "^L to load, $ to save named authority definition files");
    EXPECT_EQ(row("menu", 23), "Select feature(s) to change; press <ENTER> when done ==>");
}

// On a taller screen the notes stand near the bottom, under the prompt; a sort is reported once.
TEST_F(EditAuthorityTest, OnATallScreenTheNotesStandUnderThePrompt)
{
    make_index();
    run_session(store_entries + "resize 80 30\n" + open_menu + "J\nsnapshot sorted\nB\nEnter\n"
                "snapshot again\n" + leave);
    EXPECT_EQ(row("sorted", 26), "Current table of authorities has been sorted");
    EXPECT_EQ(row("sorted", 27), "Table prepared");
    EXPECT_EQ(row("sorted", 28), "Number of main headings = 2");
    EXPECT_EQ(row("again", 26), "");
    EXPECT_EQ(row("again", 27), "Table prepared");
}

// Adding each entry and regenerating after each entry exclude each other; the switches kept as
// the defaults are the file's, and a named file holds the same.
TEST_F(EditAuthorityTest, SwitchesKeptAsDefaultsAndUnderAName)
{
    make_index();
    run_session(open_menu + "D\ny\nsnapshot added\nE\ny\nsnapshot regenerated\nD\ny\nF\ny\nK\ny\n"
                "N\nDown\nEnter\nsnapshot changed\n" + save_defaults + "$\nEnter\nEnter\n" + leave);
    EXPECT_EQ(line("added", 'D'), "D - Automatically add to table of authorities? Yes");
    EXPECT_EQ(line("added", 'E'), "E - Automatically regenerate table of authorities? No");
    EXPECT_EQ(line("regenerated", 'D'), "D - Automatically add to table of authorities? No");
    EXPECT_EQ(line("regenerated", 'E'), "E - Automatically regenerate table of authorities? Yes");
    EXPECT_EQ(line("changed", 'N'), "N - Use <END> for autocomplete No");
    expect_fixture(folder.read("default9.au9"), "authority_changed.au9");
    expect_fixture(folder.read("book.au9"), "authority_changed.au9");

    // The next session starts with them.
    run_session(open_menu + "snapshot next\n" + leave);
    EXPECT_EQ(line("next", 'D'), "D - Automatically add to table of authorities? Yes");
    EXPECT_EQ(line("next", 'E'), "E - Automatically regenerate table of authorities? No");
}

// Ctrl-L loads a named ".au9"; O an older ".AUT" (the masks take either case).
TEST_F(EditAuthorityTest, OptionFilesOfBothKindsLoad)
{
    make_index();
    folder.write("house.AU9", "; House\r\n" +
                                  testing::option_key_line("DISPLAY_ON_LINE", "1", 0, 1, "") +
                                  testing::option_key_line("INSERT_AT_CURSOR", "1", 0, 1, ""));
    std::filesystem::copy_file(std::string(VELDOR_E2E_FIXTURES) + "/old_house.aut",
                               folder / "old_house.aut");
    run_session(open_menu + "Ctrl+L\nwait 100\nsnapshot named\ntype house.AU9\nEnter\n"
                "snapshot loaded\nO\nwait 100\nsnapshot old\ntype old_house.aut\nEnter\n"
                "snapshot old loaded\n" + save_defaults + leave);
    EXPECT_TRUE(contains(screen("named"), "house.AU9")) << screen("named");
    EXPECT_EQ(line("loaded", 'F'), "F - Display autocomplete text on same line? Yes");
    EXPECT_EQ(line("loaded", 'L'), "L - Insert heading at cursor? Yes");
    EXPECT_TRUE(contains(screen("old"), "old_house.aut")) << screen("old");
    EXPECT_EQ(line("old loaded", 'C'), "C - Use non-hierarchical list? Yes");
    EXPECT_EQ(line("old loaded", 'D'), "D - Automatically add to table of authorities? Yes");
    expect_fixture(folder.read("default9.au9"), "authority_from_aut.au9");
}

// Saved from the menu the table has CR LF line ends; linked, it is written again on leaving,
// with LF. A table loaded in its place holds a year in a heading and is sorted on request.
TEST_F(EditAuthorityTest, TablesSavedLoadedAndSorted)
{
    make_index();
    folder.write("other.toa", "Zeta\r\nBeta 1999\r\n_, sub\r\nAlpha\r\n");
    run_session(store_entries + open_menu + "G\nwait 100\nBackspace*8\ntype names\nEnter\n" + leave);
    expect_fixture(folder.read("names.toa"), "authority_names.toa");
    expect_fixture(folder.read("book.toa"), "authority_leaving.toa");

    run_session(open_menu + "H\ny\nwait 100\nBackspace*8\ntype other.toa\nEnter\ny\n"
                "snapshot sorted\nG\nwait 100\nBackspace*8\ntype sorted\nEnter\n" + leave);
    EXPECT_TRUE(contains(screen("sorted"), "Current table of authorities has been sorted"));
    EXPECT_TRUE(contains(screen("sorted"), "Number of main headings = 3"));
    expect_fixture(folder.read("sorted.toa"), "authority_sorted.toa");
}

// Without a table, linking, saving and sorting each say so; linking is turned off.
TEST_F(EditAuthorityTest, WithoutATableLinkSaveAndSortSaySo)
{
    make_index();
    start_without_table();
    // Linking set by a file while no table is in use.
    folder.write("link.au9", "; Linked\r\n" + testing::option_key_line(
                                                   "LINK_CURRENT_TABLE_OF_AUTHORITIES", "1", 0, 1,
                                                   ""));
    run_session(open_menu + "Ctrl+L\nwait 100\ntype link.au9\nEnter\nsnapshot start\nI\nwait 100\n"
                "snapshot link\nEsc\nG\nwait 100\nsnapshot save\nEsc\nJ\nwait 100\nsnapshot sort\n"
                "Esc\nsnapshot after\n" + leave);
    EXPECT_EQ(line("start", 'I'), "I - Link current table to this index Yes");
    for (const char* label : {"link", "save", "sort"})
        EXPECT_TRUE(contains(screen(label), "No table of authorities in use")) << label;
    EXPECT_EQ(line("after", 'I'), "I - Link current table to this index No");
    EXPECT_FALSE(contains(screen("after"), "has been sorted"));
    EXPECT_FALSE(contains(screen("after"), "Table prepared"));
}

// The Version 5 page checks keep autocomplete off: the table is not used, and an ".AUT" file
// is refused.
TEST_F(EditAuthorityTest, OldPageChecksKeepAutocompleteOff)
{
    make_index();
    set_definition_row("VERSION5_PAGE_CHECK", "1");
    std::filesystem::copy_file(std::string(VELDOR_E2E_FIXTURES) + "/old_house.aut",
                               folder / "old_house.aut");
    run_session(open_menu + "B\ny\nwait 100\nsnapshot use\nEsc\nsnapshot after use\nO\nwait 100\n"
                "type old_house.aut\nEnter\nwait 100\nsnapshot old\nEsc\nsnapshot after old\n" +
                leave);
    EXPECT_TRUE(contains(screen("use"), "Can't use autocomplete with Version 5 or 6 page checks"))
        << screen("use");
    EXPECT_EQ(line("after use", 'B'), "B - Use table of authorities? No");
    EXPECT_TRUE(contains(screen("old"), "Do not use autocomplete with Version 5 or 6 page checks"))
        << screen("old");
    EXPECT_EQ(line("after old", 'C'), "C - Use non-hierarchical list? No");
}

// A nested table loaded as a flat list, abandoned at the question: no table remains.
TEST_F(EditAuthorityTest, AFlatLoadAbandonedLeavesNoTable)
{
    make_index();
    start_without_table();
    folder.write("nested.toa", "Smith\r\n_, John\r\n");
    run_session(open_menu + "C\ny\nH\nwait 100\nBackspace*8\ntype nested.toa\nEnter\nwait 100\n"
                "snapshot question\nF1\nwait 100\nsnapshot refused\nEsc\nsnapshot after\n" + leave);
    EXPECT_TRUE(contains(screen("refused"), "Authority table not loaded")) << screen("refused");
    EXPECT_FALSE(contains(screen("after"), "Table prepared"));
}

}  // namespace
}  // namespace veldor
