#include "indexdata/file_failure.h"

#include "indexdata/disk_space.h"
#include "indexdata/message_codes.h"
#include "indexdata/message_table.h"
#include "platform/error_text.h"

#include <cerrno>

namespace veldor {

int file_failure_message(int error, FileStep step)
{
    switch (error) {
    case EACCES:
    case EPERM:
    case EROFS:
        return MSG_PERMISSION_DENIED;
    case ENOENT:
    case ENOTDIR:
        return MSG_CANT_FIND_SUBDIRECTORY_PATH;
    case EMFILE:
    case ENFILE:
        return MSG_INSUFFICIENT_FILES;
    default:
        break;
    }
    // A file grown past what the system allows is as full as the disk; a new name that found
    // no room is the folder's.
    if (error == EFBIG || (is_disk_full_error(error) && step == FileStep::write))
        return MSG_DISK_FULL;
    // A new file's name already in use leaves the folder no room for it, as a full one would.
    if (is_disk_full_error(error) || (error == EEXIST && step == FileStep::create))
        return MSG_DISK_OR_DIRECTORY_FULL;
    // Any other cause (a disk that fails, EIO) is named in the system's words: calling it a
    // full disk would send the user to free space that is not wanted.
    if (error > 0 && error < SYSTEM_ERROR_CAUSES)
        return system_error_code(error);
    // No cause was given (a write that stopped short): the disk filled.
    return step == FileStep::create ? MSG_DISK_OR_DIRECTORY_FULL : MSG_DISK_FULL;
}

std::string file_failure_text(int error, FileStep step)
{
    std::string text(error_message(file_failure_message(error, step))->message);
    while (!text.empty() && text.back() == ' ')
        text.pop_back();
    return text;
}

bool is_full_disk_failure(int error, FileStep step)
{
    const int message = file_failure_message(error, step);
    return message == MSG_DISK_FULL || message == MSG_DISK_OR_DIRECTORY_FULL;
}

std::string short_read_cause(int error)
{
    return error != 0 ? plat::error_text(error) : std::string("Unexpected end of file");
}

void FileFailure::note(FileStep step)
{
    if (failed_)
        return;
    failed_ = true;
    error_ = errno;
    step_ = step;
}

}  // namespace veldor
