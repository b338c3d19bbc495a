// Records of an index that repeat the record before them with nothing of their own (the same
// cross-reference typed twice, not merged) in vd9print's quick text file: printed once, as in
// the index without the repeats, under each layout.

#include "expected_files.h"
#include "print_program_fixture.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

namespace veldor {
namespace {

namespace fs = std::filesystem;

class PrintIdenticalRecordsTest : public testing::PrintProgramTest {
protected:
    // The quick text file's lines after its heading, of `entries` (batch 1) with the quick
    // setup lines `settings` behind the prepared ones.
    std::vector<std::string> written(const std::vector<std::string>& entries,
                                     const std::string& settings)
    {
        make_index(7, {{1, entries}});
        for (const char* name : {"TXTDEFAULT.VWP", "rtfv9init.txt"})
            fs::copy_file(fs::path(VELDOR_BIN_DIR) / name, folder.path() / name,
                          fs::copy_options::overwrite_existing);
        std::vector<std::string> lines = quick_text_file(
            testing::read_whole_file(std::string(VELDOR_BIN_DIR) + "/TXTDEFAULT.QSU") + settings);
        if (!lines.empty())
            lines.erase(lines.begin());
        return lines;
    }
};

// Each repeat ended an empty line of its own (45 in a row in a large index), and under run-on
// subheadings it broke the line of the entries around it.
TEST_F(PrintIdenticalRecordsTest, ARecordRepeatingTheOneBeforeWithNothingOfItsOwnIsPrintedOnce)
{
    const std::vector<std::string> once = {"Apples ^see^ Fruit", "Apricot, 4",
                                           "Apricot, dried ^see^ Fruit", "Apricot, fresh, 5",
                                           "Apricot, wild ^see^ Fruit", "Avocado"};
    const std::vector<std::string> repeated = {
        "Apples ^see^ Fruit",         "Apples ^see^ Fruit",        "apples ^see^ fruit",
        "Apricot, 4",                 "Apricot, dried ^see^ Fruit", "Apricot, dried ^see^ Fruit",
        "Apricot, fresh, 5",          "Apricot, wild ^see^ Fruit",  "Apricot, wild ^see^ Fruit",
        "Avocado",                    "Avocado"};
    struct Case {
        const char* what;
        std::string settings;
        std::vector<std::string> lines;
    };
    const std::vector<Case> cases = {
        {"indented", "",
         {"", "Apples see Fruit", "Apricot  4", "   dried see Fruit", "   fresh  5",
          "   wild see Fruit", "Avocado"}},
        {"run-on subheadings", "RUNON 1\r\nRUNON_LEVEL 0\r\n",
         {"", "Apples see Fruit", "Apricot  4",
          "   dried see Fruit; fresh  5; wild see Fruit", "Avocado"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(written(once, c.settings), c.lines);
        EXPECT_EQ(written(repeated, c.settings), c.lines);
    }
}

}  // namespace
}  // namespace veldor
