/*
 * Checks the parser from argument text to finished settings. The cases cover letter case, repeated
 * switches, ignored arguments, the scaling of the buffer request and the limit on a path's length.
 */
#include "start/output_command_line.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace veldor {
namespace {

OutputCommandLine read(std::vector<std::string_view> arguments)
{
    return read_output_command_line(arguments);
}

TEST(OutputCommandLineTest, SwitchesAreReadInAnyCaseAndTheLastOfALetterWins)
{
    const OutputCommandLine line =
        read({"-c5", "-Dfirst", "-d/data", "-n/data/book", "-p/prog", "book", "-X", "-r", "-t"});
    EXPECT_EQ(line.country_code, 5);
    EXPECT_EQ(line.default_dir, "/data");
    EXPECT_EQ(line.index_path, "/data/book");
    EXPECT_EQ(line.program_dir, "/prog");
    EXPECT_TRUE(line.quick_rtf);
    EXPECT_TRUE(line.quick_text);

    // A plain word, a lone dash and an unknown letter must leave these fields at their defaults.
    const OutputCommandLine none = read({"book", "-", "-Q7"});
    EXPECT_FALSE(none.country_code);
    EXPECT_FALSE(none.default_dir);
    EXPECT_EQ(none.index_path, "");
    EXPECT_FALSE(none.quick_rtf || none.quick_text);
    EXPECT_EQ(none.entry_buffer_request, 0);
}

TEST(OutputCommandLineTest, TheEntryBufferRequestIsThousandsOfBytes)
{
    struct Case {
        const char* argument;
        std::int64_t bytes;
    };
    // Reading stops at the first non-digit, so "12x" counts as 12. The twenty-digit number is held
    // at 2^40 before the scaling, so the product still fits in 64 bits.
    const Case cases[] = {
        {"-M50", 50'000},    {"-m300", 300'000}, {"-M0", 0},          {"-M", 0},
        {"-Mjunk", 0},       {"-M-5", 0},        {"-M12x", 12'000},   {"-M4000000", 4'000'000'000},
        {"-M99999999999999999999", (std::int64_t{1} << 40) * 1000},
    };
    for (const Case& c : cases)
        EXPECT_EQ(read({c.argument}).entry_buffer_request, c.bytes) << c.argument;
}

TEST(OutputCommandLineTest, PathsAreCutToTheirRoom)
{
    // The path is 401 characters long and is cut, not refused.
    const std::string long_path = "-N/" + std::string(400, 'a');
    EXPECT_EQ(read({long_path}).index_path.size(), SWITCH_PATH_MAX);
}

}  // namespace
}  // namespace veldor
