/*
 * Feeds argument lists through read_component_switches and compares what lands in the shared
 * record with what is handed on to the program. The helper `read` gathers both sides in one Read,
 * so a test can check that a switch went to one side and not to the other. The number and folder
 * helpers are checked directly with tables of inputs and results.
 */
#include "console/component_switches.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace veldor {
namespace {

// Holds copies of the values as strings, since the views passed in may point at temporaries that
// end with the call to `read`.
struct Read {
    ComponentSwitches shared;
    std::vector<std::pair<char, std::string>> own;
};

Read read(const std::vector<std::string_view>& arguments)
{
    Read result;
    read_component_switches(arguments, result.shared,
                            [&result](char letter, std::string_view value) {
                                result.own.emplace_back(letter, std::string(value));
                            });
    return result;
}

TEST(ComponentSwitches, EachSharedLetterFillsItsValueInAnyCaseAndTheLastWins)
{
    struct Case {
        std::vector<std::string_view> arguments;
        std::optional<int> country_code;
        std::optional<std::string> default_dir;
        std::int64_t memory_number;
        std::string index_path;
        std::optional<std::string> program_dir;
    };
    // "-D" and "-P" without a value give an empty string, which differs from nullopt for a switch
    // not given. "-Cx" and "-C" leave the 5 of the earlier "-C5" in place. "book" has no dash and
    // "-" has no letter, so neither is a switch.
    const Case cases[] = {
        {{}, std::nullopt, std::nullopt, 0, "", std::nullopt},
        {{"-C5", "-D/data", "-M3000", "-N/books/ix", "-P/opt/veldor"},
         5, "/data", 3000, "/books/ix", "/opt/veldor"},
        {{"-c7", "-d/a", "-m12", "-n/b", "-p/c"}, 7, "/a", 12, "/b", "/c"},
        {{"-N/one", "-N/two", "-M5", "-M7", "-D", "-P"}, std::nullopt, "", 7, "/two", ""},
        {{"-C5", "-Cx", "-C"}, 5, std::nullopt, 0, "", std::nullopt},
        {{"book", "-", "-Cx"}, std::nullopt, std::nullopt, 0, "", std::nullopt},
        {{"-M-1"}, std::nullopt, std::nullopt, -1, "", std::nullopt},
    };
    for (const Case& c : cases) {
        const Read got = read(c.arguments);
        // Names the failing row by its arguments, as the loop shares one set of checks.
        const std::string which = ::testing::PrintToString(c.arguments);
        EXPECT_EQ(got.shared.country_code, c.country_code) << which;
        EXPECT_EQ(got.shared.default_dir, c.default_dir) << which;
        EXPECT_EQ(got.shared.memory_number, c.memory_number) << which;
        EXPECT_EQ(got.shared.index_path, c.index_path) << which;
        EXPECT_EQ(got.shared.program_dir, c.program_dir) << which;
        // Even a refused country code such as "-Cx" must not be passed on as the program's own.
        EXPECT_TRUE(got.own.empty()) << which;
    }
}

TEST(ComponentSwitches, EveryOtherSwitchGoesToTheProgramInOrder)
{
    // "-N/ix" sits between two of the program's switches and must vanish from its list without
    // disturbing their order. Letters arrive in upper case, while a value such as "x^M" stays as
    // typed.
    const Read got = read({"-a", "-N/ix", "-Bx^M", "book", "-", "-t", "-Kfile", "-x"});
    const std::vector<std::pair<char, std::string>> own = {
        {'A', ""}, {'B', "x^M"}, {'T', ""}, {'K', "file"}, {'X', ""}};
    EXPECT_EQ(got.own, own);
    EXPECT_EQ(got.shared.index_path, "/ix");
}

TEST(ComponentSwitches, PathsAreCutToTheirRoom)
{
    // 401 characters, well over the 255 that are kept.
    const std::string long_path = "/" + std::string(400, 'p');
    const Read got = read({"-N" + long_path, "-D" + long_path, "-P" + long_path});
    // Taking the two optionals' values relies on "-D" and "-P" both being among the arguments
    // above.
    for (const std::string* path :
         {&got.shared.index_path, &*got.shared.default_dir, &*got.shared.program_dir})
        EXPECT_EQ(*path, long_path.substr(0, SWITCH_PATH_MAX));
}

TEST(SwitchNumber, IsTheLeadingDecimalNumberWithItsSignHeldWithinTheLimit)
{
    // Reading stops at the first character that is no digit, so "12ab" gives 12 and " 5", with its
    // leading space, gives 0. The twenty nines would not fit in 64 bits and end at the limit, with
    // either sign.
    const std::pair<std::string_view, std::int64_t> cases[] = {
        {"2000", 2000},  {"0", 0},   {"", 0},          {"x", 0},        {"-", 0},
        {"-1", -1},      {"+5", 5},  {"12ab", 12},     {"007", 7},      {" 5", 0},
        {"99999999999999999999", SWITCH_NUMBER_LIMIT},
        {"-99999999999999999999", -SWITCH_NUMBER_LIMIT},
    };
    for (const auto& [text, number] : cases)
        EXPECT_EQ(switch_number(text), number) << text;
}

TEST(WithoutTrailingSeparator, DropsTheSeparatorsAFolderEndsWithButKeepsTheRoot)
{
    // "//" loses one separator and stops at "/"; the empty folder stays empty and does not become
    // the root.
    const std::pair<std::string, std::string> cases[] = {
        {"/data/", "/data"}, {"/data//", "/data"}, {"/data", "/data"}, {"/", "/"}, {"//", "/"},
        {"", ""},
    };
    for (const auto& [folder, kept] : cases)
        EXPECT_EQ(without_trailing_separator(folder), kept) << folder;
}

}  // namespace
}  // namespace veldor
