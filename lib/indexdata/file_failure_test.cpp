#include "indexdata/file_failure.h"

#include "indexdata/message_codes.h"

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
        // Causes without a row of their own keep the step's message.
        {EIO, FileStep::create, MSG_DISK_OR_DIRECTORY_FULL},
        {EIO, FileStep::write, MSG_DISK_FULL},
        {EXDEV, FileStep::replace, MSG_DISK_FULL},
        {0, FileStep::write, MSG_DISK_FULL},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(::testing::Message() << "errno " << c.error << ", step "
                                          << static_cast<int>(c.step));
        EXPECT_EQ(file_failure_message(c.error, c.step), c.message);
    }
}

}  // namespace
}  // namespace veldor
