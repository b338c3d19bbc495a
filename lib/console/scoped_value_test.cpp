/*
 * Checks that ScopedValue sets a variable for the length of a scope and restores it on normal
 * exit, on exceptions and when nested. The tests share the globals below, so each must leave them
 * at their starting values.
 */
#include "console/scoped_value.h"

#include "console/program_exit.h"
#include "console/recovery_jump.h"

#include <gtest/gtest.h>

#include <string>

namespace veldor {
namespace {

int setting = 5;
std::string text_setting = "start";
int (*hook)() = nullptr;
int answer() { return 42; }

// Every way out of the scope gives the setting back: a return, a jump, a program exit.
TEST(ScopedValueTest, TheOldValueComesBackOnEveryWayOut)
{
    const auto scope = [](int way_out) {
        const ScopedValue number{setting, 9};
        // The type comes from the target alone, so the literal is converted to std::string here,
        // and the function name to a pointer below.
        const ScopedValue text{text_setting, "for a while"};
        const ScopedValue call{hook, answer};
        EXPECT_EQ(setting, 9);
        EXPECT_EQ(text_setting, "for a while");
        EXPECT_EQ(hook(), 42);
        if (way_out == 1)
            throw RecoveryJump{3};
        if (way_out == 2)
            throw ProgramExit{1};
    };
    scope(0);
    EXPECT_THROW(scope(1), RecoveryJump);
    EXPECT_THROW(scope(2), ProgramExit);
    EXPECT_EQ(setting, 5);
    EXPECT_EQ(text_setting, "start");
    EXPECT_EQ(hook, nullptr);
}

TEST(ScopedValueTest, NestedScopesUnwindInTurn)
{
    {
        const ScopedValue outer{setting, 6};
        {
            const ScopedValue inner{setting, 7};
            EXPECT_EQ(setting, 7);
        }
        EXPECT_EQ(setting, 6);
    }
    EXPECT_EQ(setting, 5);
}

}  // namespace
}  // namespace veldor
