/*
 * Two readers tell from a definition's version and marker whether the index is open, one scanning
 * quoted key lines and the other taking two counted strings in order. Both open the file with
 * deny_all, and a version that is too low ends either one in the same error box and -1.
 */
#include "indexdata/definition_open_state.h"

#include "console/error_display.h"
#include "indexdata/file_primitives.h"
#include "indexdata/index_definition.h"
#include "indexdata/message_codes.h"
#include "indexdata/option_def.h"
#include "indexdata/option_text_file.h"
#include "platform/files.h"

#include <cerrno>
#include <optional>
#include <string>

namespace veldor {

namespace {

constexpr double FIRST_TEXT_VERSION = 9.0;
constexpr double FIRST_READABLE_V8_VERSION = 8.1;

int wrong_version()
{
    show_error(MSG_WRONG_VERSION, ERROR_HELP_BOX);
    return -1;
}

}  // namespace

int read_definition_open_state(std::string_view file_name)
{
    plat::fs::Stream stream = plat::fs::fopen(file_name, "rb", plat::fs::Share::deny_all);
    if (!stream) {
        // Refused rather than missing: another session holds it, or it may not be read.
        if (errno == EACCES)
            show_error(MSG_PERMISSION_DENIED, ERROR_HELP_BOX);
        return -1;
    }
    std::optional<std::string> version;
    std::optional<std::string> marker;
    std::string line;
    // The scan does not stop once both keys are found, and the marker may stand before the
    // version; of a repeated key, the last value that unquotes counts.
    while (read_fd_line(line, stream, OPTION_LINE_SIZE) >= 0) {
        std::string_view key;
        std::string_view value;
        if (!split_key_line(line, key, value))
            continue;
        std::optional<std::string>* target = key == "INF_DEF9"                ? &version
                                             : key == "CURRENTLY_OPEN_STRING" ? &marker
                                                                              : nullptr;
        std::string text;
        if (target && unquote_string(value, text) >= 0)
            *target = std::move(text);
    }
    stream.close();
    // Checked before the version, so an 8.50 file without a marker gives -1 and no box.
    if (!version || !marker)
        return -1;
    if (version_number(*version) < FIRST_TEXT_VERSION)
        return wrong_version();
    // Found anywhere in the text: "was OPEN:x" gives 1 here, whereas the older format's marker
    // must begin with it.
    return marker->find("OPEN:") != std::string::npos ? 1 : 0;
}

int read_v8_definition_open_state(std::string_view file_name)
{
    plat::fs::OpenFlags flags;
    flags.share = plat::fs::Share::deny_all;
    plat::fs::File file = plat::fs::open(file_name, flags);
    if (!file) {
        show_error(MSG_CANT_FIND_FILE, ERROR_HELP_BOX);
        return -1;
    }
    std::string version;
    // The version comes first in the file, so it has to be read even to reach the marker.
    read_counted_string(file, version, ENTRY_BUFFER_SIZE);
    if (version_number(version) < FIRST_READABLE_V8_VERSION) {
        file.close();
        return wrong_version();
    }
    std::string marker;
    read_counted_string(file, marker, ENTRY_BUFFER_SIZE);
    file.close();
    return marker.starts_with("OPEN: ") ? 1 : 0;
}

}  // namespace veldor
