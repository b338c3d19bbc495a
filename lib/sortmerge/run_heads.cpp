/*
 * Picks a merge's next source by one pass over the heads.
 */
#include "sortmerge/run_heads.h"

namespace veldor {

std::size_t lowest_run_head(std::span<const RunHead> heads)
{
    std::size_t best = 0;
    for (std::size_t i = 1; i <= heads.size(); ++i) {
        const RunHead& head = heads[i - 1];
        // Strictly greater, so equal weights keep the earlier head.
        if (head.live && (best == 0 || heads[best - 1].weights > head.weights))
            best = i;
    }
    return best;
}

}  // namespace veldor
