/*
 * Turns the HTML of a help page into wrapped lines of text with the places of its links and the
 * line of one anchor. PageConverter reads the page from front to back and gathers characters in a
 * paragraph, with a link number kept beside each character. A block tag, a line break or the end
 * of the page closes the paragraph, and wrap then cuts it into lines and records the link spans.
 * Anchors and blank lines are only noted when their tag is read and take effect at the next
 * paragraph that has words.
 */
#include "console/help_text.h"

#include "platform/code_pages.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <optional>
#include <utility>
#include <vector>

namespace veldor {

namespace {

// Widths below this are raised to it. The list prefix and its indent take two columns, so at least
// eight remain for words, and the loop in wrap that cuts long words gets further on each pass.
constexpr int narrowest = 10;

// Tags that end the paragraph before them and start a new one after.
constexpr std::array<std::string_view, 20> block_tags = {
    "p",  "div", "h1", "h2",    "h3", "h4", "h5", "h6",         "li",  "ul",
    "ol", "tr",  "table", "hr", "pre", "dl", "dt", "blockquote", "body", "center"};

struct Entity {
    std::string_view name;
    char16_t character;
};
// Names are compared with their case, so "&AMP;" is not found and stays as written. "nbsp" gives a
// plain space, which add_character then merges with the spaces around it.
constexpr std::array<Entity, 19> named_entities = {{{"amp", u'&'},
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
                                                     {"rdquo", u'\u201d'},
                                                     {"middot", u'\u00b7'},
                                                     {"bull", u'\u2022'},
                                                     {"laquo", u'\u00ab'},
                                                     {"raquo", u'\u00bb'},
                                                     {"times", u'\u00d7'}}};

// Goes through unsigned char because std::tolower is undefined for negative values, which the
// bytes of UTF-8 text can be where char is signed.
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
    // A view into the page, not a copy: it is valid as long as the page's text is.
    std::string_view attributes;
};

// Takes what stands between '<' and '>': "/H1" gives the name "h1" and closing. "!DOCTYPE html"
// gives an empty name, which no rule in take_tag matches, so such a tag adds nothing to the text.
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

// The value of the tag's attribute `wanted` (a lower-case name); none when it has none.
std::optional<std::string_view> attribute_value(std::string_view attributes,
                                                std::string_view wanted)
{
    // Reads one attribute after the other: for ` class=x href="a.htm"` the first pass reads class
    // and its value, the second finds href and returns a.htm without the quotes. The first
    // attribute of the wanted name decides when there are several.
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
        // An attribute without a value, such as "nowrap", is passed over; the next one is read
        // from where the scan stands.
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
            // Without a closing quote the value runs to the end of the attributes. The position
            // then lies one past the end, which ends the outer loop.
            const std::size_t end = std::min(attributes.find(quote, at), attributes.size());
            value = attributes.substr(at, end - at);
            at = end + 1;
        } else {
            const std::size_t value_start = at;
            while (at < attributes.size() && !is_space(attributes[at]))
                ++at;
            value = attributes.substr(value_start, at - value_start);
        }
        if (name == wanted)
            return value;
    }
    return std::nullopt;
}

// Whether an attribute "name" or "id" of the tag has the value `anchor`.
bool names_anchor(std::string_view attributes, std::string_view anchor)
{
    // A missing attribute compares unequal to every anchor. An empty anchor would match id="", so
    // take_tag rules that out before it calls this. Upper and lower case differ.
    return attribute_value(attributes, "name") == anchor ||
           attribute_value(attributes, "id") == anchor;
}

// A target the window can follow: a page of the help folder, or a place on one; not another
// site, a mail address or a script ("scheme:..."), nor a file outside the folder.
bool is_followable(std::string_view target)
{
    // The check for an empty target comes first because front() needs a character.
    // "page.htm#place" and "#place" pass; "mailto:someone" fails by its colon, "../a.htm" by its
    // dots.
    return !target.empty() && target.find(':') == std::string_view::npos &&
           target.front() != '/' && target.find("..") == std::string_view::npos;
}

// "&...;" at the front of `text`: the character it stands for, `text` then past it. None for
// anything else; `text` is then left alone.
std::optional<char16_t> take_entity(std::string_view& text)
{
    // The caller makes sure that `text` begins with '&'. A semicolon further than ten characters
    // on belongs to later text, so the '&' is then an ordinary one.
    const std::size_t semicolon = text.find(';');
    if (semicolon == std::string_view::npos || semicolon > 10)
        return std::nullopt;
    const std::string_view name = text.substr(1, semicolon - 1);
    std::optional<char16_t> character;
    if (name.size() > 1 && name[0] == '#') {
        const bool hex = name[1] == 'x' || name[1] == 'X';
        const std::string_view digits = name.substr(hex ? 2 : 1);
        // The value cannot overflow: the name has at most nine characters, which leaves eight
        // decimal or seven hexadecimal digits. "&#x41;" gives 4 * 16 + 1 = 65, the letter A.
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
        // A well-formed number that a single char16_t cannot hold as a character (zero, half of a
        // surrogate pair, or 0xFFFF and above) becomes '?'. A malformed one leaves `character`
        // empty, so its text is shown as written.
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

// Serves for one page: convert moves the gathered text out at its end, so help_page_text and
// collapsed make a new converter each time. The anchor is kept as a view and must outlive the
// converter.
class PageConverter {
public:
    PageConverter(std::string_view anchor, int width)
        : anchor_(anchor), width_(std::max(width, narrowest))
    {
    }

    HelpText convert(std::string_view html)
    {
        while (!html.empty()) {
            // Comments are tested before tags, since starts_tag also accepts "<!" and the comment
            // would then end at its first '>'. An unclosed comment takes the rest of the page with
            // it.
            if (html.starts_with("<!--")) {
                const std::size_t end = html.find("-->");
                html.remove_prefix(end == std::string_view::npos ? html.size() : end + 3);
            } else if (starts_tag(html)) {
                const std::size_t end = html.find('>');
                const std::string_view inside =
                    html.substr(1, end == std::string_view::npos ? std::string_view::npos : end - 1);
                // The page is moved past the tag before take_tag sees it, because take_tag may
                // move it further, over the content of a title, script or style.
                html.remove_prefix(end == std::string_view::npos ? html.size() : end + 1);
                take_tag(parse_tag(inside), html);
            } else if (html.front() == '&') {
                const std::optional<char16_t> character = take_entity(html);
                // An '&' that begins no known entity is shown itself, and the characters after it
                // are read as ordinary text.
                if (!character)
                    html.remove_prefix(1);
                add_character(character.value_or(u'&'));
            } else if (in_preformatted_ && html.front() == '\n') {
                // Preformatted text (examples of entries) keeps its lines.
                html.remove_prefix(1);
                // Runs of spaces still shrink to one here and empty lines add nothing. With CR LF
                // line ends the CR has become a space, which end_paragraph takes off.
                end_paragraph(false);
            } else if (is_space(html.front())) {
                html.remove_prefix(1);
                add_character(u' ');
            } else {
                // Characters of 0xFFFF and above become '?', so that one char16_t is one character
                // and the counts in wrap and in the link spans stay simple.
                const std::optional<char32_t> character = plat::cp::take_utf8(html);
                add_character(character && *character < 0xFFFF ? static_cast<char16_t>(*character)
                                                               : u'?');
            }
        }
        // The last paragraph may have no closing tag after it; without this call its words would
        // be lost.
        end_paragraph(false);
        // An anchor with no words after it has no line of its own, so the view goes to the last
        // line.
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
        // The line is not known yet. end_paragraph sets it when the next words are wrapped, so an
        // empty <a name=...></a> before a paragraph leads to that paragraph. An anchor inside a
        // paragraph leads to the paragraph's first line.
        if (names_the_anchor)
            anchor_pending_ = true;
        if (!tag.closing && (tag.name == "script" || tag.name == "style" || tag.name == "title")) {
            // Their content is not text of the page; the title is kept apart.
            const std::string close = "</" + tag.name;
            std::size_t end = 0;
            // Stops in front of the closing tag, which convert then reads as a tag without effect.
            // If there is none, the rest of the page is passed over.
            while (end < html.size() && lower(html.substr(end, close.size())) != close)
                ++end;
            if (tag.name == "title")
                text_.title = collapsed(html.substr(0, end));
            html.remove_prefix(end);
            return;
        }
        if (tag.name == "a") {
            // A closing tag ends the link, and so does a new <a>, even one that has no target to
            // follow.
            link_ = -1;
            const std::optional<std::string_view> target =
                tag.closing ? std::nullopt : attribute_value(tag.attributes, "href");
            if (target && is_followable(*target)) {
                // The index is taken before the target is added, so it is that of the new entry.
                // The characters appended from now on carry it.
                link_ = static_cast<int>(text_.links.size());
                text_.links.emplace_back(*target);
            }
            return;
        }
        if (tag.name == "br") {
            end_paragraph(false);
            return;
        }
        if (tag.name == "td" || tag.name == "th") {
            // Two spaces part the cells of a row. They go through append, as add_character would
            // reduce them to one; the first cell gets none because the paragraph is still empty.
            if (!tag.closing && !paragraph_.empty())
                append(u"  ");
            return;
        }
        // Other tags leave the paragraph alone, so "<b>bo</b>ld" reads as "bold".
        if (std::find(block_tags.begin(), block_tags.end(), tag.name) == block_tags.end())
            return;
        // Opening and closing tags both come here, yet "</p><p>" leaves one blank line, since the
        // wish for it is a flag and not a count.
        end_paragraph(true);
        if (tag.name == "pre")
            in_preformatted_ = !tag.closing;
        if (tag.name == "li" && !tag.closing) {
            // Set after end_paragraph, which clears the prefix.
            prefix_ = u"- ";
        }
    }

    // The words of a title, with the page's spacing and entities undone.
    static std::u16string collapsed(std::string_view html)
    {
        // A width of about a million columns keeps a title on one line, of which the first is
        // returned; a title without words gives an empty string.
        PageConverter title({}, 1 << 20);
        const HelpText text = title.convert(html);
        return text.lines.empty() ? std::u16string{} : text.lines.front();
    }

    void add_character(char16_t character)
    {
        // Control characters would act on the terminal, not show.
        if (character < 0x20 || character == 0x7F)
            character = u' ';
        // Drops spaces at the start of a paragraph and after another space, so line ends and
        // indents in the page's source do not show.
        if (character == u' ' && (paragraph_.empty() || paragraph_.back() == u' '))
            return;
        append(std::u16string_view(&character, 1));
    }

    // Keeps paragraph_ and paragraph_links_ the same length, as wrap uses one position for both.
    // Characters must not be added to the paragraph in another way.
    void append(std::u16string_view characters)
    {
        paragraph_ += characters;
        paragraph_links_.insert(paragraph_links_.end(), characters.size(), link_);
    }

    // Ends the paragraph being gathered; `apart` leaves a blank line before the next one.
    void end_paragraph(bool apart)
    {
        while (!paragraph_.empty() && paragraph_.back() == u' ') {
            paragraph_.pop_back();
            paragraph_links_.pop_back();
        }
        const bool has_words = !paragraph_.empty();
        if (has_words) {
            // The blank line is put before a paragraph and not after one, so the page neither
            // begins nor ends with it. It goes in before the anchor's line is taken, so that the
            // anchor points at words.
            if (blank_before_next_ && !text_.lines.empty())
                text_.lines.emplace_back();
            if (anchor_pending_) {
                text_.anchor_line = static_cast<int>(text_.lines.size());
                anchor_pending_ = false;
            }
            wrap();
            blank_before_next_ = false;
        }
        // Set after the words are wrapped, as it concerns the next paragraph. A paragraph without
        // words leaves this flag and a pending anchor standing for a later one.
        if (apart)
            blank_before_next_ = true;
        paragraph_.clear();
        paragraph_links_.clear();
        prefix_.clear();
    }

    // The paragraph in lines of the window's width, with the spans of the links on each.
    void wrap()
    {
        const auto width = static_cast<std::size_t>(width_);
        const std::u16string indent(prefix_.size(), u' ');
        // With a width of 10 and the prefix "- ", "alpha beta gamma" becomes "- alpha", "  beta"
        // and "  gamma": adding " beta" to the first line would make 12 columns.
        std::u16string line = prefix_;
        std::vector<int> line_links(line.size(), -1);
        const auto end_line = [&] {
            // The spans come before the line is added, because add_link_spans takes the number of
            // lines so far as this line's number. The exchange then starts the next line with the
            // indent.
            add_link_spans(line_links);
            text_.lines.push_back(std::exchange(line, indent));
            line_links.assign(indent.size(), -1);
        };
        const auto put = [&](std::size_t from, std::size_t count) {
            line.append(paragraph_, from, count);
            line_links.insert(line_links.end(), paragraph_links_.begin() + from,
                              paragraph_links_.begin() + from + count);
        };
        // Tells a line with words from one that holds just the prefix or indent, after which no
        // space is put.
        bool line_has_word = false;
        std::size_t at = 0;
        while (at < paragraph_.size()) {
            const std::size_t end = std::min(paragraph_.find(u' ', at), paragraph_.size());
            std::size_t word = at;
            std::size_t word_size = end - at;
            if (line_has_word && line.size() + 1 + word_size > width) {
                end_line();
                line_has_word = false;
            } else if (line_has_word) {
                put(at - 1, 1);  // the space between, part of a link that goes on over it
                // The space stays in a link when the characters on both sides belong to the same
                // one. In "<a href=x.htm>one </a>two" it was read inside the link but is taken
                // out, so the span covers the three letters of "one".
                if (at < 2 || at >= paragraph_.size() ||
                    paragraph_links_[at - 2] != paragraph_links_[at])
                    line_links.back() = -1;
            }
            at = end + 1;
            // A word wider than the window is cut where the window ends.
            while (line.size() + word_size > width) {
                // Only a line without words gets here, as a word too long for the rest of a line
                // has moved to a new one above. At width 10 without a prefix, a word of 23 letters
                // is cut into 10, 10 and 3.
                const std::size_t room = width - line.size();
                put(word, room);
                word += room;
                word_size -= room;
                end_line();
            }
            put(word, word_size);
            line_has_word = true;
        }
        add_link_spans(line_links);
        text_.lines.push_back(std::move(line));
    }

    // The runs of one link on the line about to be added.
    void add_link_spans(const std::vector<int>& line_links)
    {
        const int line = static_cast<int>(text_.lines.size());
        for (std::size_t at = 0; at < line_links.size();) {
            // Finds how far the same number goes on: for -1, -1, 0, 0, 0 the first run is plain
            // text and gives no span, the second gives link 0 at column 2 with length 3. Links
            // that touch have different numbers and so get spans of their own.
            std::size_t end = at + 1;
            while (end < line_links.size() && line_links[end] == line_links[at])
                ++end;
            if (line_links[at] >= 0)
                text_.link_spans.push_back({line_links[at], line, static_cast<int>(at),
                                            static_cast<int>(end - at)});
            at = end;
        }
    }

    std::string_view anchor_;
    int width_;
    HelpText text_;
    std::u16string paragraph_;
    std::vector<int> paragraph_links_;  // a character's link, -1 for none
    int link_ = -1;                     // the link the text being read belongs to
    bool in_preformatted_ = false;
    std::u16string prefix_;  // written before the paragraph's first line, its width indents the rest
    bool blank_before_next_ = false;
    bool anchor_pending_ = false;
};

}  // namespace

// The result holds its own strings, so the page and the anchor need to last only for this call.
HelpText help_page_text(std::string_view html, std::string_view anchor, int width)
{
    return PageConverter(anchor, width).convert(html);
}

}  // namespace veldor
