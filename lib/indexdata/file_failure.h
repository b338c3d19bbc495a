#pragma once
// The message that names why a file could not be made, written or put in place, from what the
// system said (errno): a full disk, a folder the user may not write in, a folder that has gone.
// A cause the message table has no row for (a disk that fails: EIO) is named by the system's own
// text for it (system_error_code); a failure with no cause given (a write that stopped short)
// is a full disk.

#include <string>

namespace veldor {

// What was being done to the file.
enum class FileStep {
    create,   // a new file made
    write,    // written to, or flushed to the disk
    replace,  // put in another's place (closed and renamed)
};

// The message code (message_codes.h) for `error`, an errno, met at `step`.
int file_failure_message(int error, FileStep step);

// That message's text, as the line that names the cause under a failure's first line.
std::string file_failure_text(int error, FileStep step);

// Whether that message is a full disk's (or folder's): the only failure a first line may call
// one. A disk that fails, or a folder the user may not write in, is not.
bool is_full_disk_failure(int error, FileStep step);

// Why a read that gave less than it asked for did so, as the line under its message: the
// system's cause (`error`, an errno), or with none (0) the file's end met before the bytes it
// was to hold.
std::string short_read_cause(int error);

// The first failure met while a file is made, written and put in place, kept for its message.
class FileFailure {
public:
    // Notes the failure the system has just reported (errno) at `step`, unless one was noted.
    void note(FileStep step);
    bool failed() const { return failed_; }
    // The message code of the failure noted.
    int message() const { return file_failure_message(error_, step_); }

private:
    bool failed_ = false;
    int error_ = 0;
    FileStep step_ = FileStep::write;
};

}  // namespace veldor
