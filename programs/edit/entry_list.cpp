// Placeholder bodies; the entry list replaces them.
#include "entry_list.h"

namespace veldor {

// Draws nothing: the end row is 4 and the top entry 1 whatever the caller passed in, and the count
// comes back unchanged as the end of the listing.
std::int32_t show_entry_list(std::int32_t& top, std::int32_t count, int& end_row, std::int32_t,
                             char)
{
    end_row = 4;
    top = 1;
    return count;
}
// One row per entry, in step with entry_screen_rows, so the result can serve as the row of the
// next entry.
int show_listed_entry(int row, std::int32_t, std::int32_t, std::string_view, int)
{
    return row + 1;
}
int show_entries_before(std::int32_t, std::int32_t&, int) { return 4; }
int entry_screen_rows(std::int32_t) { return 1; }
std::int32_t screen_start_before(std::int32_t entry, int, std::int32_t) { return entry; }
std::int32_t previous_group_entry(std::int32_t entry) { return entry; }
int choose_listed_entry(std::int32_t, std::int32_t, std::int32_t, std::string&) { return 0; }
void show_list_end(std::string_view, int) {}
void clear_list_rows(int) {}
void draw_bottom_rule(char) {}
void show_inspect_status() {}
void open_hypertext_link(std::string_view) {}
void inspect_help() {}
void add_screen_help() {}

}  // namespace veldor
