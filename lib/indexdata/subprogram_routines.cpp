/*
 * Picks free numbered file names, runs a notice guarded by a marker file, reads one-key menu
 * choices and supplies the printer name. The naming routine and the file-name splitter share one
 * search for the last path separator. The prompt works through the console's shared state (cursor,
 * mouse column, screen width), and the notice looks in default_dir, so both must be set up before
 * the calls.
 */
#include "indexdata/subprogram_routines.h"

#include "console/help_pages.h"
#include "console/key_reader.h"
#include "console/screen.h"
#include "indexdata/backup_names.h"
#include "indexdata/folders.h"
#include "sortmerge/collation_tables.h"
#include "platform/files.h"
#include "platform/print_cups.h"

namespace veldor {

namespace {

// Where the file-name part of `path` starts.
std::size_t name_start(std::string_view path)
{
    for (std::size_t i = path.size(); i > 0; --i)
        if (plat::fs::is_path_separator(path[i - 1]))
            return i;
    return 0;
}

// The longest printer name kept.
constexpr std::size_t PRINTER_NAME_LIMIT = 99;

}  // namespace

std::optional<std::string> make_unique_file_name(std::string_view name,
                                                 std::string_view extension, char separator)
{
    // A separator inside the folder part must not count: for "my.folder/smith" with '.', start is
    // 10 and last is 2, so the separator is appended instead.
    const std::size_t start = name_start(name);
    const std::size_t last = name.rfind(separator);
    std::string base = last != std::string_view::npos && last >= start
                           ? std::string(name.substr(0, last + 1))
                           : std::string(name) + separator;
    // Only the base and its three digits are measured, so a base of 248 characters passes; the dot
    // and extension come on top.
    if (base.size() + 3 > UNIQUE_NAME_LIMIT)
        return std::nullopt;
    for (int number = 0; number < BACKUP_NUMBERS; ++number) {
        std::string candidate = base + base36_digits(number) + '.' + std::string(extension);
        if (!plat::fs::exists(candidate))
            return candidate;
    }
    return std::nullopt;
}

int run_once_notice(std::string_view marker, const std::function<int()>& notice)
{
    const std::string path = default_dir + '/' + std::string(marker);
    if (!plat::fs::exists(path))
        return 1;
    if (notice() != 0)
        return 0;
    return plat::fs::remove(path) ? 0 : 1;
}

int read_prompt_choice(std::string_view choices, int default_choice, int column,
                       std::string_view help_page)
{
    set_cursor_shape(CURSOR_INSERT);
    int chosen = -1;
    while (chosen < 0) {
        KeyCode key = get_key(0, 0);
        bool clicked = false;
        if (key == KEY_MOUSE_CLICK) {
            // These bounds keep the index below inside `choices`; the row is not checked.
            if (mouse_col < column || mouse_col >= screen_cols ||
                static_cast<std::size_t>(mouse_col - column) >= choices.size())
                continue;
            key = static_cast<unsigned char>(choices[static_cast<std::size_t>(mouse_col - column)]);
            clicked = true;
        }
        // Tested before `choices`, so a typed or clicked '?' is never returned, even when listed
        // there.
        if (key == KEY_HELP || key == '?') {
            if (!help_page.empty())
                show_help(help_page);
            continue;
        }
        if (clicked) {
            chosen = key;
        } else if (key >= 0 && key <= 255) {
            const auto index = static_cast<std::size_t>(key);
            const auto mapped = static_cast<char>(FIRST_LETTER_TABLE[index]);
            if (choices.find(mapped) != std::string_view::npos)
                chosen = static_cast<unsigned char>(mapped);
        }
    }
    // Replaced before the echo, so the screen shows the default rather than Enter.
    if (chosen == KEY_ENTER)
        chosen = default_choice;
    if (chosen >= 32) {
        put_char(static_cast<char>(chosen));
    } else {
        put_char('^');
        // 17 + 64 is 81, so 17 is echoed as "^Q".
        put_char(static_cast<char>(chosen + 64));
    }
    set_cursor_shape(CURSOR_BLOCK);
    return chosen;
}

std::string default_printer_name()
{
    const std::optional<std::string> queue = plat::print::default_queue();
    if (!queue)
        return "Not known";
    return queue->substr(0, PRINTER_NAME_LIMIT);
}

std::string_view file_name_part(std::string_view path)
{
    return path.substr(name_start(path));
}

}  // namespace veldor
