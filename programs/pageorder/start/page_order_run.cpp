#include "start/page_order_run.h"

#include "sort/page_sort.h"
#include "state/page_order_state.h"

#include "console/error_display.h"
#include "console/formatted_output.h"
#include "console/key_reader.h"
#include "console/program_exit.h"
#include "console/screen.h"
#include "console/screen_redraw.h"
#include "indexdata/colours.h"
#include "indexdata/handover_file.h"
#include "indexdata/index_definition.h"
#include "indexdata/launcher_codes.h"
#include "indexdata/memory_pool.h"
#include "indexdata/message_codes.h"
#include "indexdata/program_options.h"

#include <algorithm>
#include <optional>
#include <string>

namespace veldor {

namespace {

constexpr int RAM_ROW = 13;
constexpr int REPORT_ROW = 15;

[[noreturn]] void end_with_key(std::string_view text, int row, int code)
{
    cprintf("%h%n%s\x06", row << 8, colour_question, text);
    cprintf("%h%nPress any key ==> ", (row + 2) << 8, colour_question);
    // The message stays in view with its prompt through a resize, on the new bottom rows when
    // they stood on the bottom rows.
    const KeyWaitOnResize kept{0, row};
    await_key();
    program_exit(code);
}

// A page-order record of the index's length and the prefix would not fit its buffer: refused
// before anything changes.
[[noreturn]] void refuse_long_records()
{
    clear_screen();
    end_with_key("Record length too long for page sort", 2, 0);
}

std::string unsigned_field(std::uint64_t value)
{
    std::string text = std::to_string(value);
    text.resize(std::max<std::size_t>(text.size(), 10), ' ');
    return text;
}

void report(const PageSortResult& result)
{
    const std::string& source = make_text_file ? page_order_name : index_path;
    cprintf("%h%nAlphabetical index (%s) %s lines\x06\nPage order index %s lines\x06\n"
            "Lowest volume found = %s\x06\nHighest volume found = %s\x06\n"
            "Lowest page found   = %s\x06\nHighest page found   = %s\x06",
            REPORT_ROW << 8, colour_information, source,
            unsigned_field(static_cast<std::uint64_t>(result.entries_read)),
            unsigned_field(static_cast<std::uint64_t>(result.records_written)),
            unsigned_field(result.lowest.volume), unsigned_field(result.highest.volume),
            unsigned_field(result.lowest.page & ~ROMAN_POSITION_FLAG),
            unsigned_field(result.highest.page & ~ROMAN_POSITION_FLAG));
}

// The definition and hand-over file of the index in page order, staged with its batches; then
// the whole change is put in place.
void commit_page_order_index(IndexChange& change)
{
    const std::string definition = index_path + ".vd9";
    if (load_index_definition(definition) != 0)
        page_sort_failure("Can't open %s", definition);
    RECSIZE = static_cast<std::uint16_t>(new_record_length);
    OLD_INSTASORT = INSTASORT;
    OLD_INSTAMERGE = INSTAMERGE;
    INSTASORT = 0;
    INSTAMERGE = 0;
    FORMATTED_LIST = 2;
    ALLOW_SORT = 0;
    const std::optional<std::string> staged_handover = change.stage(handover_file_name(index_path));
    const std::optional<std::string> staged_definition = change.stage(definition);
    if (!staged_handover || !staged_definition)
        page_sort_write_failure("Can't open %s", "Can't open %s", definition, FileStep::create,
                                errno);
    write_handover_file_named(*staged_handover, static_cast<std::int16_t>(EXIT_TO_PAGE_ORDER));
    write_index_definition(*staged_definition);
    if (!change.commit())
        page_sort_close_failure("Can't close page order file - Disk full?",
                                "Can't close page order file", FileStep::replace, change.error());
}

PageSortJob job_of_options()
{
    PageSortJob job;
    job.index_path = index_path;
    job.text_file = make_text_file != 0;
    job.text_file_name = page_order_name;
    job.prefix = page_order_prefix;
    job.limits = selection_limits;
    job.include_queries = include_queries != 0;
    job.rule = current_roman_rule();
    job.new_record_length = new_record_length;
    return job;
}

}  // namespace

void run_page_order()
{
    new_record_length = RECSIZE + static_cast<std::int32_t>(page_order_prefix.size());
    if (new_record_length > PAGE_ORDER_RECORD_LIMIT)
        refuse_long_records();
    if (ALLOW_SORT == 0 && !make_text_file)
        page_order_prefix.clear();
    // The options stay in view above; the explanation below them gives way to the run.
    clear_rect(0, RAM_ROW, screen_cols - 1, screen_rows - 1);
    cprintf("%h%nRAM available for page sort: %w\x06", RAM_ROW << 8, colour_information,
            static_cast<std::int64_t>(page_sort_block.size()));
    // A block that cannot hold one entry's records with the pool's reserve sorts nothing.
    if (page_sort_block.size() < PAGE_POOL_RESERVE + PAGE_RECORD_OVERHEAD + RECSIZE)
        fatal_error(MSG_INSUFFICIENT_MEMORY, ERROR_BOX);

    PagePool pool(page_sort_block);
    std::optional<IndexChange> change;
    if (!make_text_file)
        change.emplace(index_path);
    const PageSortResult result = run_page_sort(job_of_options(), pool, change ? &*change : nullptr);
    report(result);
    if (change)
        commit_page_order_index(*change);
    end_with_key("Page sort completed", screen_rows - 3, 0);
}

}  // namespace veldor
