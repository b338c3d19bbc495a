#pragma once
// How the inspect screens reach entries: through the batches, or through a list of found
// entries; and whether entries are listed in groups by page. Every pass of the main menu puts
// both back to the plain way.

namespace veldor {

inline bool batch_addressing = true;
inline bool group_listing_on = false;

}  // namespace veldor
