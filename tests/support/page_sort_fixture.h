#pragma once
// The page-sort table on an in-memory console: a fresh table, layout and merge settings at
// their start values, and a text pool of its own whose base lies behind a few bytes of codes.

#include "console_fixture.h"
#include "options/layout_options.h"
#include "state/output_state.h"
#include "pagesort/page_sort.h"

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace veldor::testing {

class PageSortTest : public ConsoleTest {
protected:
    static constexpr std::size_t POOL_BASE = 16;

    PageSortTest()
    {
        reset_output_state();
        reset_layout_options();
        allocate_page_sort_table();
        use_pool(20000);
    }
    ~PageSortTest() override
    {
        reset_output_state();
        reset_layout_options();
    }

    void use_pool(std::size_t size)
    {
        pool_block.assign(size, '\0');
        output_state.text_pool = {pool_block, POOL_BASE, POOL_BASE};
    }

    void add_entries(const std::vector<std::string>& entries)
    {
        for (const std::string& entry : entries)
            add_to_page_sort(entry, SLOT_ENTRY);
    }

    static PageSortSlot& slot(std::size_t i) { return page_sort_table[i]; }

    static std::vector<std::string> parts(const PageSortSlot& s)
    {
        std::vector<std::string> out;
        for (int part = 0; part < s.level_count; ++part)
            out.emplace_back(s.parts[static_cast<std::size_t>(part)]);
        return out;
    }

    // Each slot as its parts joined by " | ", then " : " and the locator.
    static std::vector<std::string> table_texts()
    {
        std::vector<std::string> out;
        for (std::int32_t i = 0; i < output_state.page_sort_count; ++i) {
            std::string text;
            for (const std::string& part : parts(slot(static_cast<std::size_t>(i))))
                text += (text.empty() ? "" : " | ") + part;
            out.push_back(text + " : " + std::string(slot(static_cast<std::size_t>(i)).locator));
        }
        return out;
    }

    std::size_t pool_used() const { return output_state.text_pool.next_free - POOL_BASE; }

    std::vector<char> pool_block;
};

}  // namespace veldor::testing
