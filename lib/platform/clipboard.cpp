/*
 * Moves text between the program and the clipboard, converting its code page and line ends on the
 * way. copy_text converts once and offers the result to the terminal and the display's tools,
 * while paste_text stops at the first source that has text. The kept text stays in code page 1252
 * and comes back as it was; text from outside passes through from_utf8_text. tools() looks at the
 * environment anew for each copy or paste that needs it.
 */
#include "platform/clipboard.h"

#include "platform/code_pages.h"
#include "platform/console_device.h"
#include "platform/process.h"
#include "platform/terminal_device.h"

#include <cstdlib>
#include <vector>

namespace veldor::plat::clip {

namespace {

constexpr int clipboard_page = 1252;

std::string kept;
// Tells a copy of empty text, which pastes as an empty string, from no copy at all, which gives
// nullopt.
bool have_kept = false;

bool has_env(const char* name)
{
    // A variable set to an empty string counts as not set.
    const char* v = std::getenv(name);
    return v && *v;
}

struct Tool {
    std::vector<std::string> copy;
    std::vector<std::string> paste;
};

// The display's clipboard tools, best first; only those present on PATH for a display that
// is there.
std::vector<Tool> tools()
{
    std::vector<Tool> out;
    if (has_env("WAYLAND_DISPLAY") && !proc::find_program("wl-copy").empty())
        out.push_back({{"wl-copy"}, {"wl-paste", "--no-newline"}});
    if (has_env("DISPLAY") && !proc::find_program("xclip").empty())
        out.push_back({{"xclip", "-in", "-selection", "clipboard"},
                       {"xclip", "-o", "-selection", "clipboard"}});
    if (has_env("DISPLAY") && !proc::find_program("xsel").empty())
        out.push_back({{"xsel", "--clipboard", "--input"}, {"xsel", "-ob"}});
    return out;
}

}  // namespace

std::string from_utf8_text(std::string_view utf8)
{
    std::string out;
    while (!utf8.empty()) {
        // take_utf8 shortens the view, which moves the loop on; it must do so for a bad sequence
        // too, or the loop would not end.
        const std::optional<char32_t> ch = cp::take_utf8(utf8);
        if (!ch) {
            out += '?';
            continue;
        }
        if (*ch == U'\r' || *ch == U'\n') {
            // CR LF, a lone CR and a lone LF all end a line.
            if (*ch == U'\r' && !utf8.empty() && utf8.front() == '\n')
                utf8.remove_prefix(1);
            out += "\r\n";
        } else if (*ch < 0x20 || *ch == 0x7F) {
            out += static_cast<char>(*ch);  // control characters stay what they are
        } else {
            // Characters above U+FFFF go straight to '?', as the cast to char16_t would cut them
            // down to a different character.
            const auto byte = *ch <= 0xFFFF
                                  ? cp::from_unicode(clipboard_page, static_cast<char16_t>(*ch))
                                  : std::nullopt;
            out += byte ? static_cast<char>(*byte) : '?';
        }
    }
    return out;
}

std::string to_utf8_text(std::string_view cp1252)
{
    std::string out;
    for (std::size_t i = 0; i < cp1252.size(); ++i) {
        const auto b = static_cast<std::uint8_t>(cp1252[i]);
        // Only the CR of a pair is dropped; its LF goes through the control branch below.
        // "a\r\nb\rc" gives "a\nb\nc".
        if (b == '\r' && i + 1 < cp1252.size() && cp1252[i + 1] == '\n')
            continue;  // the LF that follows ends the line
        if (b == '\r')
            out += '\n';
        else if (b < 0x20 || b == 0x7F)
            out += static_cast<char>(b);  // not the console's glyphs for control bytes
        else
            cp::append_utf8(out, cp::to_unicode(clipboard_page, b));
    }
    return out;
}

void copy_text(std::string text)
{
    // Converted first, because the move on the next line gives the text away.
    const std::string utf8 = to_utf8_text(text);
    kept = std::move(text);
    have_kept = true;
    if (con::TerminalDevice* terminal = con::active_terminal())
        terminal->send_clipboard(utf8);
    for (const Tool& t : tools())
        if (proc::run_filter(t.copy, utf8, nullptr) == 0)
            break;
}

std::optional<std::string> paste_text()
{
    if (con::Device* d = con::installed_device())
        if (std::optional<std::string> pasted = d->take_paste())
            return from_utf8_text(*pasted);
    for (const Tool& t : tools()) {
        std::string out;
        // An empty answer counts as none, so the next tool and then the kept text get their turn.
        if (proc::run_filter(t.paste, {}, &out) == 0 && !out.empty())
            return from_utf8_text(out);
    }
    if (have_kept)
        return kept;
    return std::nullopt;
}

void reset_clipboard()
{
    kept.clear();
    have_kept = false;
}

}  // namespace veldor::plat::clip
