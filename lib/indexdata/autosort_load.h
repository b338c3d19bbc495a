#pragma once
// Loading the index for automatic sort: batches 1 to 10 are read into the memory pool, their
// deletion and move markers left out, and each batch not yet in the current order is sorted
// there. From then on the pool holds them (entry n in slot n) until the index is saved.

namespace veldor {

// Loads and sorts batches 1 to 10 into the pool. F1 while loading, or a sort the user abandons,
// gives up with -61; a pool too small for the index with -52; a batch that cannot be read whole
// with -100. Giving up shows the message, turns automatic sort off and leaves the index as it
// was on disk.
void sort_batch();

}  // namespace veldor
