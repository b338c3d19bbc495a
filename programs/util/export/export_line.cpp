#include "export/export_line.h"

#include "choosers/file_type_choice.h"

#include "indexdata/entry_structure.h"
#include "indexdata/see_references.h"
#include "indexdata/unicode_codes.h"

#include <array>
#include <vector>

namespace veldor {

namespace {

// This system's one-letter brace codes and the other program's codes for them.
struct BraceCode {
    char letter;
    std::string_view code;
};
constexpr std::array<BraceCode, 12> brace_codes = {{
    {'S', "\\u"}, {'s', "\\U"}, {'I', "\\i"}, {'i', "\\I"}, {'U', "\\d"}, {'u', "\\D"},
    {'A', "\\a"}, {'a', "\\A"}, {'G', "\\g"}, {'g', "\\G"}, {'H', "\\h"}, {'h', "\\H"},
}};

std::string_view brace_code_at(std::string_view text, std::size_t at)
{
    if (at + 2 >= text.size() || text[at] != '{' || text[at + 2] != '}')
        return {};
    for (const BraceCode& code : brace_codes)
        if (code.letter == text[at + 1])
            return code.code;
    return {};
}

// Each occurrence of a paired mark is written alternately as the opening and the closing text.
struct Pair {
    std::string_view opening;
    std::string_view closing;
    bool open = false;
    std::string_view next()
    {
        open = !open;
        return open ? opening : closing;
    }
};

void replace_all(std::string& text, std::string_view from, std::string_view to)
{
    std::string out;
    std::size_t done = 0;
    for (std::size_t at = text.find(from); at != std::string::npos; at = text.find(from, done)) {
        out.append(text, done, at - done);
        out += to;
        done = at + from.size();
    }
    out.append(text, done);
    text = std::move(out);
}

// A field between double quotes, its own double quotes doubled so that delimited-file readers
// take them as text.
void append_quoted(std::string& line, std::string_view field)
{
    line += '"';
    for (const char c : field) {
        if (c == '"')
            line += '"';
        line += c;
    }
    line += '"';
}

std::vector<std::string> prepared_headings(std::string fields, int count,
                                           const ExportSettings& settings)
{
    std::vector<std::string> headings;
    std::size_t at = 0;
    for (int i = 0; i < count; ++i) {
        std::string heading(fields.c_str() + at);
        at += heading.size() + 1;
        // The blank after the comma that separated it from the heading above.
        if (i > 0 && heading.starts_with(' '))
            heading.erase(0, 1);
        replace_all(heading, "{,}", ",");
        if (i == count - 1)
            heading.resize(without_page_blocker(heading).size());
        if (settings.file_type == EXPORT_CINDEX)
            heading = cindex_heading(heading);
        else if (settings.strip_codes)
            strip_control_codes(heading);
        headings.push_back(std::move(heading));
    }
    return headings;
}

void append_headings(std::string& line, const std::vector<std::string>& headings,
                     const ExportSettings& settings)
{
    const bool fixed = settings.file_type == FILE_TYPE_COMMA_QUOTE && settings.fixed_fields;
    const std::size_t own_fields =
        fixed ? static_cast<std::size_t>(settings.field_count - 2) : headings.size();
    for (std::size_t i = 0; i < headings.size() && i < own_fields; ++i) {
        append_quoted(line, headings[i]);
        line += ',';
    }
    if (!fixed)
        return;
    // The last heading field takes every heading left over; missing ones are blank.
    if (headings.size() > own_fields) {
        std::string surplus = headings[own_fields];
        for (std::size_t i = own_fields + 1; i < headings.size(); ++i)
            surplus += ", " + headings[i];
        append_quoted(line, surplus);
        line += ',';
    }
    for (std::size_t i = headings.size(); i < own_fields + 1; ++i)
        line += "\"\",";
}

}  // namespace

void strip_control_codes(std::string& text)
{
    std::string kept;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (c == '~') {
            const std::size_t end = text.find('~', i + 1);
            if (end == std::string::npos)
                break;
            i = end;
        } else if (c != '\\' && c != '^' && c != '{' && c != '}') {
            kept += c;
        }
    }
    text = std::move(kept);
}

std::string cindex_heading(std::string_view heading)
{
    Pair tilde{"{", "}"};
    Pair backslash{"\\b", "\\B"};
    Pair caret{"\\l", "\\L"};
    std::string out;
    for (std::size_t i = 0; i < heading.size(); ++i) {
        if (const std::string_view code = brace_code_at(heading, i); !code.empty()) {
            out += code;
            i += 2;
            continue;
        }
        switch (heading[i]) {
        case '{': out += '<'; break;
        case '}': out += '>'; break;
        case '~': out += tilde.next(); break;
        case '\\': out += backslash.next(); break;
        case '^': out += caret.next(); break;
        default: out += heading[i]; break;
        }
    }
    return out;
}

std::string export_line(std::string_view entry, const ExportSettings& settings)
{
    std::string text(entry);
    if (settings.encoding == ENCODING_ANSI) {
        std::string ansi;
        if (codes_to_ansi(ansi, text) == 0)
            text = std::move(ansi);
    }
    if (settings.file_type == FILE_TYPE_TEXT)
        return text + "\r\n";

    std::string fields = text;
    std::ptrdiff_t page_part = NO_POSITION;
    bool comma_cut = false;
    const int count = split_entry_fields(fields, page_part, comma_cut, ',');
    const std::size_t pages_from = static_cast<std::size_t>(page_part) + 1;
    std::string pages = page_part == NO_POSITION || pages_from > text.size()
                            ? std::string()
                            : text.substr(pages_from);
    // The split needs the blockers that end cross-reference targets, to read those targets
    // as text; the export leaves them out, as the printed index does. The split keeps every
    // character where it was, so the positions in the entry hold in its fields.
    const std::vector<std::size_t> blockers = target_blocker_positions(text);
    for (auto at = blockers.rbegin(); at != blockers.rend(); ++at) {
        if (*at + PAGE_BLOCKER.size() <= fields.size())
            fields.erase(*at, PAGE_BLOCKER.size());
        else if (page_part != NO_POSITION && *at >= pages_from)
            pages.erase(*at - pages_from, PAGE_BLOCKER.size());
    }
    std::string line;
    append_headings(line, prepared_headings(fields, count, settings), settings);
    if (settings.file_type == FILE_TYPE_COMMA_QUOTE && settings.strip_codes)
        strip_control_codes(pages);
    append_quoted(line, pages);
    return line + "\r\n";
}

}  // namespace veldor
