/*
 * Keeps one record of the console font and turns it into a font name for terminals that accept
 * one. Each size change goes through set_size_of, which finds the cell width, fills
 * current_console_font and leaves the sending to set_console_face. read_terminal_font has to run
 * first: its answer decides whether fonts are sent, and it is also what restore_start_font gives
 * back.
 */
#include "font/font_setting.h"

#include "font/font_tables.h"

#include "platform/console_device.h"
#include "platform/print_fonts.h"

#include <algorithm>
#include <span>

namespace veldor {

namespace {

constexpr int FIXED_PITCH_MODERN_FAMILY = 54;
constexpr int NORMAL_WEIGHT = 400;

// Sets the size of `type` from its size table, in the face of `face_type`.
void set_size_of(int type, int size, int face_type)
{
    // A size outside the table changes neither record nor terminal: type 1 with 13 ends here, with
    // 12 it goes on with width 6.
    const std::optional<int> width = cell_width_of(console_font_sizes(type), size);
    if (!width)
        return;
    // Width and height go in first, because set_console_face sends the height it finds in the
    // record.
    current_console_font.cell_width = *width;
    current_console_font.cell_height = size;
    set_console_face(current_console_font, face_type);
}

}  // namespace

void read_terminal_font() { terminal_font_at_start = plat::con::device().font(); }

bool terminal_font_settable() { return terminal_font_at_start.has_value(); }

std::string terminal_font_pattern(const std::string& face, int points)
{
    return "xft:" + face + ":size=" + std::to_string(points);
}

void set_console_face(ConsoleFontRecord& record, int type)
{
    // A type without a face, such as FACE_OF_RECORD, leaves the record's face as it was.
    if (const std::string_view face = console_face_name(type); !face.empty())
        record.face = std::string(face);
    record.family = FIXED_PITCH_MODERN_FAMILY;
    record.weight = NORMAL_WEIGHT;
    // The record is complete by now even if nothing is sent. Height 0 means no size has been set
    // yet, so there is no pattern to build.
    if (terminal_font_settable() && record.cell_height > 0)
        plat::con::device().set_font(terminal_font_pattern(record.face, record.cell_height));
}

void apply_font_size(int size, int type)
{
    if (type == 1)
        set_consolas_size(size);
    else if (type == 2)
        set_dejavu_size(size);
    else
        set_lucida_size(size);
}

void apply_font_size_in_face(int size, int type) { set_size_of(type, size, FACE_OF_RECORD); }

void set_lucida_size(int size) { set_size_of(0, size, 0); }
void set_consolas_size(int size) { set_size_of(1, size, 1); }
void set_dejavu_size(int size) { set_size_of(2, size, 2); }

void restore_start_font()
{
    // Only the terminal goes back; current_console_font still holds the last size set.
    if (terminal_font_at_start)
        plat::con::device().set_font(*terminal_font_at_start);
}

std::vector<std::string> list_console_fonts()
{
    const std::vector<std::string> installed = installed_font_families
                                                   ? installed_font_families()
                                                   : plat::print::fixed_pitch_families();
    std::vector<std::string> fonts;
    for (int type = 0; type <= 2; ++type) {
        const std::string face(console_face_name(type));
        if (installed.empty() || std::find(installed.begin(), installed.end(), face) !=
                                     installed.end())
            fonts.push_back(face);
    }
    // Families already listed are skipped: Courier New, DejaVu Sans Mono and Liberation Mono come
    // out with DejaVu Sans Mono first and the other two in their own order.
    for (const std::string& family : installed)
        if (std::find(fonts.begin(), fonts.end(), family) == fonts.end())
            fonts.push_back(family);
    return fonts;
}

}  // namespace veldor
