#include "export/export_line.h"

#include "choosers/file_type_choice.h"

#include "indexdata/entry_page_merge.h"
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

// The heading fields of an entry's heading part: cut at its commas outside brace groups (a
// group left open ends the cutting), each without the blank after its comma.
std::vector<std::string> heading_fields(std::string_view heading)
{
    std::vector<std::string> fields;
    for (;;) {
        const std::ptrdiff_t comma = find_outside_braces(heading, ',');
        if (comma == NO_POSITION) {
            fields.emplace_back(heading);
            return fields;
        }
        const auto at = static_cast<std::size_t>(comma);
        fields.emplace_back(heading.substr(0, at));
        heading.remove_prefix(at + 1);
        if (heading.starts_with(' '))
            heading.remove_prefix(1);
    }
}

// Heading text as a field takes it: soft commas as commas, then the other program's codes or,
// when asked, without the control codes.
void prepare_text(std::string& text, const ExportSettings& settings)
{
    replace_all(text, "{,}", ",");
    if (settings.file_type == EXPORT_CINDEX)
        text = cindex_heading(text);
    else if (settings.strip_codes)
        strip_control_codes(text);
}

// The heading fields, none with the page blocker that may end it: the blocker tells the reading
// of the entry that a number is text, and a field is read as text anyway.
std::vector<std::string> prepared_headings(std::string_view heading,
                                           const ExportSettings& settings)
{
    std::vector<std::string> headings = heading_fields(heading);
    for (std::string& field : headings) {
        field.resize(without_page_blocker(field).size());
        prepare_text(field, settings);
    }
    return headings;
}

// `text` without the blanks it begins with.
std::string without_leading_blanks(const std::string& text)
{
    const std::size_t first = text.find_first_not_of(' ');
    return first == std::string::npos ? std::string() : text.substr(first);
}

// The cross-reference that stands at `from` in `text`, `size` characters long, without the page
// blockers that end its targets.
std::string cross_reference_at(std::string_view text, std::size_t from, std::size_t size)
{
    std::string reference(text.substr(from, size));
    const std::vector<std::size_t> blockers = target_blocker_positions(text);
    for (auto at = blockers.rbegin(); at != blockers.rend(); ++at)
        if (*at >= from && *at < from + size)
            reference.erase(*at - from, PAGE_BLOCKER.size());
    return reference;
}

// What follows the heading part, as the last field takes it: the page references and the
// cross-reference in the order the entry holds them, with what stands between them. The
// cross-reference is prepared as heading text is, its targets without the blockers that end
// them; the page references are written as they stand (stripped when asked).
std::string last_field(std::string_view text, const EntryParts& parts,
                       const ExportSettings& settings)
{
    std::string pages = parts.page_part;
    if (settings.file_type == FILE_TYPE_COMMA_QUOTE && settings.strip_codes)
        strip_control_codes(pages);
    if (parts.cross_reference_at == std::string::npos)
        return without_leading_blanks(pages);
    const std::size_t from = parts.cross_reference_at;
    const std::size_t size = parts.cross_reference.size();
    std::string reference = cross_reference_at(text, from, size);
    prepare_text(reference, settings);
    if (parts.page_at == std::string::npos)
        return without_leading_blanks(reference);
    if (parts.page_at < from) {
        const std::size_t pages_end = parts.page_at + parts.page_part.size();
        const std::string_view between = text.substr(pages_end, from - pages_end);
        return without_leading_blanks(pages + std::string(between) + reference);
    }
    const std::string_view between = text.substr(from + size, parts.page_at - from - size);
    return without_leading_blanks(reference + std::string(between) + pages);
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
        // A line of the file has no length limit: however long the codes of the characters
        // 1252 lacks make the text, it is written whole.
        std::string ansi;
        codes_to_ansi(ansi, text, std::string::npos);
        text = std::move(ansi);
    }
    if (settings.file_type == FILE_TYPE_TEXT)
        return text + "\r\n";

    // Read as every program reads an entry: the heading part gives the heading fields, and the
    // page references and the cross-reference, whichever setting placed them, the last field.
    const EntryParts parts = split_entry_parts(text);
    std::string line;
    append_headings(line, prepared_headings(parts.heading, settings), settings);
    append_quoted(line, last_field(text, parts, settings));
    return line + "\r\n";
}

}  // namespace veldor
