/*
 * Measures the free space where the index lies, tells whether one more record may be stored, and
 * shows the disk-full message after a failed write.
 */
#include "indexdata/disk_space.h"

#include "console/error_display.h"
#include "console/program_exit.h"
#include "indexdata/index_definition.h"
#include "indexdata/memory_pool.h"
#include "indexdata/message_codes.h"
#include "platform/files.h"

namespace veldor {

// The free space must cover two records and the margin: with RECSIZE 100, at least 2404 bytes.
bool disk_room_for_record() { return free_disk_bytes - RECSIZE - DISK_MARGIN >= RECSIZE; }

void measure_free_disk_bytes()
{
    // The index's folder may lie on another file system than the current folder.
    const std::size_t slash = index_path.rfind('/');
    // Without a slash the folder is empty; otherwise it keeps its last slash, so that /x gives /.
    const std::string_view folder = slash == std::string::npos
                                        ? std::string_view{}
                                        : std::string_view(index_path).substr(0, slash + 1);
    free_disk_bytes = plat::fs::free_bytes(folder);
}

int disk_full_exit()
{
    show_error(MSG_DISK_FULL, ERROR_BOX);
    if (!INSTASORT)
        program_exit(1);
    return MSG_DISK_FULL;
}

}  // namespace veldor
