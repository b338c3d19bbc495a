#include "indexdata/disk_space.h"

#include "console/error_display.h"
#include "console/program_exit.h"
#include "indexdata/index_definition.h"
#include "indexdata/memory_pool.h"
#include "indexdata/message_codes.h"
#include "platform/files.h"

namespace veldor {

bool disk_room_for_record() { return free_disk_bytes - RECSIZE - DISK_MARGIN >= RECSIZE; }

void measure_free_disk_bytes() { free_disk_bytes = plat::fs::free_bytes(); }

int disk_full_exit()
{
    show_error(MSG_DISK_FULL, ERROR_BOX);
    if (!INSTASORT)
        program_exit(1);
    return MSG_DISK_FULL;
}

}  // namespace veldor
