// Records through the page-sort table under random settings (re-merging among them): every
// slot's texts lie in the pool, its counts stay within their limits, and ordering and carrying
// slots over keep them so.
// A pool too small ends the program as it should.

#include "console/program_exit.h"
#include "fuzz_support.h"
#include "indexdata/index_definition.h"
#include "options/layout_options.h"
#include "state/output_state.h"
#include "pagesort/page_sort.h"
#include "pagesort/shared_levels.h"
#include "sortmerge/merge_settings.h"
#include "sortmerge/sort_settings.h"
#include "pagesort/subheading_page_order.h"

#include <array>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

using namespace veldor;

namespace {

// Handed to the setting reader as its stock of strings for the text settings: an empty one, see
// wordings, bare punctuation and a 40-character run, so short and long replacements both meet the
// pool's limits.
const std::array<std::string, 8> texts = {
    "", " ^see also^ ", " ^see^ ", ",", "{+}", "~", "; ", std::string(40, 'x'),
};

// The order of the draws is part of the input format: moving or adding one shifts the meaning of
// what follows in a stored input.
void random_settings(fuzz::SettingBytes& bytes)
{
    NO_HEAD = static_cast<std::int16_t>(bytes.next(26) - 2);
    MIN_SORT_LEVEL = static_cast<std::int16_t>(bytes.next(23) - 1);
    PGNO_SORT = static_cast<std::int16_t>(bytes.next(3));
    SEE_TYPE = static_cast<std::int16_t>(bytes.next(4));
    // One draw carries two settings: a 5 gives SEE_POS 2 and RE_MERGE 1, a 2 gives SEE_POS 2 and
    // RE_MERGE 0.
    const int see_settings = bytes.next(6);
    SEE_POS = static_cast<std::int16_t>(see_settings % 3);
    RE_MERGE = static_cast<std::int16_t>(see_settings / 3);
    ROMAN_POS = static_cast<std::int16_t>(bytes.next(4));
    // Eight switches share one draw, a bit each: 0x41 turns on REVERSE_ORDER and NO_ROMAN alone.
    const int flags = bytes.next(256);
    REVERSE_ORDER = flags & 1;
    CASE_SENSITIVE = (flags >> 1) & 1;
    DATABASE_STYLE = (flags >> 2) & 1;
    OMIT_FIRST_HEADING = (flags >> 3) & 1;
    REPLACE_TILDES = (flags >> 4) & 1;
    SEE_P_SUB = (flags >> 5) & 1;
    NO_ROMAN = (flags >> 6) & 1;
    output_state.page_open = (flags >> 7) & 1;
    SEE_TEXT = bytes.text();
    SEE = bytes.text();
    BEFORE_SEE_ALSO = bytes.text();
    TEXT_AFTER_SEE_ALSO = bytes.text();
    TEXT_FOR_OPENING_TILDE = bytes.text();
    TEXT_FOR_CLOSING_TILDE = bytes.text();
}

bool within(std::string_view text, const std::vector<char>& pool)
{
    // A stray text may point into another object, where the built-in comparison of pointers has no
    // specified result; std::less_equal orders them all the same.
    const std::less_equal<const char*> not_after;
    // An empty text passes wherever it points, and a text may end exactly at the pool's end.
    return text.empty() || (not_after(pool.data(), text.data()) &&
                            not_after(text.data() + text.size(), pool.data() + pool.size()));
}

void expect_table_sound(const std::vector<char>& pool)
{
    const std::int32_t count = output_state.page_sort_count;
    // Checked ahead of the loop, which indexes the table up to this count.
    fuzz::expect(count >= 0 && static_cast<std::size_t>(count) <= PAGE_SORT_SLOTS);
    fuzz::expect(output_state.text_pool.next_free <= output_state.text_pool.end());
    for (std::int32_t i = 0; i < count; ++i) {
        const PageSortSlot& slot = page_sort_table[static_cast<std::size_t>(i)];
        fuzz::expect(slot.level_count >= 1 && slot.level_count <= heading_part_limit());
        fuzz::expect(slot.shared >= 0 && slot.shared <= slot.level_count);
        for (int part = 0; part < slot.level_count; ++part)
            fuzz::expect(within(slot.parts[static_cast<std::size_t>(part)], pool));
        fuzz::expect(within(slot.locator, pool));
        fuzz::expect(within(slot.trailing_pages, pool));
        // Page references after a see also's targets are a see-also slot's alone.
        fuzz::expect(slot.trailing_pages.empty() || (slot.kind & SLOT_SEE_ALSO) != 0);
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    std::string_view input(reinterpret_cast<const char*>(data), size);
    // The settings and the table are globals that outlive a call, so they are put back first;
    // random_settings must come after, or its choices would be lost.
    reset_layout_options();
    reset_merge_settings();
    reset_sort_settings();
    reset_output_state();
    allocate_page_sort_table();
    fuzz::SettingBytes bytes(input, texts);
    random_settings(bytes);
    // From 200 bytes to 25,700, so that some inputs run out of room and others do not.
    std::vector<char> pool(static_cast<std::size_t>(200 + bytes.next(256) * 100));
    output_state.text_pool = {pool, 50, 50};
    output_state.to_screen = bytes.next(2) == 0;
    const int carried = bytes.next(8);

    fuzz::run_with_keys([&] {
        try {
            // One record a line; a line that begins with a tab is a letter header.
            while (!input.empty() && output_state.page_sort_count < 598) {
                const std::size_t end = std::min(input.find('\n'), input.size());
                std::string_view record = input.substr(0, std::min<std::size_t>(end, 3004));
                // The whole line goes, though its record is cut: a line of 5000 characters gives
                // one record of 3004. The min covers a last line without a newline, where end + 1
                // would pass the end.
                input.remove_prefix(std::min(end + 1, input.size()));
                const bool header = !record.empty() && record.front() == '\t';
                add_to_page_sort(record, header ? SLOT_LETTER_HEADER : SLOT_ENTRY);
                expect_table_sound(pool);
            }
            const std::int32_t n = output_state.page_sort_count;
            compute_shared_levels(n);
            expect_table_sound(pool);
            order_subheadings_by_page(n, true, n);
            expect_table_sound(pool);
            pool_slot_texts(n);
            expect_table_sound(pool);
            carry_over_slots(std::min(carried, n));
            expect_table_sound(pool);
            // The count is read anew, as n dates from before the carry-over.
            compute_shared_levels(output_state.page_sort_count);
            expect_table_sound(pool);
        } catch (const ProgramExit& end) {
            // Running out ends in this exception, which is accepted with code 1 only; the steps
            // left are skipped and control goes on to the clean-up below.
            fuzz::expect(end.code == 1);
        }
    });
    // The pool is local to this call, so the global state must let go of it before it is
    // destroyed.
    output_state.text_pool = {};
    return 0;
}
