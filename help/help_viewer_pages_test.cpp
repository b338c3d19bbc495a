// Every help page as the console's own window shows it, where no browser can: the words come
// out whole (no entity left as typed), every link is followed to the page it names, and the
// pages say what the screens do.

#include "console/help_pages.h"
#include "console/help_text.h"
#include "console_fixture.h"
#include "help_system_fake.h"
#include "platform/code_pages.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

namespace veldor {
namespace {

namespace fs = std::filesystem;

const fs::path pages_folder = VELDOR_HELP_DIR;

std::string page_html(const fs::path& path)
{
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

std::vector<fs::path> every_page()
{
    std::vector<fs::path> pages;
    for (const auto& entry : fs::directory_iterator(pages_folder))
        if (entry.path().extension() == ".htm")
            pages.push_back(entry.path());
    return pages;
}

std::string shown_utf8(std::u16string_view text)
{
    std::string out;
    for (char16_t c : text)
        plat::cp::append_utf8(out, c);
    return out;
}

class HelpViewerPagesTest : public testing::ConsoleTest {
protected:
    HelpViewerPagesTest()
    {
        // No display and no text browser: the page can only be shown in the console.
        system.env.clear();
        system.found = std::set<std::string>{};
    }
    testing::HelpSystemFake system;
};

TEST_F(HelpViewerPagesTest, EveryPageShowsItsWordsWithNoEntityLeftAsTyped)
{
    static const std::regex left_as_typed(R"(&#?[A-Za-z0-9]+;)");
    // The viewer's text width on the smallest screen.
    const int width = screen_cols - 6;
    const std::vector<fs::path> pages = every_page();
    ASSERT_FALSE(pages.empty());
    for (const fs::path& path : pages) {
        const HelpText text = help_page_text(page_html(path), {}, width);
        EXPECT_FALSE(text.title.empty()) << path.filename();
        for (const std::u16string& line : text.lines) {
            EXPECT_FALSE(std::regex_search(shown_utf8(line), left_as_typed))
                << path.filename() << ": " << shown_utf8(line);
            EXPECT_LE(line.size(), static_cast<std::size_t>(width)) << path.filename();
        }
    }
}

// What the screens do, as their pages say it, and what those pages once said that the programs
// do not do; the text is read as the window shows it, its lines joined.
TEST_F(HelpViewerPagesTest, PagesSayWhatTheScreensDo)
{
    const struct {
        const char* page;
        const char* text;
        bool said;
    } statements[] = {
        {"main_menu_help.htm", "Exit and Save (Q) saves the index and ends VELDOR", true},
        {"main_menu_help.htm", "and returns to the STARTUP screen", false},
        {"intro_screen_help.htm", "Exit and Save ends VELDOR", true},
        {"inspect_and_edit_help.htm", "Enter edits the highlighted entry", false},
        {"inspect_and_edit_help.htm", "Del deletes it", false},
        {"inspect_and_edit_help.htm", "Ctrl+U opens the menu bar at the top", true},
        {"inspect_and_edit_help.htm", "delete its whole text on the edit line", true},
        {"veldor_options_menu_1.htm", "Move with the arrow keys", false},
        {"menu_options_3_help.htm", "Replacing and expanding character codes", false},
        {"editing_keystrokes.htm", "Esc leaves the line without storing", false},
        {"add_characters.htm", "General Options 3 saves and loads it", false},
        {"backup.htm", "the number set in General Options 2", true},
        {"keystroke_shortcuts.htm", "Greek mode is on (General Options 1)", true},
        {"macros.htm", "and clears them", false},
        {"get_drive.htm", "Type the letter of the drive", false},
    };
    for (const auto& statement : statements) {
        const HelpText text =
            help_page_text(page_html(pages_folder / statement.page), {}, screen_cols - 6);
        std::string joined;
        for (const std::u16string& line : text.lines)
            joined += shown_utf8(line) + " ";
        EXPECT_EQ(joined.find(statement.text) != std::string::npos, statement.said)
            << statement.page << ": " << statement.text;
    }
}

// Each link, chosen with Tab as often as it is far down the page and followed with Enter,
// brings up the page it names, under that page's title.
TEST_F(HelpViewerPagesTest, EveryLinkOfEveryPageIsFollowedToThePageItNames)
{
    int followed = 0;
    for (const fs::path& path : every_page()) {
        const std::string page = path.filename().string();
        const std::string html = page_html(path);
        const HelpText text = help_page_text(html, {}, screen_cols - 6);
        std::size_t written = 0;
        for (std::size_t at = html.find("<a href="); at != std::string::npos;
             at = html.find("<a href=", at + 1))
            ++written;
        EXPECT_EQ(text.links.size(), written) << page << ": a link the window cannot follow";
        for (std::size_t link = 0; link < text.links.size(); ++link) {
            const std::string& target = text.links[link];
            const std::string target_page =
                target.starts_with('#') ? page : target.substr(0, target.find('#'));
            const std::string title =
                shown_utf8(help_page_text(page_html(pages_folder / target_page), {}, 70).title);
            SCOPED_TRACE(page + " -> " + target);
            for (std::size_t tab = 0; tab <= link; ++tab)
                dev.key(plat::con::VK_TAB);
            dev.key(plat::con::VK_RETURN);
            EXPECT_THROW(show_help(page, pages_folder.string()), plat::con::ScriptExhausted);
            EXPECT_NE(dev.row_text(1).find(" " + title + " "), std::string::npos)
                << dev.row_text(1);
            clear_screen();
            ++followed;
        }
    }
    EXPECT_GT(followed, 30);
}

}  // namespace
}  // namespace veldor
