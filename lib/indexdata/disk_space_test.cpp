/*
 * Runs disk_full_exit against scripted keys: the box waits, then the code comes back under
 * automatic sort, or else the program ends.
 */
#include "indexdata/disk_space.h"

#include "console/program_exit.h"
#include "console_fixture.h"
#include "indexdata/memory_pool.h"
#include "platform/key_layout.h"
#include "platform/memory_device.h"

#include <gtest/gtest.h>

namespace veldor {
namespace {

class DiskFullTest : public testing::ConsoleTest {};

TEST_F(DiskFullTest, TheMessageWaitsInABox)
{
    // No key is scripted, so the box's wait throws while the message is still on the screen.
    EXPECT_THROW(disk_full_exit(), plat::con::ScriptExhausted);
    EXPECT_TRUE(screen_shows("Disk full"));
}

TEST_F(DiskFullTest, UnderAutomaticSortTheProgramGoesOn)
{
    INSTASORT = 1;
    dev.key(plat::con::VK_ESCAPE);
    EXPECT_EQ(disk_full_exit(), -16);
}

TEST_F(DiskFullTest, OtherwiseTheProgramEnds)
{
    dev.key(plat::con::VK_ESCAPE).key(plat::con::VK_ESCAPE);  // the box, then the last wait
    try {
        disk_full_exit();
        // Without automatic sort the call must not come back.
        ADD_FAILURE() << "returned";
    } catch (const ProgramExit& e) {
        EXPECT_EQ(e.code, 1);
    }
}

}  // namespace
}  // namespace veldor
