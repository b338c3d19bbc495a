#include "features/code_notation.h"

#include <gtest/gtest.h>

#include <string>

namespace veldor {
namespace {

struct NotationCase {
    std::string text;
    std::string codes;  // what the text stands for
    bool round_trip;    // whether it reads back as typed
};

TEST(CodeNotation, TextsGiveTheirBytesAndReadBackOnlyInTheirOwnForm)
{
    const NotationCase cases[] = {
        {"<27>E<60>", std::string("\x1b" "E<"), true},
        {"<27>", "\x1b", true},
        {"<60>", "<", true},
        {"<62>", ">", true},
        {"<1>", "\x01", true},
        {"<0>", std::string(1, '\0'), true},
        {"<255>", "\xff", true},
        {"plain text", "plain text", true},
        {"", "", true},
        {"<027>", "\x1b", false},           // a leading zero
        {"<300>", std::string(1, 44), false},  // above 255, taken modulo 256
        {"<256>", std::string(1, '\0'), false},
        {"a>b", "a>b", false},              // '>' alone stands for itself
        {">", ">", false},
        {"<>", std::string(1, '\0'), false},
        {"<a>", "1", false},                // any character adds its value less '0'
        {"<27", "", false},                 // the text ends inside a number
        {"ab<2", "ab", false},
        {"<27><2", "\x1b", false},
    };
    for (const NotationCase& c : cases) {
        EXPECT_EQ(text_to_codes(c.text), c.codes) << c.text;
        EXPECT_EQ(codes_round_trip_ok(c.text, 100), c.round_trip) << c.text;
    }
}

TEST(CodeNotation, AVeryLongNumberIsTakenModulo256)
{
    // 10^20 - 1 is 255 modulo 256.
    EXPECT_EQ(text_to_codes("<99999999999999999999>"), "\xff");
}

TEST(CodeNotation, EveryByteIsWrittenSoThatItReadsBack)
{
    std::string all;
    for (int byte = 0; byte < 256; ++byte)
        all.push_back(static_cast<char>(byte));
    const std::string text = codes_to_text(all, 10'000);
    EXPECT_EQ(text_to_codes(text), all);
    EXPECT_TRUE(codes_round_trip_ok(text, 10'000));
    EXPECT_EQ(codes_to_text("A<B>\x1b", 100), "A<60>B<62><27>");
}

TEST(CodeNotation, TheLimitLeavesOutAWholeNumberNeverPartOfOne)
{
    EXPECT_EQ(codes_to_text("\x1b\x1b", 6), "<27>");
    EXPECT_EQ(codes_to_text("\x1b\x1b", 8), "<27><27>");
    EXPECT_EQ(codes_to_text("abc", 2), "ab");
    // A text longer than the limit cannot come back whole.
    EXPECT_FALSE(codes_round_trip_ok("abcd", 3));
}

}  // namespace
}  // namespace veldor
