/*
 * Changes a number, a string and an array, and checks that restore() brings back their first
 * values, more than once.
 */
#include "console/start_values.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <string>

namespace veldor {
namespace {

std::int16_t number = 3;
std::string text = "start";
std::array<std::uint8_t, 2> table = {1, 2};
// Defined after the three settings, as it copies their values when it is made.
const StartValues start{number, text, table};

TEST(StartValuesTest, RestoreGivesEverySettingTheValueItHadAtTheStart)
{
    number = 9;
    text.clear();
    table[1] = 7;
    start.restore();
    EXPECT_EQ(number, 3);
    EXPECT_EQ(text, "start");
    EXPECT_EQ(table, (std::array<std::uint8_t, 2>{1, 2}));
    text = "changed again";
    start.restore();
    EXPECT_EQ(text, "start");
}

}  // namespace
}  // namespace veldor
