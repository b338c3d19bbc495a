/*
 * Checks the lookup code by code and then over whole macros, against plain numbers, so that a
 * changed key constant fails too.
 */
#include "indexdata/old_key_codes.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdint>

namespace veldor {
namespace {

TEST(OldKeyCodes, EveryRenumberedCodeAndItsNeighbours)
{
    struct Case {
        KeyCode old_code;
        KeyCode new_code;
    };
    // Ends of runs and codes beside them: 1068 is 45 past 1023 and gives 57344 + 45 = 57389, while
    // 1069 starts the next run at 57391.
    const Case cases[] = {
        {10, 10},       {11, 57401},    {12, 12},       {175, 175},     {176, 64989},
        {177, 64997},   {178, 64993},   {179, 64992},   {180, 64996},   {181, 181},
        {184, 184},     {185, 64994},   {186, 64995},   {187, 64990},   {188, 64991},
        {189, 189},     {999, 999},     {1000, 64976},  {1001, 64977},  {1006, 64982},
        {1012, 64988},  {1013, 64998},  {1014, 64999},  {1019, 65004},  {1020, 65007},
        {1021, 65534},  {1022, 65535},  {1023, 57344},  {1045, 57366},  {1068, 57389},
        {1069, 57391},  {1077, 57399},  {1078, 1078},   {0, 0},         {65, 65},
        {57401, 57401}, {64976, 64976},
    };
    for (const Case& c : cases)
        EXPECT_EQ(translate_old_key(c.old_code), c.new_code) << "old code " << c.old_code;
}

TEST(OldKeyCodes, AMacroIsTranslatedUpToItsEnd)
{
    // 1002 belongs to a renumbered run, so finding it unchanged shows that the 0 stopped the walk.
    std::array<std::uint16_t, 100> macro{1001, 65, 1069, 0, 1002};
    translate_old_keys(macro);
    const std::array<std::uint16_t, 5> expected{64977, 65, 57391, 0, 1002};
    for (std::size_t i = 0; i < expected.size(); ++i)
        EXPECT_EQ(macro[i], expected[i]) << "code " << i;
}

TEST(OldKeyCodes, AtMostAHundredCodesAreTranslated)
{
    // With no 0 in the macro, the walk can end only through the limit: index 99 is the last one
    // changed.
    std::array<std::uint16_t, 102> macro;
    macro.fill(11);
    translate_old_keys(macro);
    EXPECT_EQ(macro[0], 57401);
    EXPECT_EQ(macro[99], 57401);
    EXPECT_EQ(macro[100], 11);
    EXPECT_EQ(macro[101], 11);
}

}  // namespace
}  // namespace veldor
