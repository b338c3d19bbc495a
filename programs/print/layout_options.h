#pragma once
// The layout options: every setting that shapes the printed or written index, described by one
// table in the order of the quick setup file, with their defaults.

namespace veldor {

// Every option and layout value back to its default (options marked not reset keep theirs).
void reset_layout();

}  // namespace veldor
