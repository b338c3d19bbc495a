#include "indexdata/file_failure.h"

#include "indexdata/message_codes.h"
#include "indexdata/message_table.h"

#include <gtest/gtest.h>

#include <cerrno>

namespace veldor {
namespace {

// Each cause the system gives, at each step, and the message that names it.
TEST(FileFailureTest, EachCauseHasItsMessage)
{
    const struct {
        int error;
        FileStep step;
        int message;
    } cases[] = {
        {EACCES, FileStep::create, MSG_PERMISSION_DENIED},
        {EPERM, FileStep::replace, MSG_PERMISSION_DENIED},
        {EROFS, FileStep::write, MSG_PERMISSION_DENIED},
        {ENOENT, FileStep::create, MSG_CANT_FIND_SUBDIRECTORY_PATH},
        {ENOTDIR, FileStep::replace, MSG_CANT_FIND_SUBDIRECTORY_PATH},
        {EMFILE, FileStep::create, MSG_INSUFFICIENT_FILES},
        {ENOSPC, FileStep::write, MSG_DISK_FULL},
        {EDQUOT, FileStep::write, MSG_DISK_FULL},
        {EFBIG, FileStep::write, MSG_DISK_FULL},
        {EFBIG, FileStep::replace, MSG_DISK_FULL},
        {ENOSPC, FileStep::create, MSG_DISK_OR_DIRECTORY_FULL},
        {ENOSPC, FileStep::replace, MSG_DISK_OR_DIRECTORY_FULL},
        {EDQUOT, FileStep::create, MSG_DISK_OR_DIRECTORY_FULL},
        {EEXIST, FileStep::create, MSG_DISK_OR_DIRECTORY_FULL},
        // Causes without a row of their own are named in the system's words.
        {EIO, FileStep::create, system_error_code(EIO)},
        {EIO, FileStep::write, system_error_code(EIO)},
        {EIO, FileStep::replace, system_error_code(EIO)},
        {EXDEV, FileStep::replace, system_error_code(EXDEV)},
        // A write that stopped short without a cause met a full disk.
        {0, FileStep::write, MSG_DISK_FULL},
        {0, FileStep::create, MSG_DISK_OR_DIRECTORY_FULL},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(::testing::Message() << "errno " << c.error << ", step "
                                          << static_cast<int>(c.step));
        EXPECT_EQ(file_failure_message(c.error, c.step), c.message);
    }
}

// A cause's code shows the system's own text for it, in the shared table's form.
TEST(FileFailureTest, ACauseWithoutARowShowsTheSystemsText)
{
    const ErrorMessage* row = error_message(file_failure_message(EIO, FileStep::write));
    ASSERT_NE(row, nullptr);
    EXPECT_STREQ(row->message, "Input/output error ");
    EXPECT_STREQ(error_message(system_error_code(EXDEV))->message, "Invalid cross-device link ");
    // The table's own rows and the codes past it are as they were.
    EXPECT_STREQ(error_message(MSG_DISK_FULL)->message, "Disk full ");
    EXPECT_EQ(error_message(MSG_SYSTEM_ERROR_BASE), nullptr);
    EXPECT_EQ(error_message(system_error_code(SYSTEM_ERROR_CAUSES)), nullptr);
}

}  // namespace
}  // namespace veldor
