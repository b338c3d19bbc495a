/*
 * Checks ComponentArguments and trim_chars without starting a component: what for_start quotes and
 * leaves out, where the list refuses entries, and how it is cut back. The quoting is also checked
 * against split_command_line, which must give back the paths that went in.
 */
#include "component_arguments.h"

#include "platform/process.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace veldor {
namespace {

TEST(ComponentArgumentsTest, PathsAndTextsWithBlanksAreQuotedForTheStart)
{
    ComponentArguments arguments;
    // "-Cx y" is quoted for its blank alone, the -D, -P, -N and -K entries for their letter;
    // "-m20000" and "-A" stay bare.
    for (const char* entry : {"-m20000", "-D/data/my books", "-P/opt/veldor", "-Cx y",
                              "-N/data/my books/smith", "-K/b.vbk", "-A"})
        ASSERT_TRUE(arguments.append(entry));
    const std::vector<std::string> vector =
        arguments.for_start("/opt/veldor/vd9main.vdc", Receiver::editing_program, "-S");
    EXPECT_EQ(vector,
              (std::vector<std::string>{"\"/opt/veldor/vd9main.vdc\"", "-m20000",
                                        "\"-D/data/my books\"", "\"-P/opt/veldor\"", "\"-Cx y\"",
                                        "\"-N/data/my books/smith\"", "\"-K/b.vbk\"", "-A",
                                        "-S"}));
    // Joins the vector with blanks and splits it again: without the quotes "-D/data/my books"
    // would fall into two parts and shift the positions checked below.
    std::string joined;
    for (const std::string& part : vector)
        joined += part + " ";
    const std::vector<std::string> split = plat::proc::split_command_line(joined);
    EXPECT_EQ(split[2], "-D/data/my books");
    EXPECT_EQ(split[5], "-N/data/my books/smith");
}

// -A, -B and -E are settings of the editing program; the others would run them as jobs. A
// one-start switch of the same letter still reaches its component.
TEST(ComponentArgumentsTest, OnlyTheEditingProgramGetsItsSettings)
{
    ComponentArguments arguments;
    for (const char* entry : {"-b1", "-Cx", "-e2", "-D/d", "-E3", "-P/p", "-A", "-N/d/smith"})
        ASSERT_TRUE(arguments.append(entry));
    EXPECT_EQ(arguments.for_start("/p/vd9main.vdc", Receiver::editing_program),
              (std::vector<std::string>{"\"/p/vd9main.vdc\"", "-b1", "-Cx", "-e2", "\"-D/d\"",
                                        "-E3", "\"-P/p\"", "-A", "\"-N/d/smith\""}));
    // "-b1", "-e2", "-E3" and "-A" are gone in either case, the rest keep their order, and the
    // "-E" at the end is the extra switch.
    EXPECT_EQ(arguments.for_start("/p/vd9util.vdc", Receiver::other_component, "-E"),
              (std::vector<std::string>{"\"/p/vd9util.vdc\"", "-Cx", "\"-D/d\"", "\"-P/p\"",
                                        "\"-N/d/smith\"", "-E"}));
}

TEST(ComponentArgumentsTest, TheListIsBoundedAndCutBackToItsStartUpPart)
{
    ComponentArguments arguments;
    EXPECT_FALSE(arguments.append(std::string(ComponentArguments::MAX_ARGUMENT + 1, 'x')));
    EXPECT_TRUE(arguments.append(std::string(ComponentArguments::MAX_ARGUMENT, 'x')));
    arguments.append("-D/d");
    arguments.mark_start_up_part();
    arguments.append("-N/d/smith");
    arguments.append("-M40000");
    // The -N entry is in the list but not last, so it is refused and nothing is removed.
    EXPECT_FALSE(arguments.remove_last("-N/d/smith"));
    EXPECT_TRUE(arguments.remove_last("-M40000"));
    arguments.cut_to_start_up_part();
    // Left are the argument of the greatest length and "-D/d"; the refused longer one never got
    // in.
    EXPECT_EQ(arguments.entries().size(), 2u);
    // Fills the list until append refuses: 96 more entries on top of the 2 make 98.
    while (arguments.append("-A")) {
    }
    EXPECT_EQ(arguments.entries().size(), ComponentArguments::MAX_ENTRIES);
    EXPECT_EQ(arguments.count("-A"), ComponentArguments::MAX_ENTRIES - 2);
}

TEST(ComponentArgumentsTest, TrimCharsRemovesTheSetFromBothEnds)
{
    // Trimming stops at the first character outside the set at either end, so the quote inside a"b
    // stays, and text made only of set characters becomes empty.
    const struct {
        const char* text;
        const char* trimmed;
    } cases[] = {{"\"/data/my books\"", "/data/my books"}, {"x/data\"y", "/data"},
                 {"\"xy\"", ""}, {"", ""}, {"a\"b", "a\"b"}};
    for (const auto& c : cases) {
        std::string text = c.text;
        trim_chars(text, "\"xy");
        EXPECT_EQ(text, c.trimmed) << c.text;
    }
}

// However many options the command line brings, the folders and an index's entries, each as
// long as a path can be, still fit.
TEST(ComponentArgumentsTest, OptionsLeaveRoomForTheLaunchersOwnEntries)
{
    ComponentArguments arguments;
    int options = 0;
    while (arguments.append_option("-Bx"))
        ++options;
    EXPECT_EQ(options, static_cast<int>(ComponentArguments::MAX_ENTRIES -
                                        ComponentArguments::LAUNCHER_ENTRIES));
    EXPECT_FALSE(arguments.append_option("-A"));
    // With its two-character option in front, this path makes an argument of exactly MAX_ARGUMENT.
    // The five entries bring the list from 88 to 93, below the 98 that append allows.
    const std::string path = "/" + std::string(RESOLVED_PATH_MAX - 1, 'p');
    for (const std::string& entry : {"-D" + path, "-P" + path, "-N" + path, std::string("-M40000"),
                                     "-K" + path})
        EXPECT_TRUE(arguments.append(entry)) << entry.substr(0, 2);
}

}  // namespace
}  // namespace veldor
