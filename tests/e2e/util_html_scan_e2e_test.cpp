// vd9util's HTML scan run as the user runs it, headless: pages made by hand and by Python's
// documentation tool are scanned into an entries file beside the index, byte for byte as
// expected, whose links each name a target the pages have; the entries are loaded into the
// index, and a second scan adds nothing.

#include "expected_files.h"
#include "util_program_fixture.h"
#include "text_contains.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <sstream>
#include <string>
#include <vector>

namespace veldor {
namespace {

using testing::contains;

// The pages: the first one the selector proposes (the index's name), one with names and texts
// that need care, and the documentation tool's page in a subfolder.
constexpr const char* BOOK_PAGE = "<html><body><h1><a name=\"Intro\">Introduction</a></h1>\n";
constexpr const char* COWS_PAGE =
    "<html><body>\r\n"
    "<h1><A NAME=\"Calves\">Calves</A></h1>\r\n"
    "<p><a name=\"a&quot;&gt;b\">Quote &quot;q&quot;</a>\r\n"
    "<a name=\"caret^tilde~brace{\">Up^ and ~ and {x}</a>\r\n"
    "<a name=\"two words\">Two   words</a>\r\n"
    "<a name=\"caf&#233;\">Caf\xc3\xa9 au lait</a>\r\n"
    "<a name=\"unfinished\">never closed\r\n"
    "</body></html>\r\n";

// The scan's keys: the settings as they are, the count of links, the proposed first page, the
// pages of the folder and its subfolders, the count of pages.
constexpr const char* SCAN_KEYS = "H\nwait 100\nsnapshot settings\nEnter\nwait 100\nsnapshot links\n"
                                  "x\nwait 100\nEnter\nwait 100\nsnapshot extent\nf\nwait 100\n"
                                  "snapshot found\nx\n";

// The page and target of each link of the entries, percent-decoded.
std::vector<std::pair<std::string, std::string>> links_of(const std::string& entries)
{
    std::vector<std::pair<std::string, std::string>> links;
    std::istringstream lines(entries);
    for (std::string line; std::getline(lines, line);) {
        const std::size_t open = line.find("href=\"") + 6;
        const std::string target = line.substr(open, line.find('"', open) - open);
        std::string decoded;
        for (std::size_t i = 0; i < target.size(); ++i) {
            if (target[i] == '%') {
                decoded += static_cast<char>(std::stoi(target.substr(i + 1, 2), nullptr, 16));
                i += 2;
            } else {
                decoded += target[i];
            }
        }
        const std::size_t hash = decoded.find('#');
        links.emplace_back(decoded.substr(0, hash),
                           hash == std::string::npos ? "" : decoded.substr(hash + 1));
    }
    return links;
}

// A name as the pages write it in their markup.
std::string as_markup(const std::string& name)
{
    if (name == "a\">b")
        return "a&quot;&gt;b";
    if (name == "caf\xc3\xa9")
        return "caf&#233;";
    return name;
}

class UtilHtmlScanTest : public testing::UtilProgramTest {
protected:
    void make_pages()
    {
        folder.write("book.htm", BOOK_PAGE);
        folder.write("cows_and_pigs.htm", COWS_PAGE);
        std::filesystem::create_directories(folder / "sub");
        folder.write("sub/herd.html", testing::read_whole_file(std::string(VELDOR_E2E_FIXTURES) +
                                                               "/html/herd.html"));
    }
};

TEST_F(UtilHtmlScanTest, PagesAndTheirTargetsBecomeEntriesOnceEach)
{
    record_size = 200;
    make_index();
    make_pages();
    ASSERT_EQ(run_on_index(SCAN_KEYS), 0) << folder.read("dump.txt");
    EXPECT_TRUE(contains(screen("settings"), "SCAN HYPERTEXT SETTINGS MENU")) << screen("settings");
    EXPECT_TRUE(contains(screen("links"), "0 hypertext references found in existing index"))
        << screen("links");
    EXPECT_TRUE(contains(screen("extent"), "Scan all matching files in this folder and subfolders"))
        << screen("extent");
    EXPECT_TRUE(contains(screen("found"), "3 htm files found")) << screen("found");

    const std::string entries = folder.read("bookhtml.vbk");
    testing::expect_fixture(entries, "scan_entries.vbk");
    for (const auto& [page, name] : links_of(entries)) {
        SCOPED_TRACE(page + "#" + name);
        ASSERT_TRUE(std::filesystem::exists(folder / page));
        if (!name.empty()) {
            EXPECT_TRUE(contains(folder.read(page), "=\"" + as_markup(name) + "\">"));
        }
    }
    reset_library_state();
    EXPECT_EQ(read_handover_file(index()), 10);
    EXPECT_EQ(HTML_INDEX, 1);
    EXPECT_EQ(HTML_FOLDER, folder.path().string() + "/");
    const std::string book_batch = folder.read(batch_name(2));
    EXPECT_TRUE(contains(book_batch, "book, Introduction, <a href=\"book.htm#Intro\">[*]</a>"));

    // The index now holds every link: a second scan finds them all and adds nothing.
    std::map<int, std::string> before;
    for (int batch = 1; batch <= 11; ++batch)
        before[batch] = folder.read(batch_name(batch));
    ASSERT_EQ(run_on_index(SCAN_KEYS), 0) << folder.read("dump.txt");
    EXPECT_TRUE(contains(screen("links"), "13 hypertext references found in existing index"))
        << screen("links");
    EXPECT_EQ(folder.read("bookhtml.vbk"), "");
    for (int batch = 1; batch <= 11; ++batch)
        EXPECT_EQ(folder.read(batch_name(batch)), before.at(batch)) << batch;
}

// The scan of the first page alone, with `settings` typed in the settings menu.
std::string scan_first_page_keys(const std::string& settings)
{
    return "H\nwait 100\n" + settings + "Enter\nwait 100\nx\nwait 100\nEnter\nwait 100\ns\n"
           "wait 100\nx\n";
}

// A link the settings do not recognise: the page's own entry, which is only its link, is not
// written; its target's entry keeps its text.
TEST_F(UtilHtmlScanTest, APageEntryIsWrittenOnlyWithALinkTarget)
{
    make_index();
    folder.write("book.htm", BOOK_PAGE);
    ASSERT_EQ(run_on_index(scan_first_page_keys("E\nwait 100\nBackspace*40\ntype <link*</a>\n"
                                                "Enter\nwait 100\nsnapshot settings\n")),
              0)
        << folder.read("dump.txt");
    EXPECT_TRUE(contains(screen("settings"), "Text to recognize link <link*</a>"))
        << screen("settings");
    EXPECT_EQ(folder.read("bookhtml.vbk"),
              "book, Introduction, <a href=\"book.htm#Intro\">[*]</a>\n");
}

// A page whose target's entry fits the record of 100 only without its link.
const std::string LONG_TARGET_TEXT(70, 'x');
const std::string LONG_TARGET_PAGE = "<a name=\"long\">" + LONG_TARGET_TEXT + "</a>\n";

// A record made longer while the entries are loaded: the index keeps its hypertext mode and the
// folder scanned.
TEST_F(UtilHtmlScanTest, ALongerRecordDuringTheLoadKeepsTheHypertextSettings)
{
    make_index();
    folder.write("book.htm", LONG_TARGET_PAGE);
    ASSERT_EQ(run_on_index(scan_first_page_keys("") +
                           "wait 100\nsnapshot offer\nY\nwait 100\nY\nwait 100\n"
                           "Backspace*4\n2\n0\n0\nEnter\nwait 100\nx\n"),
              0)
        << folder.read("dump.txt");
    EXPECT_TRUE(contains(screen("offer"), "Do you want to change the record length (Y or N)?"))
        << screen("offer");
    reset_library_state();
    ASSERT_EQ(load_index_definition(index() + ".vd9"), 0);
    EXPECT_EQ(RECSIZE, 200);
    EXPECT_EQ(HTML_INDEX, 1);
    EXPECT_EQ(HTML_FOLDER, folder.path().string() + "/");
    EXPECT_TRUE(contains(folder.read(batch_name(2)), LONG_TARGET_TEXT));
}

// Without a longer record the entry is left out, and the box says so.
TEST_F(UtilHtmlScanTest, AnEntryTooLongWithItsLinkIsLeftOutWithoutALongerRecord)
{
    make_index();
    folder.write("book.htm", LONG_TARGET_PAGE);
    ASSERT_EQ(run_on_index(scan_first_page_keys("") + "wait 100\nN\nwait 100\nsnapshot left\nx\n"),
              0)
        << folder.read("dump.txt");
    EXPECT_TRUE(contains(screen("left"), "The line is left out: its link cannot be edited here"))
        << screen("left");
    EXPECT_FALSE(contains(screen("left"), "Utilities menu")) << screen("left");
    EXPECT_FALSE(contains(folder.read(batch_name(2)), LONG_TARGET_TEXT));
}

}  // namespace
}  // namespace veldor
