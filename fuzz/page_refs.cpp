// Page-reference parts as typed or read from old files, through the parser in each of its
// modes and then the ordering, joining, squashing and appending of what it read. The first six
// bytes choose the settings, the list's capacity, the pool's size and the record length; the
// rest (at most an entry's 3004 characters) is the page-reference part and, after a byte 1,
// the cross-reference. Every text a record holds must lie inside the pool, the parser must
// answer with a record index or one of its codes, each reference's text must keep its limit
// and the appended entry must stay within the record length.

#include "console/screen.h"
#include "fuzz_support.h"
#include "indexdata/index_definition.h"
#include "indexdata/message_codes.h"
#include "indexdata/page_limits.h"
#include "indexdata/page_ref_parser.h"
#include "indexdata/program_options.h"
#include "platform/memory_device.h"
#include "sortmerge/merge_settings.h"
#include "sortmerge/page_ref_append.h"
#include "sortmerge/page_ref_order.h"
#include "sortmerge/page_squash.h"
#include "sortmerge/sort_comparison.h"

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

namespace {

using namespace veldor;

// The console that the renumbering conflict and the discarded-references report wait on: a
// few keys are queued for every input.
plat::con::MemoryDevice& console()
{
    static plat::con::MemoryDevice device({80, 25});
    static const bool ready = [] {
        plat::con::set_device(&device);
        console_init();
        set_sort_comparison();
        return true;
    }();
    (void)ready;
    device.drop_script_items(device.script_items());
    device.type("xxxx");
    return device;
}

void choose_settings(const std::uint8_t* b)
{
    CHECK_PAGE_RANGES = (b[0] >> 2) & 1;
    SQUASH = (b[0] >> 3) & 1;
    TAG_BAD_PAGE_RANGES = (b[0] >> 4) & 1;
    PRESERVE_VOLUME = (b[0] >> 5) & 1;
    insert_missing_volume_markup = (b[0] >> 6) & 1;
    COMPRESS = (b[0] >> 7) & 1;
    SQUASH_TYPE = static_cast<std::int16_t>(b[1] % 7);
    CONSUME = (b[1] >> 3) & 1;
    SEE_TYPE = static_cast<std::int16_t>((b[1] >> 4) % 3);
    INSERT_VOLUME_NUMBER = static_cast<std::int16_t>(b[1] >> 6);
    NEW_VOLUME_TEXT.assign(1, '2');
    ROMAN_POS = b[2] & 3;
    ANNOTATE = (b[2] >> 2) & 3;
    BOLD_POS = (b[2] >> 4) & 3;
    UNL_POS = (b[2] >> 6) & 3;
    RENUM = b[3] & 3;
    VOL_RENUM = (b[3] >> 2) & 3;
    FROM = (b[3] >> 4) & 3;
    TO = FROM + 10;
    BY = static_cast<std::int8_t>(b[4]);
    VOL_FROM = 1;
    VOL_TO = 5;
    VOLBY = BY;
    ACCOUNT_FOR_MINUS = (b[3] >> 6) & 1;
    CROSS_REFERENCE = (b[3] >> 7) & 1;
    insert_xref_links = CROSS_REFERENCE;
    RECSIZE = static_cast<std::uint16_t>(17 + b[5] * 12);
}

bool inside(std::string_view text, const std::vector<char>& pool)
{
    return text.empty() || (text.data() >= pool.data() &&
                            text.data() + text.size() < pool.data() + pool.size() &&
                            text.data()[text.size()] == '\0');
}

bool inside(const PageRef& r, const std::vector<char>& pool)
{
    for (std::string_view t : {r.lead, r.trail, r.volume, r.to_volume, r.page, r.to_page,
                               r.volume_trail, r.page_lead, r.to_volume_trail, r.to_page_lead,
                               r.page_trail, r.to_volume_lead})
        if (!inside(t, pool))
            return false;
    return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (size < 6)
        return 0;
    console();
    choose_settings(data);
    const int mode = data[0] % 3;
    const int capacity = 4 + data[4] % 120;
    std::vector<char> pool(64 + static_cast<std::size_t>(data[5]) * 40);
    std::vector<PageRef> list(static_cast<std::size_t>(capacity) + 1);
    page_ref_pool_set(pool);

    const std::string_view input(reinterpret_cast<const char*>(data) + 6,
                                 std::min<std::size_t>(size - 6, 3004));
    const std::size_t split = std::min(input.find('\x01'), input.size());
    const std::string_view page_part = input.substr(0, split);
    const std::string_view cross_reference = input.substr(std::min(split + 1, input.size()));

    const int result = parse_page_refs(page_part, cross_reference, list, 1, mode);
    fuzz::expect(result == MSG_NOT_ENOUGH_MEMORY_FOR_MERGE ||
                 result == MSG_RANGE_START_NOT_BELOW_END ||
                 (result >= 0 && result <= capacity - 3));
    if (result == MSG_RANGE_START_NOT_BELOW_END)
        fuzz::expect(mode == PARSE_CHECK_RANGES);
    if (result <= 0)
        return 0;
    for (int i = 1; i <= result; ++i)
        fuzz::expect(inside(list[static_cast<std::size_t>(i)], pool));

    const int n = sort_page_refs(list, result);
    fuzz::expect(n >= 1 && n <= result);
    const int flags = check_page_ranges(list, n, false);
    fuzz::expect(flags >= 0 && flags < 512);
    for (int i = 1; i <= n; ++i) {
        std::string text;
        page_ref_to_text(text, list[static_cast<std::size_t>(i)]);
        fuzz::expect(text.size() <= PAGE_REF_TEXT_LIMIT);
        fuzz::expect(inside(list[static_cast<std::size_t>(i)], pool));
    }

    const std::string heading = "Whales";
    int last = 0;
    for (int record = 0; last < n && record <= n; ++record) {
        std::string text = heading;
        if (list[static_cast<std::size_t>(last + 1)].ref_kind == REF_PAGE)
            text += " ";
        int fit = 1;
        const int placed = append_page_refs(text, list, n, last + 1, fit);
        fuzz::expect(placed >= last && placed <= n);
        fuzz::expect(text.size() <= RECSIZE);
        if (placed == last)
            break;
        last = placed;
    }
    return 0;
}
