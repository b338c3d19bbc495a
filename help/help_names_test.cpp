// Every help page the programs open, and every place in a page they open it at, is in the help
// folder: the names are read from the programs' and libraries' code as it stands, so a page
// named in new code and not written fails here rather than in front of a user.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <regex>
#include <set>
#include <sstream>
#include <string>

namespace {

namespace fs = std::filesystem;

const fs::path source = VELDOR_SOURCE_DIR;
const fs::path help = VELDOR_HELP_DIR;

// The page the help module writes to reach an anchor, not a page of the help folder.
const std::set<std::string> not_help_pages = {"redirect.htm"};

std::string read_file(const fs::path& path)
{
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

bool is_test_file(const fs::path& path)
{
    const std::string name = path.filename().string();
    return name.ends_with("_test.cpp") || name.ends_with("_fixture.h");
}

// Each page named by a string literal of code ("page.htm" or "page.htm#anchor"), with the
// anchors asked for ("" for the page itself) and one file that names it. Comment lines hold
// examples, not pages.
std::map<std::string, std::map<std::string, std::string>> help_names_in_code()
{
    static const std::regex literal(R"re("([A-Za-z][A-Za-z0-9_]*\.htm)(#([^"]*))?")re");
    std::map<std::string, std::map<std::string, std::string>> names;
    for (const char* top : {"programs", "lib"}) {
        for (const auto& entry : fs::recursive_directory_iterator(source / top)) {
            const fs::path& path = entry.path();
            if (!entry.is_regular_file() || is_test_file(path) ||
                (path.extension() != ".cpp" && path.extension() != ".h"))
                continue;
            std::istringstream lines(read_file(path));
            for (std::string line; std::getline(lines, line);) {
                const auto code = line.find_first_not_of(" \t");
                if (code == std::string::npos || line.compare(code, 2, "//") == 0)
                    continue;
                for (std::sregex_iterator it(line.begin(), line.end(), literal), end; it != end;
                     ++it) {
                    const std::string page = (*it)[1];
                    if (!not_help_pages.contains(page))
                        names[page].emplace((*it)[3], fs::relative(path, source).string());
                }
            }
        }
    }
    return names;
}

TEST(HelpNames, TheCodeNamesTheHelpPagesTheProgramsOpen)
{
    const auto names = help_names_in_code();
    // The main menu's and the launcher's pages, and a page reached at an anchor, at least.
    EXPECT_TRUE(names.contains("main_menu_help.htm"));
    EXPECT_TRUE(names.contains("intro_screen_help.htm"));
    EXPECT_TRUE(names.at("intro_screen_help.htm").contains("Changing_the_screen_size_"));
    EXPECT_FALSE(names.contains("redirect.htm"));
}

TEST(HelpNames, EveryPageAndAnchorTheCodeNamesIsInTheHelpFolder)
{
    for (const auto& [page, anchors] : help_names_in_code()) {
        const fs::path file = help / page;
        if (!fs::is_regular_file(file)) {
            ADD_FAILURE() << "no help page " << page << " (named in "
                          << anchors.begin()->second << ")";
            continue;
        }
        const std::string text = read_file(file);
        EXPECT_NE(text.find("<title>"), std::string::npos) << page << " has no title";
        for (const auto& [anchor, named_in] : anchors) {
            if (!anchor.empty()) {
                EXPECT_NE(text.find("id=\"" + anchor + "\""), std::string::npos)
                    << page << " has no place id=\"" << anchor << "\" (named in " << named_in
                    << ")";
            }
        }
    }
}

// The pages are plain UTF-8 HTML a text browser shows: each is a whole page with its language
// and character set, and links only to pages that are there.
TEST(HelpNames, EveryPageIsACompletePageLinkingOnlyToPagesThatExist)
{
    static const std::regex link(R"re(href="([^"#:]+)(#[^"]*)?")re");
    int pages = 0;
    for (const auto& entry : fs::directory_iterator(help)) {
        if (entry.path().extension() != ".htm")
            continue;
        ++pages;
        const std::string text = read_file(entry.path());
        const std::string page = entry.path().filename().string();
        EXPECT_TRUE(text.starts_with("<!DOCTYPE html>")) << page;
        EXPECT_NE(text.find("<meta charset=\"utf-8\">"), std::string::npos) << page;
        EXPECT_NE(text.find("</html>"), std::string::npos) << page;
        for (std::sregex_iterator it(text.begin(), text.end(), link), end; it != end; ++it)
            EXPECT_TRUE(fs::exists(help / std::string((*it)[1])))
                << page << " links to " << (*it)[1] << ", which is not there";
    }
    EXPECT_GT(pages, 0);
}

}  // namespace
