#pragma once
// Batches an earlier version sorted are read with none of their entries counted as sorted
// (batch_file.h): their order is not this version's, and a search, a merge or a check that
// took them for sorted would pass over entries that are there. As the index opens for editing,
// their headers are written so, once (each header alone: a program killed part way leaves some
// headers written, the rest read so again), and the user is told to sort the index again.

namespace veldor {

// Writes the held batches' headers that were read with another version's sorted counts, and
// says so in a box that waits for a key; nothing when there are none.
void forget_earlier_sort_order();

}  // namespace veldor
