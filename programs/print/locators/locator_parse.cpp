/*
 * Walks a locator character by character and cuts it into references, noting where the volume's
 * full stop and the markup runs lie. The caller feeds the position split_locator returns into the
 * next call until it gets nullopt. Volume and page values come from skipping the opening markup
 * and leaving the number itself to page_value. Text behind a NUL is cut off, except in
 * skip_markup, which takes the view as it is.
 */
#include "locators/locator_parse.h"

#include "indexdata/page_refs.h"

namespace veldor {
namespace {

// `markup` means that a run goes on: a marker stood right before a brace group, or a closing brace
// right before a marker, so the next character must not start a new run.
enum class ParseState : std::uint8_t { plain, braces, markup };

bool is_locator_markup(char c)
{
    return c == '\\' || c == '^';
}

// A locator ends at its first NUL, as it did when it was a C string.
std::string_view up_to_nul(std::string_view text)
{
    return text.substr(0, text.find('\0'));
}

// The position behind the brace group that opens at `from`; an unclosed group runs to the end.
std::size_t skip_brace_group(std::string_view text, std::size_t from)
{
    const std::size_t close = text.find('}', from + 1);
    return close == std::string_view::npos ? text.size() : close + 1;
}

}  // namespace

std::size_t skip_markup(std::string_view text, std::size_t at)
{
    while (at < text.size()) {
        if (text[at] == '{')
            at = skip_brace_group(text, at);
        else if (is_locator_markup(text[at]))
            ++at;
        else
            break;
    }
    return at;
}

std::optional<std::size_t> split_locator(ParsedReference& reference, std::string_view locator,
                                         std::size_t from)
{
    reference = ParsedReference{};
    locator = up_to_nul(locator);
    ParseState state = ParseState::plain;
    std::size_t segment = 0;
    std::size_t at = from;
    bool separated = false;
    char separator = 0;
    for (; at < locator.size(); ++at) {
        const char c = locator[at];
        if ((c == ',' || c == '-') && state != ParseState::braces) {
            separated = true;
            separator = c;
            break;
        }
        // Positions count within `copy`, which begins at `from`, not within the locator.
        const std::size_t pos = reference.copy.size();
        reference.copy.push_back(c);
        const char next = at + 1 < locator.size() ? locator[at + 1] : '\0';
        if (state == ParseState::braces) {
            // Markup inside a brace group belongs to the group; a markup character right
            // behind its closing brace carries the run on.
            if (c == '}') {
                if (is_locator_markup(next)) {
                    state = ParseState::markup;
                } else {
                    reference.markup_end[segment] = pos;
                    state = ParseState::plain;
                }
            }
            continue;
        }
        if (is_locator_markup(c)) {
            // A later run in the same segment overwrites the earlier one, but in the `markup`
            // state the start is kept: in \{x}\.5 one run goes from 0 to 4.
            if (state == ParseState::plain)
                reference.markup_start[segment] = pos;
            if (next == '{') {
                state = ParseState::markup;
            } else {
                reference.markup_end[segment] = pos;
                state = ParseState::plain;
            }
        } else if (c == '{') {
            if (state == ParseState::plain)
                reference.markup_start[segment] = pos;
            state = ParseState::braces;
        } else if (c == '}') {
            reference.markup_end[segment] = pos;
            state = ParseState::plain;
        } else if (c == '.' && !reference.dot) {
            reference.dot = pos;
            segment = 1;
        } else if (c != '.' && segment == 1) {
            // Only a plain character behind the volume's full stop opens the page part.
            segment = 2;
        }
    }
    // The separator is only ever met outside braces.
    reference.range = separated && separator == '-';
    if (!separated)
        return std::nullopt;
    // A separator with nothing but blanks behind it has no next reference: "15-" still sets
    // `range` but returns nullopt, while "3,   4" returns 5.
    std::size_t next = at + 1;
    while (next < locator.size() && locator[next] == ' ')
        ++next;
    if (next >= locator.size())
        return std::nullopt;
    return next;
}

std::string_view copy_leading_markup(std::string_view locator, std::size_t from)
{
    locator = up_to_nul(locator);
    if (from >= locator.size())
        return {};
    return locator.substr(from, skip_markup(locator, from) - from);
}

std::string_view page_start(std::string_view text)
{
    text = up_to_nul(text);
    if (!text.empty() && text.front() == '~') {
        // Without a second tilde the rest of the text is the page: ~12 and ~12~abc both give 12.
        const std::string_view rest = text.substr(1);
        return rest.substr(0, rest.find('~'));
    }
    return text.substr(skip_markup(text, 0));
}

std::int64_t volume_value(std::string_view volume)
{
    volume = up_to_nul(volume);
    if (volume == NO_PREVIOUS_VOLUME)
        return -1;
    return page_value(volume.substr(skip_markup(volume, 0)));
}

LocatorValues locator_values(std::string_view text)
{
    text = up_to_nul(text);
    ParsedReference reference;
    // Parsing from 0 makes positions in `copy` valid in `text` as well, so the full stop can cut
    // `text` directly.
    split_locator(reference, text, 0);
    LocatorValues values;
    std::size_t at = 0;
    if (reference.dot) {
        values.volume = volume_value(text.substr(0, *reference.dot));
        at = *reference.dot + 1;
    }
    values.page = page_value(text.substr(skip_markup(text, at)));
    return values;
}

}  // namespace veldor
