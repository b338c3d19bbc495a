/*
 * Starts the program: the command line sets the shared state, the console is made ready, the
 * sort's memory is allocated and the hand-over file is read. Names derived from the index path
 * follow, then the option screens unless they are switched off, and last the run itself. The steps
 * pass data through globals, so their order matters.
 */
#include "start/page_order_main.h"

#include "screens/page_order_screens.h"
#include "start/page_order_command_line.h"
#include "start/page_order_run.h"
#include "state/page_order_state.h"

#include "console/formatted_output.h"
#include "console/key_reader.h"
#include "console/screen.h"
#include "indexdata/colours.h"
#include "indexdata/console_font.h"
#include "indexdata/default_folder_hold.h"
#include "indexdata/handover_file.h"
#include "indexdata/index_definition.h"
#include "indexdata/ini_file.h"
#include "indexdata/keyboard_chars.h"
#include "indexdata/program_options.h"
#include "indexdata/program_title.h"
#include "platform/memory_info.h"
#include "sortmerge/run_files.h"

#include <cctype>
#include <new>
#include <string>
#include <vector>

namespace veldor {

namespace {

// The run files' slots and five more, as the program has always reported it.
constexpr int FILES_ALLOCATED = max_temp_files + 5;
constexpr std::int64_t ALLOCATION_STEP = 1'000;
// Kept back from the block for the rest of the program, and at its end.
constexpr std::int64_t BLOCK_RESERVE = 150;
constexpr std::int64_t BLOCK_END_MARGIN = 10;

void load_default_colours()
{
    // The stream converts to false when the file could not be opened, and the colours then stay as
    // they are.
    if (plat::fs::Stream stream = open_config_text("default9.co9"))
        load_colours(stream);
}

// The block is allocated once; it shrinks until the system gives it.
void allocate_page_sort_memory()
{
    // With -M250 on a larger machine this is 250,000 - 150 = 249,850, and the block handed to the
    // pool is 249,840 bytes.
    std::int64_t size =
        page_sort_block_size(memory_budget, plat::physical_memory_bytes()) - BLOCK_RESERVE;
    while (size > BLOCK_END_MARGIN) {
        // The nothrow form gives null instead of throwing, which lets the loop try again with
        // 1,000 bytes less. The bytes are not initialised.
        page_sort_memory.reset(new (std::nothrow) std::byte[static_cast<std::size_t>(size)]);
        if (page_sort_memory)
            break;
        size -= ALLOCATION_STEP;
    }
    // If nothing could be allocated the block keeps its former value, empty after a reset, and
    // run_page_order then stops for lack of memory.
    if (page_sort_memory)
        page_sort_block = {page_sort_memory.get(), static_cast<std::size_t>(size - BLOCK_END_MARGIN)};
}

void apply_command_line(const PageOrderCommandLine& line)
{
    apply_component_folders(line);
    // The switch counts in thousands of bytes; 0 stays 0 and means that no budget was given.
    memory_budget = line.memory_number * 1000;
    page_order_at_once = line.at_once;
    if (line.l_switch)
        option_l_flag = 0;
}

}  // namespace

void page_order_main(std::span<const std::string_view> arguments)
{
    const PageOrderCommandLine line =
        read_page_order_command_line({arguments.begin(), arguments.end()});
    apply_command_line(line);
    console_init();
    set_console_title(program_title);
    apply_console_font(console_font_name);
    set_codepage_tables(code_page);
    load_default_colours();
    clear_screen();
    cprintf("%n%d files allocated\nMaximum Memory = %w\n", colour_information, FILES_ALLOCATED,
            memory_budget);
    // Relies on memory_budget, which apply_command_line has set.
    allocate_page_sort_memory();

    read_handover_file(index_path);
    set_console_title(std::string(program_title) + ": " + index_path);
    page_order_name = index_path + "PN";
    // The cast to unsigned char is needed because toupper is undefined for negative values. A path
    // starting "c:" gives 'C', one starting with a slash gives '/'.
    temp_drive = index_path.empty()
                     ? '/'
                     : static_cast<char>(std::toupper(static_cast<unsigned char>(index_path[0])));
    page_order_prefix = PAGE_ORDER_INDEX_PREFIX;
    // Queued before the screens run, so that they find these keys as if typed.
    if (line.text_file)
        queue_keys(u"BY\r");
    if (!page_order_at_once)
        run_page_order_screens();
    // Does not return: it ends by way of program_exit.
    run_page_order();
}

}  // namespace veldor
