// vd9print's print range (the first and last entry to print) over a batch whose entries are not
// all in the order the code page in force sorts them: each entry is judged against the range by
// itself, wherever it stands in its batch.

#include "expected_files.h"
#include "print_program_fixture.h"
#include "text_contains.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

namespace veldor {
namespace {

namespace fs = std::filesystem;

class PrintRangeTest : public testing::PrintProgramTest {};

// Entries typed and sorted under code page 437, printed under 850: theta (0xE9) sorts among
// the T entries under 437 and reads as U with an acute accent under 850, filed under U, out of
// that letter's order. Under 850 it stood first in its letter past the range's end and ended
// the whole output, which wrote nothing and said the file was made; one before the range's
// start that came after an entry inside it was written.
TEST_F(PrintRangeTest, EachEntryIsJudgedAgainstTheRangeByItself)
{
    folder.write("veldor.ini", "   80\t; console screen width\r\n"
                               "   25\t; console screen height\r\n"
                               "  850\t; active code page\r\n"
                               "    0\t; font size\r\n");
    struct Case {
        const char* what;
        std::vector<std::string> stored;
        const char* first;
        const char* last;
        // The quick text file's lines after its heading, as its code page writes them.
        std::vector<std::string> written;
    };
    const std::vector<Case> cases = {
        {"past the end first in its letter",
         {"tea, 1", "\xE9zz, 3", "Uab, 4", "Ulm, 8", "Vat, 9", "Zebra, 10"}, "U", "Um",
         {"U", "Uab  4", "Ulm  8"}},
        {"before the start after an entry inside",
         {"tea, 1", "Ulm, 8", "\xE9" "ab, 3", "Vat, 9"}, "Ub", "Um", {"U", "Ulm  8"}},
        {"no entry of the letter inside", {"tea, 1", "\xE9zz, 3", "Uab, 4", "Vat, 9"}, "Ub",
         "Um", {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        make_index(7, {{10, c.stored}});
        for (const char* name : {"TXTDEFAULT.VWP", "rtfv9init.txt"})
            fs::copy_file(fs::path(VELDOR_BIN_DIR) / name, folder.path() / name,
                          fs::copy_options::overwrite_existing);
        const std::vector<std::string> lines = quick_text_file(
            testing::read_whole_file(std::string(VELDOR_BIN_DIR) + "/TXTDEFAULT.QSU") +
            "HEAD_LETTER 1\r\nSFIRST_LETTER \"" + c.first + "\"\r\nSLAST_LETTER \"" + c.last +
            "\"\r\n");
        std::vector<std::string> written;
        for (const std::string& line : lines)
            if (!line.empty() && !testing::contains(line, "book"))
                written.push_back(line);
        EXPECT_EQ(written, c.written) << folder.read("book.000.TXT");
        EXPECT_FALSE(testing::contains(folder.read("dump.txt"), "left out"))
            << folder.read("dump.txt");
    }
}

}  // namespace
}  // namespace veldor
