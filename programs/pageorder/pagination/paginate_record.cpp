#include "pagination/paginate_record.h"

#include "indexdata/entry_structure.h"
#include "indexdata/see_references.h"

#include <cctype>
#include <cstdint>
#include <limits>
#include <optional>

namespace veldor {

namespace {

bool is_digit(char c) { return std::isdigit(static_cast<unsigned char>(c)) != 0; }

std::size_t digits_end(std::string_view text, std::size_t at)
{
    while (at < text.size() && is_digit(text[at]))
        ++at;
    return at;
}

// The value of a run of digits; nothing past the 64-bit range.
std::optional<std::int64_t> value_of(std::string_view digits)
{
    std::int64_t value = 0;
    for (const char c : digits) {
        if (value > (std::numeric_limits<std::int64_t>::max() - (c - '0')) / 10)
            return std::nullopt;
        value = value * 10 + (c - '0');
    }
    return value;
}

// first + value - 1, nothing when that leaves the 64-bit range.
std::optional<std::int64_t> book_page(std::int64_t first, std::int64_t value)
{
    std::int64_t sum = 0;
    if (__builtin_add_overflow(first, value - 1, &sum))
        return std::nullopt;
    return sum;
}

// Every full stop outside braces becomes a bar.
void period_to_bar(std::string& part)
{
    int depth = 0;
    for (char& c : part) {
        if (c == '{')
            ++depth;
        else if (c == '}' && depth > 0)
            --depth;
        else if (c == '.' && depth == 0)
            c = '|';
    }
}

// Where the page's digits begin after a bar at `at`: past the markup and annotations in front
// of them, within the reference (another bar, or a comma or a range's hyphen outside braces,
// ends it first: the reference has no page number then, and the result is where that stands).
std::size_t page_digits_start(std::string_view part, std::size_t at)
{
    int depth = 0;
    for (; at < part.size(); ++at) {
        const char c = part[at];
        if (c == '|')
            break;
        if (c == '{')
            ++depth;
        else if (c == '}' && depth > 0)
            --depth;
        else if (depth == 0 && (is_digit(c) || c == ',' || c == '-'))
            break;
    }
    return at;
}

PaginatedRecord problem(std::string_view shown, std::string_view message)
{
    return {PaginationOutcome::problem, {}, std::string(shown), message};
}

// Whether `text` holds a bar with chapter digits in front of it.
bool holds_chapter_bar(std::string_view text)
{
    for (std::size_t bar = text.find('|'); bar != std::string_view::npos;
         bar = text.find('|', bar + 1))
        if (bar > 0 && is_digit(text[bar - 1]))
            return true;
    return false;
}

}  // namespace

PaginatedRecord paginate_record(std::string_view record, const FirstPages& pages,
                                bool period_mode, std::size_t record_length)
{
    const PagePartAsRead found = page_part_span_as_read(record);
    const bool has_part = found.start != NO_POSITION;
    const std::size_t start = has_part ? static_cast<std::size_t>(found.start) : record.size();
    const std::size_t end = has_part ? found.end : record.size();
    // Chapter numbers where no page references are read stay as they are, and are named.
    const std::string_view outside =
        holds_chapter_bar(record.substr(0, start)) || holds_chapter_bar(record.substr(end))
            ? OUTSIDE_PAGES_MESSAGE
            : std::string_view{};
    const PaginatedRecord unchanged{PaginationOutcome::unchanged, {}, {}, outside};
    std::string part(record.substr(start, end - start));
    if (period_mode) {
        if (part.find('|') != std::string::npos)
            return {PaginationOutcome::unchanged, {}, {}, BAR_IN_PERIOD_MODE_MESSAGE};
        period_to_bar(part);
    }
    if (part.find('|') == std::string::npos)
        return unchanged;

    std::string text(record.substr(0, start));
    std::size_t at = 0;
    for (std::size_t bar = part.find('|', at); bar != std::string::npos;
         bar = part.find('|', at)) {
        std::size_t chapter_start = bar;
        while (chapter_start > at && is_digit(part[chapter_start - 1]))
            --chapter_start;
        const std::string_view shown = std::string_view(part).substr(chapter_start);
        const std::optional<std::int64_t> chapter =
            value_of(std::string_view(part).substr(chapter_start, bar - chapter_start));
        if (chapter_start == bar || !chapter || *chapter < 1 || *chapter > pages.count)
            return problem(shown, NO_FIRST_PAGE_MESSAGE);
        const std::int64_t first = pages.first[static_cast<std::size_t>(*chapter)];
        text.append(part, at, chapter_start - at);

        const std::size_t page_start = page_digits_start(part, bar + 1);
        const std::size_t page_end = digits_end(part, page_start);
        if (page_end == page_start)
            return problem(shown, NO_PAGE_MESSAGE);
        text.append(part, bar + 1, page_start - bar - 1);
        const std::string_view page_digits =
            std::string_view(part).substr(page_start, page_end - page_start);
        const std::optional<std::int64_t> page = value_of(page_digits);
        const std::optional<std::int64_t> new_page = page ? book_page(first, *page) : std::nullopt;
        if (!new_page)
            return problem(shown, PAGE_OVERFLOW_MESSAGE);
        text += std::to_string(*new_page);
        at = page_end;

        // A range whose end is not itself a chapter's page: the end shares the start's
        // leading digits when it has fewer.
        const std::size_t end_start = page_end + 1;
        const std::size_t end_end = digits_end(part, end_start);
        if (page_end < part.size() && part[page_end] == '-' && end_end > end_start &&
            !(end_end < part.size() && part[end_end] == '|')) {
            std::string end_digits(page_digits);
            const std::string_view typed =
                std::string_view(part).substr(end_start, end_end - end_start);
            if (typed.size() >= end_digits.size())
                end_digits = typed;
            else
                end_digits.replace(end_digits.size() - typed.size(), typed.size(), typed);
            const std::optional<std::int64_t> end = value_of(end_digits);
            const std::optional<std::int64_t> new_end = end ? book_page(first, *end) : std::nullopt;
            if (!new_end)
                return problem(shown, PAGE_OVERFLOW_MESSAGE);
            if (*new_end > 0)
                text += "-" + std::to_string(*new_end);
            at = end_end;
        }
    }
    text.append(part, at);
    text.append(record.substr(end));
    if (text.size() > record_length)
        return problem({}, TOO_LONG_MESSAGE);
    return {PaginationOutcome::rewritten, text, {}, outside};
}

}  // namespace veldor
