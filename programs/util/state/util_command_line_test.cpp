/*
 * Checks the parsing of the command line and the ranking of job switches, without starting the
 * program.
 */
#include "state/util_command_line.h"

#include <gtest/gtest.h>

#include <string>

namespace veldor {
namespace {

TEST(UtilCommandLine, FoldersIndexAndKFileAreTakenWithLettersOfEitherCase)
{
    // The last three arguments, a word without a dash, a switch of no use here and a lone dash,
    // must disturb nothing.
    const UtilCommandLine line = read_util_command_line(
        {"-d/data", "-P/prog", "-n/data/book", "-k/data/in.vbk", "book", "-M40000", "-"});
    EXPECT_EQ(line.default_dir, "/data");
    EXPECT_EQ(line.program_dir, "/prog");
    EXPECT_EQ(line.index_path, "/data/book");
    EXPECT_EQ(line.k_file, "/data/in.vbk");
    EXPECT_EQ(line.job(), UtilJob::none);
}

TEST(UtilCommandLine, OfSeveralJobSwitchesTheFirstInTheOrderREIAWins)
{
    struct Case {
        std::vector<std::string_view> arguments;
        UtilJob job;
    };
    // In the first case -R stands last and still wins; the last case has no job letter at all.
    const Case cases[] = {
        {{"-A", "-E", "-R"}, UtilJob::read_backup},
        {{"-a", "-i", "-e"}, UtilJob::export_file},
        {{"-A", "-I"}, UtilJob::import_file},
        {{"-a"}, UtilJob::alphabetical_order},
        {{"-B", "-T", "-M"}, UtilJob::none},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.arguments.front()));
        EXPECT_EQ(read_util_command_line(c.arguments).job(), c.job);
    }
}

TEST(UtilCommandLine, APathLongerThanASwitchTakesIsCut)
{
    // The path has 301 characters, of which the first 255 are kept.
    const std::string path = "/" + std::string(300, 'x');
    const std::string argument = "-N" + path;
    EXPECT_EQ(read_util_command_line({argument}).index_path, path.substr(0, 255));
}

}  // namespace
}  // namespace veldor
