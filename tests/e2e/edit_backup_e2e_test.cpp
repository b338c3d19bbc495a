// vd9main's Backup index, headless, on a disk that fails as the backup file is written: the
// cause is named in the system's words, never as a full disk, and the backup of that name is
// not made.

#include "edit_program_fixture.h"
#include "failing_reads.h"
#include "text_contains.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

namespace veldor {
namespace {

using testing::contains;

using EditBackupTest = testing::EditProgramTest;

TEST_F(EditBackupTest, ABackupOnAFailingDiskNamesTheCause)
{
    make_index();
    {
        // The backup's new file, written beside the one it replaces.
        const testing::ScopedFailingReads failing(
            {.ending = "", .error = "EIO", .writes = "/book.$$$"});
        // The backup's name and its options as offered.
        EXPECT_EQ(run("wait 100\nb\nwait 100\nEnter\nwait 100\nEnter\nwait 100\nsnapshot failed\n"
                      "Esc\nwait 100\nsnapshot menu\nQ\nEnter\n",
                      {"-N" + index()}),
                  1)
            << folder.read("dump.txt");
    }
    const std::string failed = screen("failed");
    EXPECT_TRUE(contains(failed, "Input/output error")) << failed;
    EXPECT_FALSE(contains(failed, "Disk full")) << failed;
    EXPECT_TRUE(contains(screen("menu"), "\n Input/output error")) << screen("menu");
    EXPECT_FALSE(std::filesystem::exists(index() + ".VBK"));
    EXPECT_FALSE(std::filesystem::exists(index() + ".$$$"));
}

}  // namespace
}  // namespace veldor
