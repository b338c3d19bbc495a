#pragma once
// vdfont, the console font utility: applies the point size saved in veldor.ini (-Q) or given
// (-S) at once, or lets the user choose a font and a point size with a preview, and saves the
// size accepted.

#include <string_view>
#include <vector>

namespace veldor {

// Runs vdfont on its command line (the arguments after the program's name): -D<folder> the
// default folder, -P<folder> the program folder, -Q, -S<points>, -C<type>. The exit code: 1
// when a size was accepted and veldor.ini written, else 0.
int font_main(const std::vector<std::string_view>& arguments);

}  // namespace veldor
