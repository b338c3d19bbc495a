// vd9print's View paged through headless, screen page by screen page, over indexes whose long
// entries (page lists of several lines, two records joined into one entry) meet the foot of the
// screen: every page keeps its prompt row, and the pages together show the whole output, each
// line once and in order, as the quick text file of the same index and layout holds it.

#include "print_program_fixture.h"

#include "options/layout_file.h"
#include "options/layout_options.h"

#include <gtest/gtest.h>

#include <cctype>
#include <cstdio>
#include <filesystem>
#include <map>
#include <sstream>
#include <string>
#include <vector>

namespace veldor {
namespace {

namespace fs = std::filesystem;
using Batches = std::map<int, std::vector<std::string>>;

constexpr const char* PROMPT = "Press <ENTER> for next page or F1 to stop ==>";
// More screen pages than any case shows: the key after View's last page leaves its menu.
constexpr int MOST_PAGES = 60;

std::string page_list(int from, int to)
{
    std::string text;
    for (int page = from; page <= to; ++page)
        text += ", " + std::to_string(page);
    return text;
}

std::string numbered(const char* name, int number)
{
    char text[32];
    std::snprintf(text, sizeof text, "%s%03d", name, number);
    return text;
}

// `apples` short entries, then one heading whose page references fill two records (joined
// into one entry of several lines), then one more.
Batches joined_entry_after(int apples)
{
    Batches batches;
    for (int i = 1; i <= apples; ++i)
        batches[1].push_back(numbered("Apple", i) + ", " + std::to_string(i));
    batches[2] = {"Banana" + page_list(100, 154), "Banana" + page_list(155, 209)};
    batches[3] = {"Cherry, 5"};
    return batches;
}

// On 80 x 25 the joined entry runs from row 18 past the screen's foot.
Batches joined_entry_at_the_foot() { return joined_entry_after(17); }

// Short and long entries mixed, some with subheadings and some of two joined records, so that
// long entries meet the foot of pages of every height at different rows.
Batches mixed_lengths()
{
    Batches batches;
    std::vector<std::string>& entries = batches[9];
    for (int i = 1; i <= 90; ++i) {
        const std::string heading = numbered("salt", i);
        if (i % 4 != 0) {
            entries.push_back(heading + ", " + std::to_string(i));
            continue;
        }
        const int length = 8 + (i * 7) % 45;
        entries.push_back(heading + page_list(100, 100 + length));
        if (i % 8 == 0)
            entries.push_back(heading + page_list(200, 200 + length));
        if (i % 12 == 0)
            entries.push_back(heading + ", grain" + page_list(300, 300 + length));
    }
    return batches;
}

struct ViewCase {
    const char* name;
    void (*set)();
    Batches (*entries)();
    int cols;
    int rows;
    // At the prompt of page `at_page`: the terminal resized to `new_cols` x `new_rows` while
    // View waits there, or, with `resume`, F1 and R in place of Enter.
    int at_page = 0;
    int new_cols = 0;
    int new_rows = 0;
    bool resume = false;
};

class ViewPagesTest : public testing::PrintProgramTest {
protected:
    void prepare(const ViewCase& c)
    {
        for (const auto& entry : fs::directory_iterator(folder.path()))
            fs::remove_all(entry.path());
        record_size = 400;
        make_index(7, c.entries());
        reset_layout_options();
        c.set();
        ASSERT_TRUE(write_layout_file(folder / "default9.lay"));
        reset_layout_options();
        for (const char* name : {"TXTDEFAULT.VWP", "TXTDEFAULT.QSU"})
            fs::copy_file(fs::path(VELDOR_BIN_DIR) / name, folder.path() / name);
    }

    // The quick text file of the index, without the heading it begins with.
    std::string quick_text()
    {
        EXPECT_EQ(run_on_index("wait 100\nEnter\n", {"-T"}), 0);
        std::string text = folder.read("book.000.TXT");
        const std::string heading = folder.read("book.HED").substr(2);
        EXPECT_TRUE(text.starts_with(heading)) << text.substr(0, 200);
        return text.substr(heading.size());
    }

    // View paged through with Enter: the rows above the prompt of each screen page, in order.
    // Each page's prompt row must be the prompt alone.
    std::vector<std::string> viewed_lines(const ViewCase& c)
    {
        std::string script =
            "size " + std::to_string(c.cols) + " " + std::to_string(c.rows) + "\nwait 100\nV\n";
        for (int page = 1; page <= MOST_PAGES; ++page) {
            script += "wait 100\n";
            if (page == c.at_page && c.new_rows > 0)
                script += "resize " + std::to_string(c.new_cols) + " " +
                          std::to_string(c.new_rows) + "\n";
            script += "snapshot " + std::to_string(page) + "\n";
            script += page == c.at_page && c.resume ? "F1\nwait 100\nR\n" : "Enter\n";
        }
        EXPECT_EQ(run_on_index(script), 0);
        std::vector<std::string> lines;
        for (int page = 1; page <= MOST_PAGES; ++page) {
            std::vector<std::string> rows;
            std::istringstream shown(screen(std::to_string(page)));
            for (std::string row; std::getline(shown, row);)
                rows.push_back(row);
            if (rows.empty() || !rows.back().starts_with("Press <ENTER>"))
                return lines;  // View has ended: the output menu
            EXPECT_EQ(rows.back(), PROMPT) << "page " << page;
            lines.insert(lines.end(), rows.begin(), rows.end() - 1);
        }
        ADD_FAILURE() << "View still shows pages after " << MOST_PAGES;
        return lines;
    }
};

// The text without its blanks and line ends: the same for a text however its lines wrap.
std::string without_blanks(const std::string& text)
{
    std::string kept;
    for (const char c : text)
        if (!std::isspace(static_cast<unsigned char>(c)))
            kept += c;
    return kept;
}

// Where two texts part, with what each holds from a little before there.
std::string first_difference(const std::string& shown, const std::string& expected)
{
    std::size_t at = 0;
    while (at < shown.size() && at < expected.size() && shown[at] == expected[at])
        ++at;
    const std::size_t from = at < 40 ? 0 : at - 40;
    return "shown:    ..." + shown.substr(from, 120) + "\nexpected: ..." +
           expected.substr(from, 120);
}

TEST_F(ViewPagesTest, EveryLineIsShownOnceWithThePromptRowKept)
{
    // Page 1 of the joined entry (in two columns as well), and page 4 of the mixed lengths at
    // 100 x 30, end inside an entry.
    const std::vector<ViewCase> cases = {
        {"joined entry at the foot, 80 x 25", [] {}, joined_entry_at_the_foot, 80, 25},
        {"joined entry, F1 and R inside it", [] {}, joined_entry_at_the_foot, 80, 25, 1, 0, 0,
         true},
        {"joined entry, grown to 100 x 30 inside it", [] {}, joined_entry_at_the_foot, 80, 25, 1,
         100, 30},
        {"mixed lengths, 80 x 25", [] {}, mixed_lengths, 80, 25},
        {"mixed lengths, 100 x 30 shrunk to 80 x 25 inside an entry", [] {}, mixed_lengths, 100,
         30, 4, 80, 25},
        {"mixed lengths, 132 x 43 shrunk to 80 x 25", [] {}, mixed_lengths, 132, 43, 2, 80, 25},
        {"mixed lengths, 80 x 25 grown to 100 x 37", [] {}, mixed_lengths, 80, 25, 3, 100, 37},
        // Headings set out at a page's foot whose entry goes on past it.
        {"mixed lengths, right margin 38", [] { RIGHT_MARGIN = 38; }, mixed_lengths, 80, 25},
        {"run-on, left margin, double spaced", [] {
             RUNON = 1;
             LEFT_MARGIN = 4;
             LINE_SPACE = 2;
         },
         mixed_lengths, 80, 25},
        {"two columns, letter headers", [] {
             TWO_COLUMN = 1;
             RIGHT_MARGIN = 38;
             HEAD_LETTER = 1;
         },
         [] { return joined_entry_after(9); }, 80, 25},
    };
    for (const ViewCase& c : cases) {
        SCOPED_TRACE(c.name);
        prepare(c);
        const std::string expected = without_blanks(quick_text());
        std::string shown;
        for (const std::string& line : viewed_lines(c))
            shown += line + "\n";
        EXPECT_TRUE(without_blanks(shown) == expected)
            << first_difference(without_blanks(shown), expected);
    }
}

// F1 and A at the prompt of a page that ends inside an entry: View ends there, back at the menu.
TEST_F(ViewPagesTest, AbandonedInsideAnEntryViewEndsAtOnce)
{
    prepare({"joined entry", [] {}, joined_entry_at_the_foot, 80, 25});
    ASSERT_EQ(run_on_index("V\nwait 100\nsnapshot page\nF1\nwait 100\nA\nwait 100\n"
                           "snapshot after\nM\n"),
              0);
    EXPECT_EQ(testing::dumped_screen_row(screen("page"), 24), PROMPT) << screen("page");
    EXPECT_NE(screen("after").find("O U T P U T"), std::string::npos) << screen("after");
}

}  // namespace
}  // namespace veldor
