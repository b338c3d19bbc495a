#pragma once
// Entry numbers that a screen keeps on show while entries are stored around them (the Add only
// screen's entries after a save). The storing operations move each as the entries before it
// come and go, so that it still names the same entry; an entry that left the index becomes 0.

#include <cstdint>
#include <vector>

namespace veldor {

inline std::vector<std::int32_t> followed_entries;
inline void reset_followed_entries() { followed_entries.clear(); }

// An entry now stands at `at`: the followed entries from `at` on move up one, and one on its
// way (see follow_departure) takes `at`.
void follow_insertion(std::int32_t at);
// Entry `at` left the index: followed, it becomes 0; the later ones move down one.
void follow_removal(std::int32_t at);
// Entry `at` is being moved, to where the next insertion puts it. `closes_gap`: its place is
// taken out (the later entries move down one), rather than kept by a marker.
void follow_departure(std::int32_t at, bool closes_gap);
// Entry `from` now stands at `to`, which is already counted; the others keep their numbers.
// For a move made good only once its new place is stored, so that a failure moves nothing.
void follow_move(std::int32_t from, std::int32_t to);

}  // namespace veldor
