/*
 * Breaks text into lines that fit a given width. One routine cuts a run of text into a list of
 * lines; the other splits text at its LFs and passes on to it each line that is too long.
 */
#include "console/word_wrap.h"

#include <algorithm>

namespace veldor {

std::vector<std::string> wrap_words(std::string_view text, std::size_t width)
{
    std::vector<std::string> lines;
    if (width == 0)
        return lines;
    while (!text.empty()) {
        if (text.size() <= width) {
            lines.emplace_back(text);
            break;
        }
        // The search starts at index width, so a blank just past a full line counts: "abcd efgh
        // ij" at width 4 finds index 4 and keeps "abcd" whole.
        std::size_t end = text.rfind(' ', width);
        // A break at a blank in index 0 would give an empty line, so the text is cut at the width
        // instead.
        const std::size_t line_end = end == std::string_view::npos || end == 0 ? width : end;
        std::string_view line = text.substr(0, line_end);
        while (!line.empty() && line.back() == ' ')
            line.remove_suffix(1);
        lines.emplace_back(line);
        text.remove_prefix(line_end);
        while (!text.empty() && text.front() == ' ')
            text.remove_prefix(1);
    }
    return lines;
}

std::string wrap_text_lines(std::string_view text, std::size_t width)
{
    std::string wrapped;
    for (std::size_t start = 0;;) {
        // After the last LF find gives npos, which min turns into the text's size, the sign to
        // return.
        const std::size_t end = std::min(text.find('\n', start), text.size());
        const std::string_view line = text.substr(start, end - start);
        if (line.size() <= width) {
            wrapped += line;
        } else {
            const std::vector<std::string> lines = wrap_words(line, width);
            for (std::size_t i = 0; i < lines.size(); ++i)
                wrapped += (i == 0 ? "" : "\n") + lines[i];
        }
        if (end == text.size())
            return wrapped;
        wrapped += '\n';
        start = end + 1;
    }
}

}  // namespace veldor
