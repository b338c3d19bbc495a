// vd9print's View and Print commands run headless over small indexes: the pages on the screen,
// and the printed pages read back from the PDF file they were kept in.
//
// Between entries the output takes any waiting key as a possible interrupt, so a key meant for
// a later prompt follows a pause in the scripts ("wait"), as a user's would.

#include "print_program_fixture.h"

#include "platform/process.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <sstream>
#include <string>
#include <vector>

namespace veldor {
namespace {

namespace fs = std::filesystem;
using Batches = std::map<int, std::vector<std::string>>;

const Batches apples = {{1, {"apples, green, 15", "apples, red, 12"}}};

// The P command taken through the printer check, the heading and the printer layout with
// Enter, then the note on the kept PDF file and the count of lines.
constexpr const char* PRINT_SCRIPT = "P\nEnter\nEnter\nEnter\nwait 100\nEnter\nwait 100\nEnter\nM\n";

class PrintOutputTest : public testing::PrintProgramTest {
protected:
    void SetUp() override
    {
        PrintProgramTest::SetUp();
        fs::create_directory(folder / "pdf");
        env.set("VELDOR_PRINTER", "pdf");
        env.set("VELDOR_PDF_DIR", folder / "pdf");
    }
    void TearDown() override
    {
        env.restore();
        PrintProgramTest::TearDown();
    }

    std::vector<std::string> pdf_files() const
    {
        std::vector<std::string> files;
        for (const auto& entry : fs::directory_iterator(folder / "pdf"))
            files.push_back(entry.path().string());
        return files;
    }

    // The lines of the one PDF printed, as placed on a grid of 10 characters an inch; form
    // feeds between pages stand on lines of their own.
    std::vector<std::string> printed_lines() const
    {
        const std::vector<std::string> files = pdf_files();
        EXPECT_EQ(files.size(), 1u);
        if (files.size() != 1)
            return {};
        std::string text;
        EXPECT_EQ(plat::proc::run_filter({"pdftotext", "-layout", "-fixed", "7.2", files[0], "-"},
                                         {}, &text, 20000),
                  0);
        std::vector<std::string> lines;
        std::istringstream in(text);
        for (std::string line; std::getline(in, line);) {
            for (std::size_t feed = line.find('\f'); feed != std::string::npos;
                 feed = line.find('\f')) {
                lines.push_back(line.substr(0, feed));
                lines.push_back("<page>");
                line.erase(0, feed + 1);
            }
            lines.push_back(line);
        }
        while (!lines.empty() && (lines.back().empty() || lines.back() == "<page>"))
            lines.pop_back();
        return lines;
    }

    // The heading kept in the index's heading file.
    std::string stored_heading() const
    {
        const std::string bytes = folder.read("book.HED");
        return bytes.size() < 2 ? std::string() : bytes.substr(2);
    }

    // The index path as the default heading shows it.
    std::string path_in_heading() const
    {
        std::string shown;
        for (const char c : index())
            if (c != '/')
                shown += c;
            else if (!shown.empty())
                shown += ' ';
        return shown;
    }

    plat::proc::SavedEnvironment env;
};

std::vector<std::string> rows_of(const std::string& screen, int count)
{
    std::vector<std::string> rows;
    for (int row = 0; row < count; ++row)
        rows.push_back(testing::dumped_screen_row(screen, row));
    return rows;
}

TEST_F(PrintOutputTest, ViewShowsSubheadingsUnderTheirMainHeading)
{
    make_index(7, apples);
    ASSERT_EQ(run_on_index("V\nwait 100\nF1\nsnapshot view\nwait 100\nA\nM\n"), 0);
    const std::vector<std::string> expected = {"apples", "   green  15", "   red  12", ""};
    EXPECT_EQ(rows_of(screen("view"), 4), expected);
    EXPECT_FALSE(fs::exists(folder / "book.HED"));
    EXPECT_TRUE(pdf_files().empty());
}

TEST_F(PrintOutputTest, PrintWithTheDefaultLayoutPrintsTheHeadingAndEntries)
{
    make_index(7, apples);
    ASSERT_EQ(run_on_index(PRINT_SCRIPT), 0);
    const std::string heading = stored_heading();
    EXPECT_TRUE(heading.starts_with(path_in_heading() + " ")) << heading;
    const std::vector<std::string> expected = {heading, "apples", "   green  15", "   red  12"};
    EXPECT_EQ(printed_lines(), expected);
}

TEST_F(PrintOutputTest, AMissingBatchEndsTheProgramBeforeAnythingIsWritten)
{
    make_index(7, apples);
    fs::remove(folder / "book3.IND");
    EXPECT_EQ(run_on_index("P\nEnter\nEnter\nEnter\n"), 1);
    EXPECT_NE(screen("exit").find("Can't find file " + index() + "3.IND"), std::string::npos);
    EXPECT_TRUE(pdf_files().empty());
    EXPECT_FALSE(fs::exists(folder / "book.HED"));
}

}  // namespace
}  // namespace veldor
