/*
 * Holds the point sizes and cell widths for each font type, and converts between types, face names
 * and menu texts. A caller picks a table by type, then asks cell_width_of for the width that
 * belongs to a size. The menu is built from the table console_font_sizes returns, so item n stands
 * for entry n of that table until the two closing items.
 */
#include "font/font_tables.h"

#include <algorithm>

namespace veldor {

namespace {

// Widths are listed, not computed, since neighbouring sizes can share one: Consolas has 8 for both
// 16 and 18. The order here is the order of the menu.
constexpr PointSize LUCIDA_SIZES[] = {{10, 6},  {11, 7},  {12, 7},  {13, 8},  {14, 8},
                                      {15, 9},  {16, 10}, {17, 10}, {18, 11}, {19, 11},
                                      {20, 12}, {22, 13}, {24, 14}, {28, 17}};
constexpr PointSize CONSOLAS_SIZES[] = {{10, 5},  {12, 6},  {14, 7},  {16, 8},
                                        {18, 8},  {20, 9},  {22, 10}, {24, 11},
                                        {26, 12}, {28, 13}, {30, 14}, {36, 17}};
constexpr PointSize DEJAVU_SIZES[] = {{10, 5},  {12, 6},  {14, 7},  {16, 8},
                                      {18, 9},  {20, 10}, {22, 11}, {24, 13},
                                      {26, 13}, {28, 14}, {30, 16}, {36, 19}};

constexpr PointSize SAVED_LUCIDA_SIZES[] = {{10, 6},  {12, 7},  {14, 8},  {16, 10},
                                            {18, 11}, {20, 12}, {22, 13}, {24, 14},
                                            {26, 15}, {28, 17}, {30, 18}, {36, 22}};
// Has the menu's Consolas sizes with the same widths, and adds 11, 13, 15, 17 and 19.
constexpr PointSize SAVED_CONSOLAS_SIZES[] = {
    {10, 5}, {11, 6}, {12, 6}, {13, 7},  {14, 7},  {15, 7},  {16, 8},  {17, 8}, {18, 8},
    {19, 9}, {20, 9}, {22, 10}, {24, 11}, {26, 12}, {28, 13}, {30, 14}, {36, 17}};
constexpr PointSize SAVED_DEJAVU_SIZES[] = {
    {10, 5},  {11, 6},  {12, 6},  {13, 7},  {14, 7},  {15, 8},  {16, 8},  {17, 9}, {18, 9},
    {19, 10}, {20, 10}, {22, 11}, {24, 13}, {26, 13}, {28, 14}, {30, 16}, {36, 19}};

constexpr int CONSOLAS = 1;
constexpr int DEJAVU = 2;

}  // namespace

std::span<const PointSize> console_font_sizes(int type)
{
    if (type == CONSOLAS)
        return CONSOLAS_SIZES;
    if (type == DEJAVU)
        return DEJAVU_SIZES;
    return LUCIDA_SIZES;
}

std::span<const PointSize> saved_font_sizes(int type)
{
    if (type == CONSOLAS)
        return SAVED_CONSOLAS_SIZES;
    if (type == DEJAVU)
        return SAVED_DEJAVU_SIZES;
    return SAVED_LUCIDA_SIZES;
}

std::optional<int> cell_width_of(std::span<const PointSize> sizes, int points)
{
    // Only an exact match counts; there is no rounding to a neighbouring size.
    const auto found = std::find_if(sizes.begin(), sizes.end(),
                                    [&](const PointSize& size) { return size.points == points; });
    if (found == sizes.end())
        return std::nullopt;
    return found->cell_width;
}

std::string_view console_face_name(int type)
{
    switch (type) {
    case 0: return "Lucida Console";
    case CONSOLAS: return "Consolas";
    case DEJAVU: return "DejaVu Sans Mono";
    // Unlike the size tables, an unknown type does not fall back to Lucida Console: the empty name
    // lets set_console_face keep the face it has.
    default: return {};
    }
}

int console_font_type(std::string_view name)
{
    if (name == "DejaVu Sans Mono")
        return DEJAVU;
    if (name == "Consolas")
        return CONSOLAS;
    // Type 0 does not prove the face is Lucida Console: "Courier New" gives 0 too, so a caller
    // that needs the face must keep the name. The comparison is case-sensitive.
    return 0;
}

std::vector<std::string> size_menu_items(int type)
{
    std::vector<std::string> items;
    // The list is empty only for the first size, which therefore gets the small "point".
    for (const PointSize& size : console_font_sizes(type))
        items.push_back(std::to_string(size.points) + (items.empty() ? " point" : " Point"));
    // These two stay last and must agree in number with CHANGE_FONT_ITEMS; Lucida Console's 14
    // sizes make a menu of 16.
    items.emplace_back("Change \rFont");
    items.emplace_back("Change back to \roriginal font");
    return items;
}

}  // namespace veldor
