#include "console/help_pages.h"

#include "console/error_display.h"
#include "console/formatted_output.h"
#include "console/help_viewer.h"
#include "console/message_box.h"
#include "indexdata/colours.h"
#include "indexdata/folders.h"
#include "indexdata/message_codes.h"
#include "indexdata/program_options.h"
#include "platform/files.h"

#include <algorithm>
#include <array>
#include <cerrno>
#include <cstdlib>

namespace veldor {

namespace {

constexpr std::string_view redirect_name = "redirect.htm";

// Text browsers need the terminal; anything else is taken for a program with its own window.
constexpr std::array<std::string_view, 4> text_browsers = {"w3m", "lynx", "elinks", "links"};
// Tried, in this order, when there is no display.
constexpr std::array<std::string_view, 2> fallback_text_browsers = {"w3m", "lynx"};

bool is_text_browser(std::string_view program)
{
    const std::size_t slash = program.rfind('/');
    const std::string_view base =
        slash == std::string_view::npos ? program : program.substr(slash + 1);
    return std::find(text_browsers.begin(), text_browsers.end(), base) != text_browsers.end();
}

bool found(const std::string& program)
{
    return !program.empty() && !help_program_finder(program).empty();
}

// The browser can only find the page by an absolute path.
std::string absolute(std::string path)
{
    if (!path.empty() && plat::fs::is_path_separator(path.front()))
        return path;
    std::string base = plat::fs::current_folder();
    if (base.empty() || base.back() != '/')
        base += '/';
    return base + path;
}

// A file URL for an absolute path: "file://" and the path, whose own '/' completes the
// "file:///" a URL of the local machine begins with.
std::string file_link(std::string path)
{
    std::replace(path.begin(), path.end(), '\\', '/');
    return "file://" + plat::fs::to_native(absolute(std::move(path)));
}

// Writes the page that sends the browser on to `link`. False when it could not be written;
// the caller has then reported it.
bool write_redirect(const std::string& file, const std::string& link, std::string_view anchor)
{
    plat::fs::Stream out = plat::fs::fopen(file, "w");
    if (!out) {
        const int error = errno;
        cprintf("errno = %d, %s", error, file);
        show_error(MSG_CANT_DELETE_REDIRECT, ERROR_HELP_BOX);
        return false;
    }
    out.write("<!DOCTYPE HTML PUBLIC \"-//W3C//DTD HTML 4.0 Transitional//EN\">\n"
              "<html>\n"
              "<head>\n"
              "<meta http-equiv=\"Content-Language\" content=\"en-gb\">\n"
              "<title>Veldor Redirect</title>\n"
              "<meta http-equiv=\"REFRESH\" content=\"0;url=");
    out.write(link);
    out.write("\"></HEAD>\n<BODY>\n<p>If you are not redirected to ");
    out.write(anchor);
    out.write("<a href=\"");
    out.write(link);
    out.write("\"> Click Here</a></p>\n</BODY>\n</HTML>\n");
    // A failed write leaves the stream failed, and closing then reports it.
    if (!out.close()) {
        show_error(MSG_CANT_DELETE_REDIRECT, ERROR_HELP_BOX);
        return false;
    }
    return true;
}

// Says that a page the program asked for is not in the help folder, rather than showing nothing.
void report_missing_page(std::string_view page, const std::string& folder)
{
    std::string text;
    format_to_buffer(text, 3005,
                     "There is no help page \"%s\"\nin the help folder %s\n\nPress any key ==>",
                     page, folder);
    MessageBox box;
    message_box_create(box, text, colour_error, -1, -1);
    const MessageBoxGuard guard{box};
    message_box_wait(box);
}

}  // namespace

std::string environment_value(const char* name)
{
    const char* value = std::getenv(name);
    return value ? value : "";
}

void reset_help_hooks()
{
    help_spawner = plat::proc::spawn_detached;
    help_terminal_runner = plat::proc::spawn_wait;
    help_program_finder = plat::proc::find_program;
    help_environment = environment_value;
    help_page_exists = plat::fs::exists;
}

HelpProgram choose_help_program(const std::string& configured)
{
    const bool display =
        !help_environment("DISPLAY").empty() || !help_environment("WAYLAND_DISPLAY").empty();
    const bool configured_found = found(configured);
    if (configured_found && is_text_browser(configured))
        return {configured, true};
    if (!display) {
        for (std::string_view browser : fallback_text_browsers)
            if (found(std::string(browser)))
                return {std::string(browser), true};
        // A program with windows of its own, or the desktop's opener, shows nothing without a
        // display; the caller shows the page in the terminal.
        const std::string browser = help_environment("BROWSER");
        const std::string first = browser.substr(0, browser.find(':'));
        if (is_text_browser(first) && found(first))
            return {first, true};
        return {};
    }
    if (configured_found)
        return {configured, false};
    if (found("xdg-open"))
        return {"xdg-open", false};
    // $BROWSER may list several programs, separated by colons; the first is the preferred one.
    std::string browser = help_environment("BROWSER");
    browser = browser.substr(0, browser.find(':'));
    if (!browser.empty())
        return {browser, is_text_browser(browser)};
    return {};
}

void open_in_help_browser(std::string path)
{
    if (HELP_BROWSER.empty())
        HELP_BROWSER = "explorer.exe";
    const std::string target = plat::fs::to_native(absolute(std::move(path)));
    // Whether the program started is not reported: the user sees it or not.
    const HelpProgram program = choose_help_program(HELP_BROWSER);
    if (program.name.empty()) {
        view_help_file(target, {});
        return;
    }
    if (program.in_terminal)
        help_terminal_runner(program.name, {plat::proc::quote_argument(program.name),
                                           plat::proc::quote_argument(target)});
    else
        help_spawner(program.name, {program.name, target});
}

void show_help(std::string_view page, std::string_view folder)
{
    const std::string help_folder = folder.empty() ? program_dir + "/help" : std::string(folder);
    if (HELP_BROWSER.empty())
        HELP_BROWSER = "explorer.exe";

    const std::size_t hash = page.find('#');
    const std::string file = help_folder + "/" + std::string(page.substr(0, hash));
    if (!help_page_exists(file)) {
        report_missing_page(page.substr(0, hash), help_folder);
        return;
    }
    if (choose_help_program(HELP_BROWSER).name.empty()) {
        if (!view_help_file(file, hash == std::string_view::npos ? std::string_view{}
                                                                 : page.substr(hash + 1)))
            report_missing_page(page.substr(0, hash), help_folder);
        return;
    }
    std::string target;
    if (hash == std::string_view::npos) {
        target = file;
    } else {
        target = default_dir + "/" + std::string(redirect_name);
        const std::string link = file_link(help_folder + "/" + std::string(page));
        if (!write_redirect(target, link, page.substr(hash + 1)))
            return;
    }
    open_in_help_browser(std::move(target));
}

}  // namespace veldor
