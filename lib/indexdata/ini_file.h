#pragma once
// The initialisation file "veldor.ini" in the default folder: the console's screen size, code
// page, font size and font face, read by every program at start; and small text helpers the
// console set-up shares (quoting a path, a text file's longest line).

#include <cstdint>
#include <string>
#include <string_view>

namespace veldor {

inline constexpr std::string_view INI_FILE_NAME = "veldor.ini";

// The font size (the font's cell height) of the console; 0 when none was set.
inline std::int16_t console_font_size = 0;
// The console font's face name.
inline std::string console_font_name;

inline void reset_ini_file()
{
    console_font_size = 0;
    console_font_name.clear();
}

// Writes the file `path` from the screen-size setting, `code_page` and `console_font_size`,
// with `font_name` as its face name; a failure shows -109. The setting, not the size the
// terminal shows now: the size the user saved stays while the terminal is smaller.
void write_ini_file(std::string_view path, std::string_view font_name);
// The same with the screen size `width` by `height` and the code page `page`.
void write_ini_file(std::string_view path, std::string_view font_name, std::int16_t width,
                    std::int16_t height, std::int16_t page);

// Reads "veldor.ini" in `default_dir`. A value outside its range (width below 80, height below
// 25, code page below 437, font size outside 6 to 36) leaves its variable as it was. 1 when
// read; 0 when the file is missing (silently) or ends early (-110 shown).
int read_ini_file(std::int16_t& width, std::int16_t& height, std::int16_t& page,
                  std::int16_t& font_size, std::string& font_name);

// The text in double quotes, unless it begins with one.
std::string add_quotes(std::string_view text);
// The text without a leading double quote and, when it had one, without a trailing one.
std::string strip_quotes(std::string_view text);

// The length of the longest line of the file, or -1 after showing why (-23 the file cannot be
// opened, -120 a line of 3004 characters or more).
int longest_file_line(std::string_view path);

}  // namespace veldor
