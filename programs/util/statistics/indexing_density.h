#pragma once
// The density report: for each volume the pages its references span, the references counted
// with and without their ranges page by page, the cross-references, and their ratios per page.

#include <cstdint>
#include <string_view>
#include <vector>

namespace veldor {

inline constexpr int MOST_VOLUMES = 1000;

struct VolumeDensity {
    std::int64_t lowest = 0;  // 0 until a page is met
    std::int64_t highest = 0;
    std::int64_t with_runs = 0;  // a range counts each of its pages
    std::int64_t without_runs = 0;  // a range counts once
    std::int64_t cross_references = 0;
    // The pages the volume spans, as the report counts them.
    std::int64_t pages() const;
};

struct DensityTable {
    DensityTable() : volumes(MOST_VOLUMES) {}
    // Adds the references of `entry`; false (nothing added) when one names a volume of
    // MOST_VOLUMES or more.
    bool add(std::string_view entry);

    std::vector<VolumeDensity> volumes;
    int highest_volume = 0;
    // The volume of the last page reference read, which the cross-references that follow
    // count in.
    int last_volume = 0;
};

// Totals over the volumes up to the highest one used.
struct DensityTotals {
    std::int64_t pages = 0;
    std::int64_t with_runs = 0;
    std::int64_t without_runs = 0;
    std::int64_t cross_references = 0;
};
DensityTotals density_totals(const DensityTable& table);

// A ratio with `decimals` decimals, as the report shows it.
std::string ratio_text(std::int64_t count, std::int64_t pages, int decimals);

// Reads batches 1 to 10 and shows the table by volume, then the totals.
void check_indexing_density();

}  // namespace veldor
