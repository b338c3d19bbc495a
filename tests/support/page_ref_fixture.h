#pragma once
// A list of page-reference records and a reference string pool of their own, and a compact
// form of a record that tests can compare.

#include "indexdata/page_ref_parser.h"
#include "indexdata/page_ref_record.h"

#include <string>
#include <vector>

namespace veldor::testing {

struct PageRefStore {
    explicit PageRefStore(int capacity = 100, std::size_t pool_bytes = 10000)
        : list(static_cast<std::size_t>(capacity) + 1), pool(pool_bytes)
    {
        page_ref_pool_set(pool);
    }
    // Parses into the list from index 1 and gives parse_page_refs' result.
    int parse(std::string_view page_part, std::string_view cross_reference = {},
              int mode = PARSE_ONLY)
    {
        page_ref_pool_set(pool);
        return parse_page_refs(page_part, cross_reference, list, 1, mode);
    }
    const PageRef& operator[](int i) const { return list[static_cast<std::size_t>(i)]; }

    std::vector<PageRef> list;
    std::vector<char> pool;
};

// "lead|volume|volume_trail.page_lead|page|page_trail-to_volume_lead|to_volume|to_volume_trail.
// to_page_lead|to_page|trail"
inline std::string describe(const PageRef& r)
{
    std::string out;
    for (std::string_view part : {r.lead, std::string_view("|"), r.volume, std::string_view("|"),
                                  r.volume_trail, std::string_view("."), r.page_lead,
                                  std::string_view("|"), r.page, std::string_view("|"),
                                  r.page_trail, std::string_view("-"), r.to_volume_lead,
                                  std::string_view("|"), r.to_volume, std::string_view("|"),
                                  r.to_volume_trail, std::string_view("."), r.to_page_lead,
                                  std::string_view("|"), r.to_page, std::string_view("|"),
                                  r.trail})
        out += part;
    return out;
}

}  // namespace veldor::testing
