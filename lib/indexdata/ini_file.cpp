/*
 * Saves the console settings to a small text file and reads them back, one value to a line. Lines
 * are known by their position alone, so the writer and the reader must keep the same order.
 * Numbers pass through leading_number and take_if, which leave a variable alone when the value is
 * out of range, so whatever the caller put there first serves as the default. The quoting helpers
 * and the line measure stand apart and share no state with this.
 */
#include "indexdata/ini_file.h"

#include "console/error_display.h"
#include "console/formatted_output.h"
#include "console/screen.h"
#include "indexdata/file_primitives.h"
#include "indexdata/folders.h"
#include "indexdata/message_codes.h"
#include "indexdata/program_title.h"
#include "platform/files.h"

#include <algorithm>

namespace veldor {

namespace {

constexpr int LONGEST_ALLOWED_LINE = 3004;
// Room for one line of the file; a longer face name is cut to it.
constexpr std::size_t INI_LINE_MAX = 256;

// The number at the start of a line, as the C library reads one: blanks, a sign, digits.
std::int64_t leading_number(std::string_view line)
{
    // For a line of blanks alone the search returns npos; the minimum turns that into the line's
    // size, since remove_prefix may not go past the end.
    const std::size_t start = std::min(line.find_first_not_of(" \t"), line.size());
    line.remove_prefix(start);
    if (!line.empty() && line.front() == '+')
        line.remove_prefix(1);
    return text_to_int64(line);
}

// The range is tested on 64 bits before the cast: a width of 70000 is above INT16_MAX and refused,
// while a cast first would turn it into 4464.
void take_if(std::int16_t& variable, std::int64_t value, std::int64_t low, std::int64_t high)
{
    if (value >= low && value <= high)
        variable = static_cast<std::int16_t>(value);
}

std::string without_line_end(std::string line)
{
    while (!line.empty() && (line.back() == '\n' || line.back() == '\r'))
        line.pop_back();
    return line;
}

}  // namespace

void write_ini_file(std::string_view path, std::string_view font_name)
{
    const plat::con::Size setting = console_size_setting();
    write_ini_file(path, font_name, static_cast<std::int16_t>(setting.cols),
                   static_cast<std::int16_t>(setting.rows), code_page);
}

void write_ini_file(std::string_view path, std::string_view font_name, std::int16_t width,
                    std::int16_t height, std::int16_t page)
{
    plat::fs::Stream file = plat::fs::fopen_replacing(path, true);
    if (!file) {
        show_error(MSG_CANT_SAVE_FILE, 3);
        return;
    }
    std::string text;
    format_to_buffer(text, 4096,
                     "; %s initialization file\n"
                     "; you can edit the numbers but do not change the order of the lines\n"
                     "%5d\t; console screen width\n"
                     "%5d\t; console screen height\n"
                     "%5d\t; active code page\n"
                     "%5d\t; font size\n",
                     program_title, width, height, page, console_font_size);
    text.append(font_name).append("\n; end of ini file\n");
    file.write(text);
    if (!file.close())
        show_error(MSG_CANT_SAVE_FILE, 3);
}

int read_ini_file(std::int16_t& width, std::int16_t& height, std::int16_t& page,
                  std::int16_t& font_size, std::string& font_name)
{
    plat::fs::Stream file = plat::fs::fopen(default_dir + "/" + std::string(INI_FILE_NAME), "rt");
    if (!file)
        return 0;
    std::string line;
    bool more = file.read_line(line, INI_LINE_MAX);
    while (more && line.starts_with(";"))
        more = file.read_line(line, INI_LINE_MAX);
    // Width, height and code page must all be there.
    struct Field {
        std::int16_t& variable;
        std::int64_t low;
        std::int64_t high;
    };
    // Each line goes straight into the caller's variable through the reference. When the file ends
    // early, values already taken stay: with only 100 and 30 in it, width and height are set and
    // the result is still 0.
    const Field required[] = {{width, 80, INT16_MAX}, {height, 25, INT16_MAX}, {page, 437, INT16_MAX}};
    for (const Field& field : required) {
        if (!more) {
            show_error(MSG_CANT_LOAD_FILE, 3);
            return 0;
        }
        take_if(field.variable, leading_number(line), field.low, field.high);
        more = file.read_line(line, INI_LINE_MAX);
    }
    // Past the three required lines the old name is dropped, so a file without a name line yields
    // an empty one.
    font_name.clear();
    if (more) {
        take_if(font_size, leading_number(line), 6, 36);
        // A comment at this point is the closing line, met in the place of the name, so a fixed
        // face is used.
        if (file.read_line(line, INI_LINE_MAX))
            font_name = line.starts_with(";") ? "Lucida Console" : without_line_end(line);
    }
    if (!file.close()) {
        show_error(MSG_CANT_LOAD_FILE, 3);
        return 0;
    }
    return 1;
}

std::string add_quotes(std::string_view text)
{
    if (text.starts_with('"'))
        return std::string(text);
    return "\"" + std::string(text) + "\"";
}

std::string strip_quotes(std::string_view text)
{
    if (!text.starts_with('"'))
        return std::string(text);
    text.remove_prefix(1);
    if (text.ends_with('"'))
        text.remove_suffix(1);
    return std::string(text);
}

int longest_file_line(std::string_view path)
{
    plat::fs::Stream file = plat::fs::fopen(path, "rb");
    if (!file) {
        show_error(MSG_CANT_FIND_FILE, 2, path);
        return -1;
    }
    int longest = 0;
    std::string line;
    // An empty line has length 0 and the loop goes on; only a negative result ends it. A file
    // without lines gives 0.
    for (int length; (length = read_file_line(line, file, true)) >= 0;)
        longest = std::max(longest, length);
    if (longest >= LONGEST_ALLOWED_LINE) {
        show_error(MSG_BACKUP_LINES_TOO_LONG, 3);
        return -1;
    }
    return longest;
}

}  // namespace veldor
