// Editing from the inspect list; see the header.
#include "inspect/inspect_editing.h"

#include "entries/store_entry.h"
#include "listing/entry_list.h"
#include "xref/new_cross_references.h"

#include "console/key_reader.h"
#include "console/screen.h"
#include "indexdata/index_definition.h"
#include "indexdata/listed_entries.h"
#include "indexdata/memory_pool.h"
#include "indexdata/program_options.h"
#include "sortmerge/merge_settings.h"

namespace veldor {

namespace {

// The row entry `entry` stands on in the list, or -1.
int listed_row(std::int32_t entry)
{
    int slot = 0;
    return find_listed_entry(entry, slot);
}

// Draws the list with the top line moved down, one entry at a time, until `entry` is on it
// (or the list reached the end).
void bring_into_view(InspectVisit& visit, std::int32_t entry)
{
    redraw_inspect_list(visit);
    while (entry >= visit.next && visit.next < visit.count && visit.top < visit.count - 1) {
        ++visit.top;
        redraw_inspect_list(visit);
    }
}

}  // namespace

void edit_from_list(InspectVisit& visit, std::int32_t entry, int click_mode)
{
    for (;;) {
        const std::int32_t count_before = visit.count;
        const int key =
            store_entry(visit.end_row, entry, visit.count, visit.top, visit.next, click_mode);
        if (INSTASORT && INSTAMERGE && CROSS_REFERENCE)
            check_new_cross_references(screen_rows, visit.count, visit.count);
        if (key >= 0) {
            bring_into_view(visit, entry);
            return;
        }
        // A click on another entry ended the edit: that entry is edited next, the click's row
        // following it to where the redrawn list puts it.
        std::int32_t clicked = -key;
        if (visit.count < count_before && clicked > entry)
            --clicked;
        const int row_before = listed_row(-key);
        bring_into_view(visit, entry);
        const int row_after = listed_row(clicked);
        if (row_before >= 0 && row_after >= 0)
            mouse_row = static_cast<std::int16_t>(mouse_row + row_after - row_before);
        entry = clicked;
        click_mode = -1;
    }
}

}  // namespace veldor
