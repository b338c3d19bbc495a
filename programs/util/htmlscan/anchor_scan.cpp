/*
 * Turns the bytes of an HTML page into index entries that end in links, and reads the link back
 * out of a finished entry. A page goes through page_text to find_anchors, and an anchor found
 * there goes to anchor_entry, which builds its wording with entry_text and its link with
 * link_encode; page_title and page_entry need just the file name and link. Wording and target
 * names share decode_page_text, so entities and mixed encodings are read alike in both. The
 * functions keep no state of their own between calls.
 */
#include "htmlscan/anchor_scan.h"

#include "indexdata/file_primitives.h"
#include "indexdata/pattern_matcher.h"
#include "indexdata/unicode_codes.h"
#include "platform/code_pages.h"

#include <array>
#include <cctype>

namespace veldor {

namespace {

// An entry and its terminator fill the entry buffers.
constexpr std::size_t ENTRY_MAX = ENTRY_BUFFER_SIZE - 1;
constexpr char32_t HIGHEST_CHARACTER = 0x10FFFF;

// Works byte by byte, so the copy is as long as the original; find_anchors relies on this when it
// searches the copy and cuts the same positions out of the page. The cast is needed because
// tolower is undefined for negative values other than EOF.
std::string lower_case(std::string_view text)
{
    std::string lower(text);
    for (char& c : lower)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return lower;
}

struct NamedEntity {
    std::string_view name;
    char32_t value;
};
// Names are compared as written, so "&AMP;" is not found here and stays in the text as it is.
constexpr std::array<NamedEntity, 6> named_entities = {{
    {"amp", U'&'}, {"lt", U'<'}, {"gt", U'>'}, {"quot", U'"'}, {"apos", U'\''}, {"nbsp", 0xA0},
}};

// The character of the entity at `text` (after its '&'), and the length taken with its ';'.
std::optional<char32_t> entity_at(std::string_view text, std::size_t& length)
{
    const std::size_t semicolon = text.find(';');
    // The limit of 10 keeps a plain '&' from being joined to a ';' far along in the text.
    if (semicolon == std::string_view::npos || semicolon == 0 || semicolon > 10)
        return std::nullopt;
    const std::string_view body = text.substr(0, semicolon);
    // Set before the entity is known to be good, so it counts only when a value is returned.
    length = semicolon + 1;
    if (body.front() != '#') {
        for (const NamedEntity& entity : named_entities)
            if (entity.name == body)
                return entity.value;
        return std::nullopt;
    }
    // For "#x41" the digits are "41" and the value is 4 * 16 + 1 = 65, 'A'; "#66" is decimal and
    // gives 'B'.
    const bool hex = body.size() > 1 && (body[1] == 'x' || body[1] == 'X');
    const std::string_view digits = body.substr(hex ? 2 : 1);
    if (digits.empty())
        return std::nullopt;
    char32_t value = 0;
    for (const char c : digits) {
        const int digit = std::isdigit(static_cast<unsigned char>(c)) ? c - '0'
                          : hex && std::isxdigit(static_cast<unsigned char>(c))
                              ? std::tolower(static_cast<unsigned char>(c)) - 'a' + 10
                              : -1;
        if (digit < 0)
            return std::nullopt;
        value = value * (hex ? 16 : 10) + static_cast<char32_t>(digit);
        // Checked after each digit, so the value is at most 0x10FFFF before the next
        // multiplication and stays within 32 bits.
        if (value > HIGHEST_CHARACTER)
            return std::nullopt;
    }
    if (value == 0)
        return std::nullopt;
    return value;
}

// The characters of page text: UTF-8 where it is valid, else each byte as Windows 1252;
// entities decoded.
std::u32string decode_page_text(std::string_view text)
{
    std::u32string out;
    while (!text.empty()) {
        if (text.front() == '&') {
            std::size_t length = 0;
            if (const std::optional<char32_t> value = entity_at(text.substr(1), length)) {
                out += *value;
                text.remove_prefix(1 + length);
                continue;
            }
        }
        // UTF-8 is tried on a copy, so text still stands at the same byte when that fails. An '&'
        // that starts no known entity also comes here and is kept as a character.
        std::string_view rest = text;
        if (const std::optional<char32_t> c = plat::cp::take_utf8(rest)) {
            out += *c;
            text = rest;
        } else {
            // Just one byte is taken as Windows 1252; the next one is tried as UTF-8 again. A zero
            // in the table becomes '?'.
            const auto byte = static_cast<unsigned char>(text.front());
            const std::uint16_t value = cp1252_to_unicode[byte];
            out += value == 0 ? U'?' : static_cast<char32_t>(value);
            text.remove_prefix(1);
        }
    }
    return out;
}

// A '>' outside a tag is kept as text; a '<' with no '>' after it drops the rest.
std::string drop_tags(std::string_view text)
{
    std::string out;
    bool in_tag = false;
    for (const char c : text) {
        if (c == '<')
            in_tag = true;
        else if (c == '>' && in_tag)
            in_tag = false;
        else if (!in_tag)
            out += c;
    }
    return out;
}

// The code of a markup character, or nothing for another character.
std::u16string_view markup_code(char32_t c)
{
    switch (c) {
    case U'^': return u"{[^^]}";
    case U'\\': return u"{[\\\\]}";
    case U'~': return u"{[!!]}";
    case U'{': return u"{[(]}";
    case U'}': return u"{[)]}";
    default: return {};
    }
}

bool is_link_safe(unsigned char c)
{
    if (c <= ' ' || c >= 127)
        return false;
    // '%' is in the list too, so a file name that holds "%20" becomes "%2520" and still names the
    // same file once decoded.
    return std::string_view("\"<>&^\\{}~|%'`").find(static_cast<char>(c)) ==
           std::string_view::npos;
}

}  // namespace

std::string page_text(std::string_view bytes)
{
    std::string text;
    text.reserve(bytes.size());
    for (const char c : bytes) {
        // With CR dropped, a CR LF pair gives one blank, not two.
        if (c == '\r')
            continue;
        text += c == '\n' ? ' ' : c;
    }
    return text;
}

std::vector<PageAnchor> find_anchors(std::string_view page, const ScanPatterns& patterns)
{
    std::vector<PageAnchor> anchors;
    const std::string lower = lower_case(page);
    const std::string start = lower_case(patterns.start);
    const std::string mid = lower_case(patterns.mid);
    const std::string end = lower_case(patterns.end);
    // An empty text would be found at every position, so without a middle or end text there are no
    // targets.
    if (mid.empty() || end.empty())
        return anchors;
    std::size_t from = 0;
    while (from < lower.size()) {
        std::optional<std::size_t> match;
        const std::size_t length =
            pattern_find(std::string_view(lower).substr(from), start, match);
        // A match of no length would mark no start of a name, so it ends the search like no match.
        if (!match || length == 0)
            break;
        const std::size_t name_at = from + *match + length;
        const std::size_t mid_at = lower.find(mid, name_at);
        if (mid_at == std::string::npos)
            break;
        const std::size_t text_at = mid_at + mid.size();
        const std::size_t end_at = lower.find(end, text_at);
        if (end_at == std::string::npos)
            break;
        // The name is cut from the page itself to keep its capitals. In <a name="Bulls" id="b">
        // the text up to the middle pattern is Bulls" id="b, which the first quote cuts to Bulls.
        std::string name(page.substr(name_at, mid_at - name_at));
        name = name.substr(0, name.find('"'));
        if (!name.empty())
            anchors.push_back({std::move(name), std::string(page.substr(text_at, end_at - text_at))});
        // The search goes on behind the start of the end text, so a target nested in another's
        // text is not listed on its own.
        from = end_at + 1;
    }
    return anchors;
}

std::optional<std::string> link_target(std::string_view entry, std::string_view href_pattern)
{
    const std::string lower = lower_case(entry);
    std::optional<std::size_t> match;
    pattern_find(lower, lower_case(href_pattern), match);
    if (!match)
        return std::nullopt;
    // Searched from the start of the match, not from its end, because the pattern can cover the
    // whole link with its quotes.
    const std::size_t open = lower.find('"', *match);
    if (open == std::string::npos)
        return std::nullopt;
    const std::size_t close = lower.find('"', open + 1);
    if (close == std::string::npos)
        return std::nullopt;
    return lower.substr(open + 1, close - open - 1);
}

std::string link_encode(std::string_view raw)
{
    // Decoding comes first, so "&quot;" ends up as "%22" and not as an encoded '&' with letters. A
    // Windows 1252 byte E9 becomes the UTF-8 bytes C3 A9, then "%C3%A9".
    std::string utf8;
    for (const char32_t c : decode_page_text(raw))
        plat::cp::append_utf8(utf8, c);
    return percent_encode(utf8);
}

std::string percent_encode(std::string_view bytes)
{
    static constexpr std::string_view hex = "0123456789ABCDEF";
    std::string out;
    for (const char c : bytes) {
        const auto byte = static_cast<unsigned char>(c);
        if (is_link_safe(byte)) {
            out += c;
        } else {
            out += '%';
            out += hex[byte >> 4];
            out += hex[byte & 15];
        }
    }
    return out;
}

std::string entry_text(std::string_view raw)
{
    std::u16string wide;
    bool blank = false;
    // Tags go before entities are decoded; the other way round, a "&lt;" in the text would become
    // '<' and start a tag.
    for (const char32_t c : decode_page_text(drop_tags(raw))) {
        if (c <= U' ' || c == 0xA0) {
            // A blank is only noted here and written before the next character, so leading and
            // trailing blanks vanish and a run of them gives one.
            blank = !wide.empty();
            continue;
        }
        if (blank)
            wide += u' ';
        blank = false;
        if (const std::u16string_view code = markup_code(c); !code.empty())
            wide += code;
        else if (c > 0xFFFF)
            wide += u'?';
        else
            wide += static_cast<char16_t>(c);
    }
    std::string text;
    int status = 0;
    constexpr int limit = static_cast<int>(ENTRY_BUFFER_SIZE);
    unicode_to_codes(wide, text, &status, limit, nullptr);
    return text;
}

std::string page_title(std::string_view file_name)
{
    std::string title;
    for (std::size_t i = 0; i < file_name.size();) {
        const std::string_view rest = file_name.substr(i);
        const std::string lower = lower_case(rest.substr(0, 5));
        // The longer ending is tested first; with ".htm" first, "a.html" would leave a stray 'l'
        // after the comma.
        if (lower == ".html") {
            title += ", ";
            i += 5;
        } else if (lower.starts_with(".htm")) {
            title += ", ";
            i += 4;
        } else {
            title += file_name[i] == '_' ? ' ' : file_name[i];
            ++i;
        }
    }
    // The commas and blanks of the title are its own, not the page's: kept as they are.
    std::string out;
    std::size_t from = 0;
    for (std::size_t comma = title.find(", "); comma != std::string::npos;
         comma = title.find(", ", from)) {
        // Each piece is converted alone because entry_text drops blanks at the ends:
        // "Page_one.HTML" becomes "Page one, " here, and its last blank would be lost if the title
        // were converted whole.
        out += entry_text(title.substr(from, comma - from));
        out += ", ";
        from = comma + 2;
    }
    out += entry_text(title.substr(from));
    return out;
}

std::optional<std::string> page_entry(std::string_view title, std::string_view link,
                                      const ScanPatterns& patterns, std::string_view link_after)
{
    std::string entry = std::string(title) + patterns.before + std::string(link) +
                        std::string(link_after);
    // An entry that is too long is refused whole, since cutting it would cut the link at its end.
    if (entry.size() > ENTRY_MAX)
        return std::nullopt;
    return entry;
}

std::optional<std::string> anchor_entry(std::string_view title, const PageAnchor& anchor,
                                        std::string_view link, const ScanPatterns& patterns,
                                        std::string_view link_after)
{
    const std::string text = entry_text(anchor.text);
    std::string entry = std::string(title) + text;
    // A target without text, such as one that holds just tags, adds no second comma after the
    // title.
    if (!text.empty())
        entry += ", ";
    entry += patterns.before + std::string(link) + "#" + link_encode(anchor.name) +
             std::string(link_after);
    if (entry.size() > ENTRY_MAX)
        return std::nullopt;
    return entry;
}

}  // namespace veldor
