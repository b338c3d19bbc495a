// The table of authorities in use; see the header.
#include "authority/authority_table.h"

#include "console/error_display.h"
#include "console/formatted_output.h"
#include "console/message_box.h"
#include "console/scoped_value.h"
#include "console/screen.h"
#include "console/yes_no.h"
#include "indexdata/authority_settings.h"
#include "indexdata/batch_file.h"
#include "indexdata/colours.h"
#include "indexdata/entry_batches.h"
#include "indexdata/entry_structure.h"
#include "indexdata/file_primitives.h"
#include "indexdata/message_codes.h"
#include "sortmerge/sort_comparison.h"

#include <string>

namespace veldor {

namespace {

constexpr std::uint16_t LOADING_BOX_COLOUR = 242;
constexpr std::int32_t PROGRESS_STEP = 10;

void start_empty_table()
{
    heading_tree = std::make_unique<HeadingTree>();
    heading_tree_present = false;
    ++authority_table_serial;
}

// Whether what the new table left out for want of a first letter is to be named now: once per
// opening for a table made on the way, as the index opens or an entry is stored (`on_the_way`),
// every time for one the user asked for.
bool unlettered_to_name(bool on_the_way)
{
    if (heading_tree->unlettered.empty() || (on_the_way && unlettered_entries_named))
        return false;
    if (on_the_way)
        unlettered_entries_named = true;
    return true;
}

// Names them: "entry" or "heading" is `singular`. Named on the way, the box comes up by itself
// while the user may be typing on: a key typed then is left for what follows.
void name_unlettered(std::string_view singular, std::string_view plural, bool on_the_way)
{
    const NamedRecords& left_out = heading_tree->unlettered;
    const bool one = left_out.count() == 1;
    std::string heading;
    format_to_buffer(heading, 3005,
                     "First letter not recognized in %d %s: code page %d files %s\nunder no "
                     "letter, and the table of authorities leaves %s out",
                     static_cast<int>(left_out.count()), one ? singular : plural,
                     static_cast<int>(code_page), one ? "it" : "them", one ? "it" : "them");
    left_out.show(heading, "Press any key", on_the_way ? BoxWait::typed_over : BoxWait::any_key);
}

}  // namespace

void reset_authority_table()
{
    heading_tree.reset();
    heading_tree_present = false;
    heading_tree_start_values.restore();
    authority_table_start_values.restore();
}

void use_authority_table()
{
    heading_tree_index_letters(*heading_tree);
    heading_tree_present = true;
}

int generate_authority_table(bool quiet, std::int32_t count)
{
    if (count == 0)
        count = entry_count;
    if (heading_tree && !quiet &&
        ask_yes_no(0, "Abandon the current table of\nauthorities and generate a new one?",
                   colour_popup, colour_menu_selected, colour_menu_hot_letter,
                   HELP_PAGE_NOT_READY) == 0)
        return 0;
    start_empty_table();
    cprintf("%h%nGenerating table..", (screen_rows - 3) * 256, colour_information);
    for (std::int32_t n = 1; n < count; ++n) {
        std::int32_t record = 0;
        if (entry_to_batch_record(n, record) == final_batch)
            break;
        if (n % PROGRESS_STEP == 0)
            cprintf("%h%d", (screen_rows - 2) * 256, n);
        const std::string_view text = get_entry_text(n);
        // A deleted or moved entry leaves a marker that is no heading.
        if (!is_marker_record(text))
            heading_tree_insert(*heading_tree, text, sort_key_fn, false);
    }
    use_authority_table();
    if (unlettered_to_name(quiet)) {
        // The box comes once the table is made: its progress has served.
        cprintf("%h\x06%h\x06", (screen_rows - 3) * 256, (screen_rows - 2) * 256);
        name_unlettered("entry", "entries", quiet);
    }
    return 1;
}

int load_authority_table(plat::fs::Stream& stream, bool on_opening)
{
    start_empty_table();
    MessageBox box;
    message_box_create(box, "Loading table of authorities.. Please wait", LOADING_BOX_COLOUR, -1,
                       -1);
    int result = 0;
    {
        const ScopedValue loading{loading_authority_table, true};
        std::string line;
        while (read_file_line(line, stream, false) >= 0) {
            if (heading_tree_insert(*heading_tree, line, sort_key_fn, false) != 0) {
                heading_tree.reset();
                result = MSG_AUTHORITY_TABLE_NOT_LOADED;
                break;
            }
        }
    }
    stream.close();
    message_box_destroy(box);
    if (result == 0 && unlettered_to_name(on_opening))
        name_unlettered("heading", "headings", on_opening);
    return result;
}

void save_index_authority_table(std::string_view index)
{
    if (!heading_tree_present || !heading_tree)
        return;
    const std::string path = std::string(index) + ".toa";
    plat::fs::Stream stream = plat::fs::fopen_replacing(path, false);
    if (!stream) {
        show_error(MSG_CANT_USE_FILE_NAME, ERROR_BOX, path);
        return;
    }
    // A stream dropped without its close leaves the old file as it was.
    if (const int written = heading_tree_write(*heading_tree, stream); written < 0)
        show_error(written, ERROR_BOX);
    else if (!stream.close())
        show_error(MSG_CANT_SAVE_AUTHORITY_TABLE, ERROR_BOX);
}

void add_to_authority_table(std::string_view entry, SortKeyFn key_builder, bool sorted,
                            std::int32_t count)
{
    if (count == 0)
        count = entry_count;
    if (entry.empty() || (!ADD_TO_AUTHORITY_TABLE && !REGENERATE_AUTHORITY_TABLE) ||
        !USE_AUTHORITY_TABLE)
        return;
    if (ADD_TO_AUTHORITY_TABLE) {
        if (!heading_tree_present) {
            start_empty_table();
            use_authority_table();
        }
        heading_tree_insert(*heading_tree, entry, key_builder, sorted);
    }
    if (REGENERATE_AUTHORITY_TABLE)
        generate_authority_table(true, count);
}

bool authority_table_kept(std::uint64_t kept)
{
    return REGENERATE_AUTHORITY_TABLE && !ADD_TO_AUTHORITY_TABLE &&
           USE_AUTHORITY_TABLE && heading_tree_present && heading_tree &&
           kept == authority_table_serial;
}

std::uint64_t regenerate_authority_table_to_keep(std::string_view entry, std::int32_t count)
{
    const std::uint64_t before = authority_table_serial;
    add_to_authority_table(entry, sort_key_fn, true, count);
    return authority_table_serial != before ? authority_table_serial : 0;
}

}  // namespace veldor
