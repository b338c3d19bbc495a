#pragma once
// The console fonts vdfont sets: the three faces, the point sizes each offers with the cell
// width that goes with each, and the size menu built from them.

#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace veldor {

struct PointSize {
    int points;
    int cell_width;
};

// The sizes the size menu offers for a font type (0 Lucida Console, 1 Consolas, 2 DejaVu Sans
// Mono; any other type is Lucida Console's).
std::span<const PointSize> console_font_sizes(int type);
// The fuller table of the sizes veldor.ini may hold, used when the saved size is applied.
std::span<const PointSize> saved_font_sizes(int type);
// The cell width of `points` in `sizes`; nothing when the table has no such size.
std::optional<int> cell_width_of(std::span<const PointSize> sizes, int points);

// "Lucida Console", "Consolas" or "DejaVu Sans Mono" for types 0, 1 and 2; empty for others.
std::string_view console_face_name(int type);
// The type a listed font name gives: 2 "DejaVu Sans Mono", 1 "Consolas", 0 any other.
int console_font_type(std::string_view name);

// The size menu's last two items.
inline constexpr int CHANGE_FONT_ITEMS = 2;
// The size menu of a type: "10 point", "11 Point" ... for each size, then "Change \rFont" and
// "Change back to \roriginal font".
std::vector<std::string> size_menu_items(int type);

}  // namespace veldor
