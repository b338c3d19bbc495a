#pragma once
// A report of the cross-reference check written beside the file of its name and put in its
// place only when whole, so that a full disk keeps the old one. The first failure met is kept
// for its message.

#include "console/formatted_output.h"
#include "indexdata/file_failure.h"
#include "indexdata/file_primitives.h"
#include "platform/files.h"

#include <string>
#include <string_view>

namespace veldor {

class ReportFile {
public:
    explicit ReportFile(const std::string& path);

    // Whether the new file could be made.
    bool opened() { return file_.file().is_open(); }
    // False when `text` was not written whole, or a failure came before (nothing more is
    // written then).
    bool write(std::string_view text);
    template <typename... A>
    void print(const char* form, const A&... args)
    {
        std::string line;
        format_to_buffer(line, ENTRY_BUFFER_SIZE * 2, form, args...);
        write(line);
    }
    // Puts the file in place; the message of the cause met when it could not be written whole
    // (the old file stays).
    void finish();

private:
    plat::fs::Replacement file_;
    FileFailure failure_;
};

}  // namespace veldor
