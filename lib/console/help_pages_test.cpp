/*
 * Runs show_help and choose_help_program against a fake system and a scripted console, then
 * compares what was started, what was written to disk and what stands on the screen. The fixture
 * points the settings at a temporary folder and fixed paths; a test changes the fake's programs,
 * environment or pages, makes its call and reads the recorders. A box or window that waits for a
 * key when the script has none left ends in ScriptExhausted, which leaves it on the screen to be
 * examined. The recorders gather over calls, so loops clear them before each one.
 */
#include "console/help_pages.h"

#include "console/key_reader.h"
#include "console/keyboard_macros.h"
#include "console_fixture.h"
#include "indexdata/folders.h"
#include "indexdata/program_options.h"
#include "platform/files.h"
#include "platform/key_layout.h"
#include "platform/process.h"
#include "help_system_fake.h"
#include "temp_folder.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <vector>

namespace veldor {
namespace {

using namespace plat::con;
using Args = std::vector<std::string>;

// The redirect page as it must stand on disk (written in text mode: CR LF line ends).
std::string redirect_page(const std::string& link, const std::string& anchor)
{
    // Compared byte for byte with the file, so a changed space or line end fails the test. The
    // link stands twice: in the refresh, which acts after 0 seconds, and in the anchor a user can
    // click.
    return "<!DOCTYPE HTML PUBLIC \"-//W3C//DTD HTML 4.0 Transitional//EN\">\r\n"
           "<html>\r\n"
           "<head>\r\n"
           "<meta http-equiv=\"Content-Language\" content=\"en-gb\">\r\n"
           "<title>Veldor Redirect</title>\r\n"
           "<meta http-equiv=\"REFRESH\" content=\"0;url=" +
           link + "\"></HEAD>\r\n<BODY>\r\n<p>If you are not redirected to " + anchor +
           "<a href=\"" + link + "\"> Click Here</a></p>\r\n</BODY>\r\n</HTML>\r\n";
}

class HelpPagesTest : public testing::ConsoleTest {
protected:
    HelpPagesTest()
    {
        // The redirect page is written to default_dir, so it lands in the temporary folder, while
        // pages named without a folder resolve under the fixed /opt/veldor/help.
        default_dir = folder.path().string();
        program_dir = "/opt/veldor";
        HELP_BROWSER = "browser";
        // Both names can be found, so "browser" is chosen as configured, and a test that takes it
        // away falls back to xdg-open.
        system.found = {{"browser", "xdg-open"}};
    }
    testing::TempFolder folder;
    testing::HelpSystemFake system;
    // These references are short names for parts of the fake: assigning to found or clearing env
    // changes what the hooks answer in the next call.
    std::optional<std::set<std::string>>& found = system.found;
    std::map<std::string, std::string>& env = system.env;
    std::vector<Args>& spawned = system.spawned;
    std::vector<Args>& waited = system.waited;
    std::vector<std::string>& programs = system.programs;
};

TEST_F(HelpPagesTest, PageWithoutAnchorGoesToTheBrowserAsAFile)
{
    struct Case {
        std::string page;
        std::string folder;
        std::string target;
    };
    // An empty folder means the help folder under program_dir, an absolute one is used as it
    // stands, and a relative one is put after the current folder.
    const Case cases[] = {
        {"help_page_not_ready.htm", "", "/opt/veldor/help/help_page_not_ready.htm"},
        {"menus.htm", "/srv/manual", "/srv/manual/menus.htm"},
        {"menus.htm", "manual", plat::fs::current_folder() + "/manual/menus.htm"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.page + " in " + c.folder);
        spawned.clear();
        show_help(c.page, c.folder);
        EXPECT_EQ(spawned, (std::vector<Args>{{"browser", c.target}}));
    }
    // A page without an anchor needs no redirect, so none may have been written by the three
    // calls.
    EXPECT_FALSE(plat::fs::exists(folder / "redirect.htm"));
    EXPECT_TRUE(waited.empty());
}

TEST_F(HelpPagesTest, PageWithAnchorGoesThroughTheRedirectPage)
{
    const std::string cwd = plat::fs::current_folder();
    struct Case {
        std::string page;
        std::string folder;
        std::string link;
        std::string anchor;
    };
    // The page name ends at the first '#': "p.htm#x#y" gives the page p.htm and the anchor "x#y".
    const Case cases[] = {
        {"a.htm#b", "/srv/help", "file:///srv/help/a.htm#b", "b"},
        {"entry_structure_help.htm#If_the_last_part_of_the_entry_contains_a_number", "",
         "file:///opt/veldor/help/entry_structure_help.htm"
         "#If_the_last_part_of_the_entry_contains_a_number",
         "If_the_last_part_of_the_entry_contains_a_number"},
        // Backslashes become slashes; a relative folder is made absolute, as a URL needs.
        {"p.htm#x", "/srv/win\\style", "file:///srv/win/style/p.htm#x", "x"},
        {"p.htm#x#y", "docs", "file://" + cwd + "/docs/p.htm#x#y", "x#y"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.page);
        spawned.clear();
        show_help(c.page, c.folder);
        // Each case writes the same file again, so this also shows that the page of the case
        // before was replaced.
        EXPECT_EQ(folder.read("redirect.htm"), redirect_page(c.link, c.anchor));
        EXPECT_EQ(spawned, (std::vector<Args>{{"browser", folder / "redirect.htm"}}));
    }
}

TEST_F(HelpPagesTest, EmptyBrowserSettingFallsBackToTheDefault)
{
    HELP_BROWSER.clear();
    show_help("a.htm");
    // The default is written back into the setting itself, not just used for this call.
    EXPECT_EQ(HELP_BROWSER, "explorer.exe");
    // No such program here: the desktop's opener takes the page.
    EXPECT_EQ(spawned, (std::vector<Args>{{"xdg-open", "/opt/veldor/help/a.htm"}}));
}

TEST_F(HelpPagesTest, TextBrowserRunsInTheTerminalAndIsWaitedFor)
{
    // With the environment empty there is no display, which rules out programs that open a window;
    // lynx is what remains.
    env.clear();
    found = std::set<std::string>{"lynx"};
    // The second folder has spaces, quotes and a backslash at its end, the characters that quoting
    // for a command line can get wrong.
    const std::vector<std::string> folders = {"/srv/help", "/srv/odd \"name\" \\x\\"};
    for (const auto& f : folders) {
        SCOPED_TRACE(f);
        waited.clear();
        programs.clear();
        show_help("a b.htm", f);
        // An assertion that stops the test, because waited[0] is read below and would be out of
        // range on an empty list.
        ASSERT_EQ(waited.size(), 1u);
        EXPECT_EQ(programs, (std::vector<std::string>{"lynx"}));
        // The runner joins the arguments and splits them again: they must come back whole.
        std::string line = waited[0][0] + " " + waited[0][1];
        EXPECT_EQ(plat::proc::split_command_line(line), (Args{"lynx", f + "/a b.htm"}));
    }
    EXPECT_TRUE(spawned.empty());
}

TEST_F(HelpPagesTest, UnwritableRedirectIsReportedAndNothingStarts)
{
    // The folder does not exist, so the redirect page cannot be created there and the error is
    // ENOENT.
    default_dir = folder / "missing";
    const std::string file = default_dir + "/redirect.htm";
    const std::string report = "errno = " + std::to_string(ENOENT) + ", " + file;

    // Left open (no key), the box shows its message.
    EXPECT_THROW(show_help("a.htm#b"), ScriptExhausted);
    // The arguments of cells are column, row and count: the report begins at the top left, the
    // box's message at column 9 of row 11, 25 characters long.
    EXPECT_EQ(cells(0, 0, static_cast<int>(report.size())), report);
    EXPECT_EQ(cells(9, 11, 25), "Can't delete redirect.htm");

    // The second round starts from an empty screen and the top left corner, so that the report
    // found on row 0 is its own. The key closes the box, and show_help returns instead of
    // throwing.
    clear_screen();
    set_cursor(0, 0);
    dev.key(VK_F1);
    show_help("a.htm#b");
    EXPECT_EQ(dev.row_text(0), report);
    EXPECT_TRUE(spawned.empty());
    EXPECT_TRUE(waited.empty());
}

TEST_F(HelpPagesTest, AMissingPageIsReportedAndNothingStarts)
{
    // The file is looked for without its anchor, and the message names "gone.htm" without "#part".
    system.missing_pages = {"/opt/veldor/help/gone.htm"};
    EXPECT_THROW(show_help("gone.htm#part"), ScriptExhausted);
    // The rows are joined with line ends between them, so the message may stand on whichever row
    // it likes, but a phrase cannot match across two.
    std::string shown;
    for (int row = 0; row < 25; ++row)
        shown += dev.row_text(row) + "\n";
    EXPECT_NE(shown.find("There is no help page \"gone.htm\""), std::string::npos) << shown;
    EXPECT_NE(shown.find("in the help folder /opt/veldor/help"), std::string::npos) << shown;
    EXPECT_TRUE(spawned.empty());
    EXPECT_TRUE(waited.empty());
}

TEST_F(HelpPagesTest, WithNoProgramToShowItThePageScrollsInAWindowFromItsAnchor)
{
    // No display, and no text browser: neither the configured program nor the opener can show
    // anything.
    env.clear();
    found = std::set<std::string>{"firefox", "xdg-open"};
    std::string page = "<title>Screen help</title><h1>Screen help</h1>";
    for (int n = 1; n <= 40; ++n)
        page += "<p>Line " + std::to_string(n) + (n == 10 ? "</p><h2 id=keys>The keys</h2>" : "</p>");
    folder.write("screen.htm", page);
    // Column 3 of row 2 is the first cell of text inside the frame; the 12 cells include the
    // blanks after a short line.
    const auto first_text_row = [&] { return cells(3, 2, 12); };

    EXPECT_THROW(show_help("screen.htm#keys", folder.path().string()), ScriptExhausted);
    EXPECT_EQ(first_text_row(), "The keys    ");
    EXPECT_NE(dev.row_text(1).find(" Screen help "), std::string::npos);

    clear_screen();
    // Home goes to the top of the page even though the window opened at the anchor.
    dev.key(VK_HOME);
    EXPECT_THROW(show_help("screen.htm#keys", folder.path().string()), ScriptExhausted);
    EXPECT_EQ(first_text_row(), "Screen help ");

    clear_screen();
    // The row is taken before the window opens. Escape must put it back, and show_help then
    // returns without an exception.
    const std::string before = dev.row_text(2);
    dev.key(VK_END).key(VK_ESCAPE);
    show_help("screen.htm", folder.path().string());
    EXPECT_EQ(dev.row_text(2), before);
    EXPECT_TRUE(spawned.empty());
    EXPECT_TRUE(waited.empty());
}

// The window follows the terminal's size, its page wrapped again at the new width.
TEST_F(HelpPagesTest, TheHelpWindowFollowsTheScreensSize)
{
    env.clear();
    found = std::set<std::string>{};
    std::string words;
    for (int n = 1; n <= 30; ++n)
        words += "word" + std::to_string(n) + " ";
    folder.write("screen.htm", "<title>Screen help</title><p>" + words + "</p>");
    terminal_becomes({100, 30});
    EXPECT_THROW(show_help("screen.htm", folder.path().string()), ScriptExhausted);
    // The frame's corners and keys on the new edges; the first line as wide as the window.
    EXPECT_EQ(cells(98, 28, 1), "\u255d");
    EXPECT_NE(dev.row_text(28).find("Esc: leave"), std::string::npos) << dev.row_text(28);
    // The text is 94 columns wide. The words up to word14 take 88; a space and "word15" would make
    // 95, so that word goes to the next line and six blanks remain.
    EXPECT_EQ(cells(3, 2, 94),
              "word1 word2 word3 word4 word5 word6 word7 word8 word9 word10 word11 word12 word13 "
              "word14      ");
}

TEST(ChooseHelpProgram, FallsBackWhereTheConfiguredProgramIsMissing)
{
    struct Case {
        const char* what;
        std::string configured;
        std::map<std::string, std::string> env;
        std::set<std::string> found;
        // An empty HelpProgram, written {}, stands for no program being able to show the page.
        HelpProgram chosen;
    };
    const std::map<std::string, std::string> x11 = {{"DISPLAY", ":0"}};
    const std::map<std::string, std::string> none;
    // Without a display a text browser wins even over a configured program that is found, w3m
    // before lynx. With a display the configured program comes first, then xdg-open, then
    // $BROWSER, whose first name is taken from a list split at colons. That name is accepted here
    // without being found, whereas a text browser must be installed.
    const Case cases[] = {
        {"configured program found", "firefox", x11, {"firefox", "xdg-open"}, {"firefox", false}},
        {"Windows name: the opener", "explorer.exe", x11, {"xdg-open", "w3m"}, {"xdg-open", false}},
        {"Wayland is a display too", "explorer.exe", {{"WAYLAND_DISPLAY", "wayland-0"}},
         {"xdg-open", "w3m"}, {"xdg-open", false}},
        {"no opener: $BROWSER's first", "explorer.exe",
         {{"DISPLAY", ":0"}, {"BROWSER", "chromium:firefox"}}, {}, {"chromium", false}},
        {"nothing at all", "explorer.exe", x11, {}, {}},
        {"no display: w3m first", "explorer.exe", none, {"w3m", "lynx", "xdg-open"}, {"w3m", true}},
        {"no display: lynx", "explorer.exe", none, {"lynx", "xdg-open"}, {"lynx", true}},
        {"no display beats a window program", "firefox", none, {"firefox", "w3m"}, {"w3m", true}},
        {"no display, no text browser: none", "firefox", none, {"firefox", "xdg-open"}, {}},
        {"no display, nothing found", "explorer.exe", none, {}, {}},
        {"configured text browser", "/usr/local/bin/lynx", x11, {"/usr/local/bin/lynx", "w3m"},
         {"/usr/local/bin/lynx", true}},
        {"$BROWSER a text browser", "explorer.exe", {{"BROWSER", "elinks"}}, {"elinks"},
         {"elinks", true}},
        {"$BROWSER a text browser not installed", "explorer.exe", {{"BROWSER", "elinks"}}, {}, {}},
    };
    // This test has no fixture, so it sets up its own fake for the hooks that choose_help_program
    // asks; found and env are replaced for each case.
    testing::HelpSystemFake system;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        system.found = c.found;
        system.env = c.env;
        const HelpProgram chosen = choose_help_program(c.configured);
        EXPECT_EQ(chosen.name, c.chosen.name);
        EXPECT_EQ(chosen.in_terminal, c.chosen.in_terminal);
    }
}

}  // namespace
}  // namespace veldor
