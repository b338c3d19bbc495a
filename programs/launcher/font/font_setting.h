#pragma once
// Setting the console's font. A terminal chooses its own font; one that lets programs set it
// (it answers when asked which font it uses, as xterm does) is given the face and size here,
// and given back the font it had when the program started. Any other terminal keeps its font:
// the settings are still kept, and saved when the user accepts a size.

#include <optional>
#include <string>
#include <vector>

namespace veldor {

// The console font as the program last set it: cell width and height (the point size), family,
// weight and face.
struct ConsoleFontRecord {
    int cell_width = 0;
    int cell_height = 0;
    int family = 0;
    int weight = 0;
    std::string face;
    bool operator==(const ConsoleFontRecord&) const = default;
};

inline ConsoleFontRecord current_console_font;
// The terminal's own name of the font it used when the program started; nothing when the
// terminal keeps its font to its own settings.
inline std::optional<std::string> terminal_font_at_start;

// The installed fixed-pitch families: fontconfig's, or a test's.
inline std::vector<std::string> (*installed_font_families)() = nullptr;

inline void reset_font_setting()
{
    current_console_font = {};
    terminal_font_at_start.reset();
    installed_font_families = nullptr;
}

// Asks the terminal for its font once, at start: whether the program may set it.
void read_terminal_font();
bool terminal_font_settable();

// Gives `record` the face of `type` (another type keeps the record's face), family 54 and
// weight 400, and makes it the console's font.
void set_console_face(ConsoleFontRecord& record, int type);

// The point size `size` of the type's face, when the type's size table has it; else nothing
// changes.
void apply_font_size(int size, int type);
// The same in the face the record holds (one chosen from the installed families), with the
// sizes of `type`.
void apply_font_size_in_face(int size, int type);
// The type that keeps the record's face in set_console_face.
inline constexpr int FACE_OF_RECORD = -1;
void set_lucida_size(int size);
void set_consolas_size(int size);
void set_dejavu_size(int size);

// The font the terminal had at start, set again.
void restore_start_font();

// The fixed-pitch font families installed, the three faces first where installed; the three
// faces when the system lists none.
std::vector<std::string> list_console_fonts();

// The name a terminal is given for a face and point size: "xft:Consolas:size=14".
std::string terminal_font_pattern(const std::string& face, int points);

}  // namespace veldor
