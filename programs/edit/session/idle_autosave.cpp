// The idle autosave: the key reader calls it once SAVE_INTERVAL seconds have passed since the
// last save while the user types nothing.
#include "add/add_screen.h"
#include "leave/leave_index.h"

#include "console/error_display.h"
#include "console/key_reader.h"
#include "indexdata/index_definition.h"
#include "indexdata/index_save.h"
#include "indexdata/memory_pool.h"
#include "indexdata/message_codes.h"
#include "indexdata/program_options.h"
#include "indexdata/recent_list.h"
#include "platform/clock.h"

namespace veldor {

void autosave_when_idle()
{
    // The entries the Add only screen holds are saved with the rest.
    place_pending_entries();
    int saved = 0;
    if (INSTASORT)
        saved = save_index(SAVE_REASON_AUTOSAVE);
    else
        flush_added_entries();
    if (KEEP_SCROLL_BUFFER)
        recent_list_save(entry_buffer, index_path, ENTRY_BUFFER_EXTENSION);
    // Before a failure is shown, so that the box's own wait does not save again at once.
    last_save_time = plat::clock().now_seconds();
    if (saved < 0)
        show_error(MSG_DISK_FULL_WRITE_BACKUP, ERROR_BOX);
}

}  // namespace veldor
