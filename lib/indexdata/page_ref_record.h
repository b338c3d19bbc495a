#pragma once
// One parsed page reference or cross-reference target of an entry, and the string pool its
// texts live in. Lists of references are indexed from 1; slot 0 is not used.

#include <cstddef>
#include <cstdint>
#include <span>
#include <string_view>

namespace veldor {

inline constexpr std::uint8_t REF_PAGE = 0;
inline constexpr std::uint8_t REF_SEE_ALSO = 1;
inline constexpr std::uint8_t REF_SEE = 2;

// Every text is a view of a NUL-ended text in the reference string pool (or empty). Records are
// copied whole; joining references changes only which texts a record points at.
struct PageRef {
    std::string_view lead;  // markup and brace groups before the whole reference
    std::string_view trail;  // markup and brace groups after it
    std::string_view volume;  // bare start volume, empty without one
    std::string_view to_volume;  // bare end volume: the start's when the end names none
    std::string_view page;  // bare start page; a cross-reference's target
    std::string_view to_page;  // bare range end, empty when the reference is no range
    std::string_view volume_trail;  // markup after the start volume
    std::string_view page_lead;  // markup before the start page
    std::string_view to_volume_trail;  // markup after the end volume
    std::string_view to_page_lead;  // markup before the end page
    std::string_view page_trail;  // markup after the start page
    std::string_view to_volume_lead;  // markup before the end volume
    std::uint8_t ref_kind = REF_PAGE;  // REF_PAGE, REF_SEE_ALSO or REF_SEE
    // How many characters the range end had as typed, before it was completed from the start
    // (a typed 234-7 is kept as 237 and 1). Wide enough for any entry's end.
    std::uint16_t typed_end_length = 0;
    // Written by a merge that inserts volumes before the annotations: `lead` goes after the
    // volume and its '.', before the page's own markup, instead of in front of the volume.
    bool lead_after_volume = false;
};

// The reference string pool: texts are copied one after another into an area its owner lends
// (the free part of the memory pool for one entry, a larger part during a merge).
struct PageRefPool {
    std::span<char> area;
    std::size_t used = 0;
    // A text was refused for want of room (not for any other limit).
    bool overflowed = false;
};
// One per thread: a merge's workers each lend their own area.
inline thread_local PageRefPool page_ref_pool;

// Lends `area` to the pool, empty.
void page_ref_pool_set(std::span<char> area);
// Copies `text` and a NUL into the pool: 0 with `stored` viewing the copy, or -1 (nothing
// stored) when it would pass the pool's end.
int page_ref_pool_add(std::string_view text, std::string_view& stored);

// The number of references a list of `slots` records can hold (slot 0 is not used).
inline std::int32_t page_ref_capacity_of(std::span<const PageRef> list)
{
    return list.empty() ? 0 : static_cast<std::int32_t>(list.size() - 1);
}

}  // namespace veldor
