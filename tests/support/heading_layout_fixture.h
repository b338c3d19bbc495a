#pragma once
// The heading layout on the recording printer or a word-processor file: layout options and the
// merge settings at their start values, an empty page-sort table with a pool of its own, page 1.
// Entries are put into the table as the output would read them and laid out a page at a time.

#include "layout/heading_layout.h"
#include "options/layout_options.h"
#include "locators/locator_format.h"
#include "output_engine_fixture.h"
#include "state/output_state.h"
#include "pagesort/page_sort.h"
#include "pagesort/shared_levels.h"

#include "sortmerge/merge_settings.h"

#include <cstdint>
#include <string>
#include <vector>

namespace veldor::testing {

class HeadingLayoutTest : public OutputEngineTest {
protected:
    HeadingLayoutTest()
    {
        reset_layout_options();
        reset_merge_settings();
        reset_heading_layout();
        reset_format_locator_state();
        allocate_page_sort_table();
        pool.assign(40000, '\0');
        output_state.text_pool = {pool, 16, 16};
        output_state.hold_back = 0;
        output_state.current_page = 1;
        use_printer();
    }
    ~HeadingLayoutTest() override
    {
        reset_heading_layout();
        reset_layout_options();
        reset_merge_settings();
    }

    // Adds the entries to the table: a text of one character or one that begins with a line
    // feed is a letter header.
    static void add_entries(const std::vector<std::string>& entries)
    {
        for (const std::string& entry : entries)
            add_to_page_sort(entry, entry.starts_with('\n') || entry.size() == 1
                                        ? SLOT_LETTER_HEADER
                                        : SLOT_ENTRY);
        compute_shared_levels(output_state.page_sort_count);
    }

    // Puts the entries into the table and lays out one page on the printer; the slots left.
    std::int32_t lay_out(const std::vector<std::string>& entries, std::string heading = {})
    {
        add_entries(entries);
        return layout_heading_block(output_state.page_sort_count, heading);
    }

    // A fresh printer on an empty recording and an empty table, for the next case of a table.
    void new_paper()
    {
        output_state.printer.reset();
        paper.events.clear();
        use_printer();
        output_state.page_sort_count = 0;
        output_state.page_open = false;
        output_state.previous_slot = {};
        output_state.lines_on_page = 0;
        output_state.lines_printed = 0;
        output_state.line_buffer.clear();
        begin_line_output();
        reset_heading_layout();
    }

    // The first rows of page `page`, blanks at their ends trimmed.
    std::vector<std::string> rows(int count, int page = 1) const
    {
        std::vector<std::string> out;
        for (int row = 0; row < count; ++row)
            out.push_back(paper.row_text(page, row));
        return out;
    }

    std::vector<char> pool;
};

using Rows = std::vector<std::string>;

}  // namespace veldor::testing
