// vd9util's import run as the user runs it, headless over small indexes: database lines made
// into entries as the comma/quote and tab forms ask, backup files loaded with -K and -R, the
// other indexing program's files with its codes translated, the user's interruption with its
// keep question, and the batches compared byte for byte with small expected files.

#include "expected_files.h"
#include "util_program_fixture.h"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

namespace veldor {
namespace {

bool contains(const std::string& hay, const std::string& needle)
{
    return hay.find(needle) != std::string::npos;
}

// The import menu's keys for predefined type `hot` and the start of the load; the selector
// takes the proposed file (the index's name with the type's extension), the options screen
// turns the bracket check off.
std::string import_keys(const std::string& hot)
{
    return "R\nwait 100\nA\n" + hot + "\nwait 100\nsnapshot menu\nEnter\nwait 100\nEnter\n"
           "wait 100\nsnapshot options\nG\nN\nwait 100\nEnter\n";
}

constexpr const char* BACK_TO_THE_MENU = "wait 100\nsnapshot loaded\nM\n";

class UtilImportTest : public testing::UtilProgramTest {
protected:
    // The batches that the load changed, compared with the expected files "<prefix>N.IND".
    void expect_batches(const std::string& prefix, const std::vector<int>& batches)
    {
        for (const int batch : batches) {
            SCOPED_TRACE(batch);
            testing::expect_fixture(folder.read(batch_name(batch)),
                                    prefix + std::to_string(batch) + ".IND");
        }
    }
};

constexpr const char* COMMA_QUOTE_LINES =
    "\"cows\",\"calves\",\"22\"\r\n"
    "\"cows\",\"22, 25\"\r\n"
    "\"deer\",\"12-15\"\r\n"
    "\"elk\",\"12:5\"\r\n"
    "\"fish\",\"A12\"\r\n"
    "\"goats\",\"1914\",\"22\"\r\n"
    "0 is never loaded\r\n"
    "\"hens\",\"calves\r\n";

TEST_F(UtilImportTest, CommaQuoteLinesBecomeEntriesAsTheirFieldsAsk)
{
    make_index();
    folder.write("book.csv", COMMA_QUOTE_LINES);
    // The check refuses the braces put in the page references; the user mends them.
    const std::string script = import_keys("o") +
                               "wait 100\nsnapshot refused\nBackspace*20\ntype cows, 22, 25\nEnter\n"
                               "wait 100\nBackspace*20\ntype deer, 12-15\nEnter\n"
                               "wait 100\nsnapshot plus\nBackspace*20\ntype hens, calves, 9\nEnter\n";
    ASSERT_EQ(run_on_index(script + BACK_TO_THE_MENU), 0) << folder.read("dump.txt");
    const std::string refused = screen("refused");
    EXPECT_TRUE(contains(refused, "Can't use entry number 1")) << refused;
    EXPECT_TRUE(contains(refused, "cows, 22{, }25")) << refused;
    EXPECT_TRUE(contains(refused, "Invalid use of {} in page numbers")) << refused;
    // The line without its closing quote comes whole after a "+", for the user to mend.
    EXPECT_TRUE(contains(screen("plus"), "+\"hens\", \"calves")) << screen("plus");
    EXPECT_TRUE(contains(screen("menu"), "Settings adjusted for predefined type:"))
        << screen("menu");
    EXPECT_TRUE(contains(screen("menu"), "Comma Quote delimited text (.csv)")) << screen("menu");
    EXPECT_TRUE(contains(screen("options"), "Ready to load file: " + index() + ".csv"))
        << screen("options");
    expect_batches("comma_quote_book", {3, 4, 5});
    EXPECT_TRUE(folder.read("book1.IND") ==
                testing::batch_file_bytes({"apples, 3", "apricots, 12-14"}, 13, 100));
}

}  // namespace
}  // namespace veldor
