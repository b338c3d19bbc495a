/*
 * Tests the reading of .VWP definitions. A Definition describes a file, open() writes it and can
 * cut bytes off its end, and the three reading routines are then run on it. The cases cover the
 * count, the codes listed, the message for another header and whether the file is left open or
 * closed.
 */
#include "indexdata/vwp_codes.h"

#include "console/key_reader.h"
#include "console_fixture.h"
#include "indexdata/file_primitives.h"
#include "indexdata/keyboard_chars.h"
#include "indexdata/program_options.h"
#include "temp_folder.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace veldor {
namespace {

using plat::fs::File;

// The defaults make a valid file without codes, so a case names only what it changes. The count is
// set apart from the codes because the file may claim more records than it holds.
struct Definition {
    std::string header = std::string(VWP_HEADER);
    std::string name = "Word processor";
    std::int16_t count = 0;
    std::vector<std::string> codes;  // the records the file holds
    std::size_t cut = 0;             // bytes cut off the end
};

// Adds to the console fixture a clean key reader, default options and the tables of code page 850,
// so that keys or settings left by another test do not matter.
class VwpCodesTest : public testing::ConsoleTest {
protected:
    VwpCodesTest()
    {
        reset_key_reader();
        reset_program_options();
        set_codepage_tables(850);
    }

    // Writes the definition as the printing program does, with a few bytes of word-processor
    // codes behind each code, and opens it for reading.
    File open(const Definition& d)
    {
        const std::string path = folder / "test.vwp";
        {
            // The inner block ends the life of the writing file before the same path is opened for
            // reading.
            plat::fs::OpenFlags flags;
            flags.access = plat::fs::Access::write;
            flags.create = flags.truncate = true;
            File out = plat::fs::open(path, flags);
            write_counted_string(out, d.header);
            write_counted_string(out, d.name);
            // The parser needs the type to be present but does not use its value.
            write_i16(out, 3);
            write_i16(out, d.count);
            for (const std::string& code : d.codes) {
                write_counted_string(out, code);
                // A counted string is a 16-bit length and its bytes, which is just the form the
                // parser skips behind a code.
                write_counted_string(out, "\x1b[" + code);
            }
            write_counted_string(out, "settings behind the records");
            // Bytes are cut from the end, so a cut first takes the 29 bytes of the settings text
            // (2 of length, 27 of text) and then goes back into the records.
            out.truncate(out.size() - static_cast<std::int64_t>(d.cut));
        }
        return plat::fs::open(path, plat::fs::OpenFlags{});
    }

    std::vector<std::string> read(const Definition& d, int& result)
    {
        File file = open(d);
        StringList list;
        result = read_vwp_codes(file, list);
        EXPECT_FALSE(file.is_open());
        return list.items;
    }

    testing::TempFolder folder;
};

std::vector<std::string> numbered(int n)
{
    std::vector<std::string> codes;
    for (int i = 1; i <= n; ++i)
        codes.push_back("c" + std::to_string(i) + "{[q]}");
    return codes;
}

TEST_F(VwpCodesTest, ReadsTheCodesOfTheDefinition)
{
    struct Case {
        const char* what;
        Definition definition;
        std::vector<std::string> codes;
        int result;
    };
    // The cut of 43 takes the 29 bytes of settings, the 11 bytes behind the third code and 3 bytes
    // of that code, so two codes are left while the count stays 3. With a count of 9 and two
    // records, the settings text is taken as a third code, and reading stops because no length
    // follows it.
    const std::vector<Case> cases = {
        {"all codes", {.count = 3, .codes = numbered(3)}, numbered(3), 3},
        // The four fixed rows are counted but not held.
        {"defined codes", {.name = "Defined codes 2", .count = 10, .codes = numbered(6)},
         numbered(6), 10},
        {"no codes", {.count = 0, .codes = {}}, {}, 0},
        {"cut in a code", {.count = 3, .codes = numbered(3), .cut = 43}, numbered(2), 3},
        {"count past the records", {.count = 9, .codes = numbered(2)},
         {"c1{[q]}", "c2{[q]}", "settings behind the records"}, 9},
    };
    for (const Case& c : cases) {
        // A value no reader returns, so a result that was never set would show.
        int result = -99;
        EXPECT_EQ(read(c.definition, result), c.codes) << c.what;
        EXPECT_EQ(result, c.result) << c.what;
    }
}

TEST_F(VwpCodesTest, AnotherHeaderGivesAMessageAndNoCodes)
{
    // Two keys are waiting: the message takes 'x', and 'y' must still be there at the end.
    dev.type("xy");
    int result = -99;
    // This header begins with the right one, so a comparison of the start alone would accept it.
    const auto codes = read({.header = "5.00 Veldor Printer", .count = 2, .codes = numbered(2)},
                            result);
    EXPECT_TRUE(codes.empty());
    EXPECT_EQ(result, 0);
    const auto screen = dev.text();
    EXPECT_EQ(screen[1], "Incompatible format for .VWP file");
    EXPECT_EQ(screen[2], "Press any key ==>");
    EXPECT_EQ(get_key(0, 0), 'y');  // the first key was taken
}

TEST_F(VwpCodesTest, ParsingGivesTheCodeAndShowsNothing)
{
    struct Case {
        const char* what;
        Definition definition;
        int result;
        std::size_t codes;
    };
    // The file without header text is 51 bytes long, so that cut leaves nothing. A cut of 30 takes
    // the settings and one byte of the count, which gives 0 and not VWP_INCOMPATIBLE, as the
    // header was read.
    const std::vector<Case> cases = {
        {"another header", {.header = "5.00 Veldor Printer", .count = 2, .codes = numbered(2)},
         VWP_INCOMPATIBLE, 0},
        {"empty file", {.header = "", .count = 0, .codes = {}, .cut = 51}, VWP_INCOMPATIBLE, 0},
        {"cut in the count", {.count = 2, .codes = {}, .cut = 30}, 0, 0},
        {"good", {.count = 2, .codes = numbered(2)}, 2, 2},
    };
    for (const Case& c : cases) {
        File file = open(c.definition);
        StringList list;
        EXPECT_EQ(parse_vwp_codes(file, list), c.result) << c.what;
        EXPECT_EQ(list.items.size(), c.codes) << c.what;
        EXPECT_TRUE(file.is_open()) << c.what;  // the caller closes it
        for (const std::string& row : dev.text())
            EXPECT_EQ(row, "") << c.what;
    }
}

TEST_F(VwpCodesTest, CodeInFileLooksAmongTheCodes)
{
    const Definition d{.count = 3, .codes = numbered(3)};
    struct Case {
        const char* code;
        int found;
    };
    // "c2" is only the start of a stored code and must not be found: the whole text has to match.
    // The file is opened anew for each case because the search closes it.
    for (const Case& c : {Case{"c2{[q]}", 1}, Case{"c4{[q]}", 0}, Case{"c2", 0}}) {
        File file = open(d);
        EXPECT_EQ(code_in_vwp_file(c.code, file), c.found) << c.code;
        EXPECT_FALSE(file.is_open());
    }
}

}  // namespace
}  // namespace veldor
