#include "console/help_text.h"

#include "platform/code_pages.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <optional>
#include <utility>

namespace veldor {

namespace {

constexpr int narrowest = 10;

// Tags that end the paragraph before them and start a new one after.
constexpr std::array<std::string_view, 20> block_tags = {
    "p",  "div", "h1", "h2",    "h3", "h4", "h5", "h6",         "li",  "ul",
    "ol", "tr",  "table", "hr", "pre", "dl", "dt", "blockquote", "body", "center"};

struct Entity {
    std::string_view name;
    char16_t character;
};
constexpr std::array<Entity, 14> named_entities = {{{"amp", u'&'},
                                                     {"lt", u'<'},
                                                     {"gt", u'>'},
                                                     {"quot", u'"'},
                                                     {"apos", u'\''},
                                                     {"nbsp", u' '},
                                                     {"ndash", u'\u2013'},
                                                     {"mdash", u'\u2014'},
                                                     {"hellip", u'\u2026'},
                                                     {"copy", u'\u00a9'},
                                                     {"lsquo", u'\u2018'},
                                                     {"rsquo", u'\u2019'},
                                                     {"ldquo", u'\u201c'},
                                                     {"rdquo", u'\u201d'}}};

std::string lower(std::string_view text)
{
    std::string out(text);
    std::transform(out.begin(), out.end(), out.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return out;
}

bool is_space(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f'; }

// One tag: its lower-case name, whether it closes, and its attributes as written.
struct Tag {
    std::string name;
    bool closing = false;
    std::string_view attributes;
};

Tag parse_tag(std::string_view inside)
{
    Tag tag;
    std::size_t at = 0;
    if (at < inside.size() && inside[at] == '/') {
        tag.closing = true;
        ++at;
    }
    const std::size_t start = at;
    while (at < inside.size() && std::isalnum(static_cast<unsigned char>(inside[at])))
        ++at;
    tag.name = lower(inside.substr(start, at - start));
    tag.attributes = inside.substr(at);
    return tag;
}

// Whether an attribute "name" or "id" of the tag has the value `anchor`.
bool names_anchor(std::string_view attributes, std::string_view anchor)
{
    std::size_t at = 0;
    while (at < attributes.size()) {
        while (at < attributes.size() && (is_space(attributes[at]) || attributes[at] == '/'))
            ++at;
        const std::size_t name_start = at;
        while (at < attributes.size() && !is_space(attributes[at]) && attributes[at] != '=')
            ++at;
        const std::string name = lower(attributes.substr(name_start, at - name_start));
        while (at < attributes.size() && is_space(attributes[at]))
            ++at;
        if (at >= attributes.size() || attributes[at] != '=') {
            if (at == name_start)
                ++at;
            continue;
        }
        ++at;
        while (at < attributes.size() && is_space(attributes[at]))
            ++at;
        std::string_view value;
        if (at < attributes.size() && (attributes[at] == '"' || attributes[at] == '\'')) {
            const char quote = attributes[at++];
            const std::size_t end = std::min(attributes.find(quote, at), attributes.size());
            value = attributes.substr(at, end - at);
            at = end + 1;
        } else {
            const std::size_t value_start = at;
            while (at < attributes.size() && !is_space(attributes[at]))
                ++at;
            value = attributes.substr(value_start, at - value_start);
        }
        if ((name == "name" || name == "id") && value == anchor)
            return true;
    }
    return false;
}

// "&...;" at the front of `text`: the character it stands for, `text` then past it. None for
// anything else; `text` is then left alone.
std::optional<char16_t> take_entity(std::string_view& text)
{
    const std::size_t semicolon = text.find(';');
    if (semicolon == std::string_view::npos || semicolon > 10)
        return std::nullopt;
    const std::string_view name = text.substr(1, semicolon - 1);
    std::optional<char16_t> character;
    if (name.size() > 1 && name[0] == '#') {
        const bool hex = name[1] == 'x' || name[1] == 'X';
        const std::string_view digits = name.substr(hex ? 2 : 1);
        char32_t value = 0;
        bool valid = !digits.empty();
        for (char c : digits) {
            const int digit = std::isdigit(static_cast<unsigned char>(c))   ? c - '0'
                              : hex && std::isxdigit(static_cast<unsigned char>(c))
                                  ? std::tolower(static_cast<unsigned char>(c)) - 'a' + 10
                                  : -1;
            if (digit < 0) {
                valid = false;
                break;
            }
            value = value * (hex ? 16 : 10) + static_cast<char32_t>(digit);
        }
        if (valid)
            character = value > 0 && value < 0xFFFF && (value < 0xD800 || value > 0xDFFF)
                            ? static_cast<char16_t>(value)
                            : u'?';
    } else {
        for (const Entity& entity : named_entities)
            if (entity.name == name)
                character = entity.character;
    }
    if (character)
        text.remove_prefix(semicolon + 1);
    return character;
}

class PageConverter {
public:
    PageConverter(std::string_view anchor, int width)
        : anchor_(anchor), width_(std::max(width, narrowest))
    {
    }

    HelpText convert(std::string_view html)
    {
        while (!html.empty()) {
            if (html.starts_with("<!--")) {
                const std::size_t end = html.find("-->");
                html.remove_prefix(end == std::string_view::npos ? html.size() : end + 3);
            } else if (starts_tag(html)) {
                const std::size_t end = html.find('>');
                const std::string_view inside =
                    html.substr(1, end == std::string_view::npos ? std::string_view::npos : end - 1);
                html.remove_prefix(end == std::string_view::npos ? html.size() : end + 1);
                take_tag(parse_tag(inside), html);
            } else if (html.front() == '&') {
                const std::optional<char16_t> character = take_entity(html);
                if (!character)
                    html.remove_prefix(1);
                add_character(character.value_or(u'&'));
            } else if (in_preformatted_ && html.front() == '\n') {
                // Preformatted text (examples of entries) keeps its lines.
                html.remove_prefix(1);
                end_paragraph(false);
            } else if (is_space(html.front())) {
                html.remove_prefix(1);
                add_character(u' ');
            } else {
                const std::optional<char32_t> character = plat::cp::take_utf8(html);
                add_character(character && *character < 0xFFFF ? static_cast<char16_t>(*character)
                                                               : u'?');
            }
        }
        end_paragraph(false);
        if (anchor_pending_ && !text_.lines.empty())
            text_.anchor_line = static_cast<int>(text_.lines.size()) - 1;
        while (!text_.lines.empty() && text_.lines.back().empty())
            text_.lines.pop_back();
        return std::move(text_);
    }

private:
    // A '<' that begins a tag or a comment; any other stands for itself ("a < b").
    static bool starts_tag(std::string_view html)
    {
        return html.size() > 1 && html.front() == '<' &&
               (std::isalpha(static_cast<unsigned char>(html[1])) || html[1] == '/' ||
                html[1] == '!' || html[1] == '?');
    }

    void take_tag(const Tag& tag, std::string_view& html)
    {
        const bool names_the_anchor =
            !anchor_.empty() && !tag.closing && names_anchor(tag.attributes, anchor_);
        // A block ends the paragraph before it first, so that its anchor lands on its own line.
        if (names_the_anchor &&
            std::find(block_tags.begin(), block_tags.end(), tag.name) != block_tags.end())
            end_paragraph(true);
        if (names_the_anchor)
            anchor_pending_ = true;
        if (!tag.closing && (tag.name == "script" || tag.name == "style" || tag.name == "title")) {
            // Their content is not text of the page; the title is kept apart.
            const std::string close = "</" + tag.name;
            std::size_t end = 0;
            while (end < html.size() && lower(html.substr(end, close.size())) != close)
                ++end;
            if (tag.name == "title")
                text_.title = collapsed(html.substr(0, end));
            html.remove_prefix(end);
            return;
        }
        if (tag.name == "br") {
            end_paragraph(false);
            return;
        }
        if (tag.name == "td" || tag.name == "th") {
            if (!tag.closing && !paragraph_.empty())
                paragraph_ += u"  ";
            return;
        }
        if (std::find(block_tags.begin(), block_tags.end(), tag.name) == block_tags.end())
            return;
        end_paragraph(true);
        if (tag.name == "pre")
            in_preformatted_ = !tag.closing;
        if (tag.name == "li" && !tag.closing) {
            prefix_ = u"- ";
        }
    }

    // The words of a title, with the page's spacing and entities undone.
    static std::u16string collapsed(std::string_view html)
    {
        PageConverter title({}, 1 << 20);
        const HelpText text = title.convert(html);
        return text.lines.empty() ? std::u16string{} : text.lines.front();
    }

    void add_character(char16_t character)
    {
        // Control characters would act on the terminal, not show.
        if (character < 0x20 || character == 0x7F)
            character = u' ';
        if (character == u' ') {
            if (!paragraph_.empty() && paragraph_.back() != u' ')
                paragraph_ += u' ';
            return;
        }
        paragraph_ += character;
    }

    // Ends the paragraph being gathered; `apart` leaves a blank line before the next one.
    void end_paragraph(bool apart)
    {
        while (!paragraph_.empty() && paragraph_.back() == u' ')
            paragraph_.pop_back();
        const bool has_words = !paragraph_.empty();
        if (has_words) {
            if (blank_before_next_ && !text_.lines.empty())
                text_.lines.emplace_back();
            if (anchor_pending_) {
                text_.anchor_line = static_cast<int>(text_.lines.size());
                anchor_pending_ = false;
            }
            wrap(paragraph_);
            blank_before_next_ = false;
        }
        if (apart)
            blank_before_next_ = true;
        paragraph_.clear();
        prefix_.clear();
    }

    void wrap(std::u16string_view words)
    {
        const auto width = static_cast<std::size_t>(width_);
        const std::u16string indent(prefix_.size(), u' ');
        std::u16string line = prefix_;
        bool line_has_word = false;
        std::size_t at = 0;
        while (at < words.size()) {
            const std::size_t end = std::min(words.find(u' ', at), words.size());
            std::u16string_view word = words.substr(at, end - at);
            at = end + 1;
            if (line_has_word && line.size() + 1 + word.size() > width) {
                text_.lines.push_back(std::exchange(line, indent));
                line_has_word = false;
            } else if (line_has_word) {
                line += u' ';
            }
            // A word wider than the window is cut where the window ends.
            while (line.size() + word.size() > width) {
                const std::size_t room = width - line.size();
                line += word.substr(0, room);
                word.remove_prefix(room);
                text_.lines.push_back(std::exchange(line, indent));
            }
            line += word;
            line_has_word = true;
        }
        text_.lines.push_back(std::move(line));
    }

    std::string_view anchor_;
    int width_;
    HelpText text_;
    std::u16string paragraph_;
    bool in_preformatted_ = false;
    std::u16string prefix_;  // written before the paragraph's first line, its width indents the rest
    bool blank_before_next_ = false;
    bool anchor_pending_ = false;
};

}  // namespace

HelpText help_page_text(std::string_view html, std::string_view anchor, int width)
{
    return PageConverter(anchor, width).convert(html);
}

}  // namespace veldor
