/*
 * Sorts the launcher's arguments into words of an index name, options for the components and
 * leftovers, and lists the leftovers in a box. The reading goes through the arguments once, in
 * order, and changes the caller's LauncherState on the way; the name and the leftovers come back
 * in the result. An option the state's list refuses joins the leftovers, so the box is shown from
 * the finished result.
 */
#include "command_line.h"

#include "console/close_guard.h"
#include "console/directory_scan.h"
#include "console/key_reader.h"
#include "console/screen.h"
#include "console/text_window.h"
#include "indexdata/colours.h"
#include "indexdata/folders.h"
#include "platform/files.h"

#include <algorithm>
#include <cctype>

namespace veldor {

namespace {

// A lone "-" has no letter and gives '\0', which falls to the default case of the switch. The cast
// keeps toupper defined for bytes above 127.
char option_letter(std::string_view argument)
{
    if (argument.size() < 2)
        return '\0';
    return static_cast<char>(std::toupper(static_cast<unsigned char>(argument[1])));
}

// -D<folder>: the folder becomes the default folder when it exists; one that does not is
// dropped without a word, as the components would only fail on it.
void read_default_folder(std::string_view argument, LauncherState& state,
                         std::vector<std::string>& unrecognised)
{
    std::string folder;
    if (!plat::fs::from_native(argument.substr(2), folder))
        return;
    trim_folder(folder);
    std::string probe = folder;
    if (folder.empty() || folder_exists(probe) == 0)
        return;
    // The entry gets a capital "-D" however it was typed, as names_a_path knows capitals only.
    // default_dir changes only once the list has taken the entry; of several -D options the last
    // one accepted sets it.
    if (!state.arguments.append_option("-D" + folder)) {
        unrecognised.emplace_back(argument);
        return;
    }
    default_dir = folder;
    state.default_folder_given = true;
}

void add_name_word(std::string_view native_word, std::string& name,
                   std::vector<std::string>& unrecognised)
{
    // Names are held in the name code page, as the file layer and the components take them.
    std::string word;
    if (!plat::fs::from_native(native_word, word)) {
        unrecognised.emplace_back(native_word);
        return;
    }
    // The joining blank counts: a name of 250 takes a word of 2 (253) but not one of 3 (254). A
    // refused word leaves the name as it was, and a later, shorter one may still join.
    const std::size_t length = name.empty() ? word.size() : name.size() + 1 + word.size();
    if (length > INDEX_NAME_MAX) {
        unrecognised.emplace_back(word);
        return;
    }
    if (!name.empty())
        name.push_back(' ');
    name.append(word);
}

}  // namespace

void trim_folder(std::string& folder)
{
    // Quotes go first, or a closing one would hide the slash before it: "/data/books/" typed in
    // quotes becomes /data/books.
    trim_chars(folder, "\"");
    while (folder.size() > 1 && folder.back() == '/')
        folder.pop_back();
}

LauncherCommandLine read_command_line(const std::vector<std::string_view>& arguments,
                                      LauncherState& state)
{
    LauncherCommandLine command_line;
    std::vector<std::string>& unrecognised = command_line.unrecognised;
    for (const std::string_view argument : arguments) {
        if (argument.empty() || argument.front() != '-') {
            add_name_word(argument, command_line.index_name, unrecognised);
            continue;
        }
        switch (option_letter(argument)) {
        case 'D':
            read_default_folder(argument, state, unrecognised);
            break;
        case 'M':
            if (argument.size() > MEMORY_ARGUMENT_MAX ||
                !state.arguments.append_option(argument)) {
                unrecognised.emplace_back(argument);
                break;
            }
            state.memory_given = true;
            // A later -M replaces this text, while both entries stay in the list.
            state.memory_argument = std::string(argument.substr(2));
            break;
        case 'B':
        case 'C':
        case 'E':
            if (!state.arguments.append_option(argument))
                unrecognised.emplace_back(argument);
            break;
        case 'I':
            // Kept by the launcher: nothing is appended, and what follows the letter is ignored.
            state.show_information = true;
            break;
        default:
            unrecognised.emplace_back(argument);
        }
    }
    return command_line;
}

void show_unrecognised_arguments(const std::vector<std::string>& unrecognised)
{
    if (unrecognised.empty())
        return;
    clear_screen();
    // Wide enough for the longest argument where the screen allows, and only as many rows as
    // the screen has; the arguments that do not fit are cut. Laid out so again at a new size.
    const auto place = [&unrecognised] {
        constexpr int left = 10;
        constexpr int top = 10;
        std::size_t longest = 0;
        for (const std::string& argument : unrecognised)
            longest = std::max(longest, argument.size());
        // With 80 columns, a longest argument of 20 gives 33, raised to 50; one of 60 gives 73;
        // one of 90 is held at 79.
        return BoxRect{left, top,
                       std::clamp(left + static_cast<int>(longest) + 3, 50, screen_cols - 1),
                       std::min(top + static_cast<int>(unrecognised.size()) + 3,
                                screen_rows - 1)};
    };
    const BoxRect rect = place();
    TextWindow window;
    const WindowGuard guard{window_open(window, rect.left, rect.top, rect.right, rect.bottom,
                                        colour_information_box, 1)};
    const auto draw = [&unrecognised](const TextWindow& laid_out) {
        // Undoes the 3 rows added in place(): two arguments give bottom 15, and 15 - 10 - 3 = 2.
        // Taken from the window passed in, so that a redraw at a new size counts its own rows.
        const int shown = std::max(0, laid_out.bottom - laid_out.top - 3);
        window_printf_inner(laid_out, "%hUnrecognized command line arguments:\n", 0);
        for (int i = 0; i < shown && i < static_cast<int>(unrecognised.size()); ++i)
            window_printf_inner(laid_out, "%s\n", unrecognised[static_cast<std::size_t>(i)]);
        window_printf_inner(laid_out, "Press any key ==> ");
    };
    keep_box_whole(window);
    lay_out_box(window, {[place]() -> std::optional<BoxRect> { return place(); }, draw});
    draw(window);
    show_cursor();
    await_key(0, 1);
}

}  // namespace veldor
