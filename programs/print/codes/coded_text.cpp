#include "codes/coded_text.h"

#include "codes/replacement_codes.h"

#include "indexdata/unicode_codes.h"
#include "indexdata/unicode_table.h"

#include <algorithm>
#include <cstring>
#include <functional>
#include <span>

namespace veldor {

bool is_type_marker(char c) { return c == BOLD_MARKER || c == ITALIC_MARKER; }

namespace {

void code_one_text(std::string& text, std::string_view code, int index)
{
    const char coded[CODE_BYTES] = {CODE_ESCAPE, static_cast<char>(index & 0xFF),
                                    static_cast<char>((index >> 8) & 0xFF)};
    std::size_t at = 0;
    while (at < text.size()) {
        if (code_index_at(text, at) >= 0) {
            at += CODE_BYTES;
            continue;
        }
        if (text.compare(at, code.size(), code) == 0) {
            text.replace(at, code.size(), coded, CODE_BYTES);
            at += CODE_BYTES;
            continue;
        }
        ++at;
    }
}

// Codes the text of code `index`; a text found nowhere in the line is not looked for byte by
// byte.
void code_if_found(std::string& text, std::string_view code, int index)
{
    if (!code.empty() && text.find(code) != std::string::npos)
        code_one_text(text, code, index);
}

std::size_t byte_pair(char first, char second)
{
    return static_cast<std::size_t>(static_cast<unsigned char>(first)) << 8 |
           static_cast<unsigned char>(second);
}

// A single byte's key among the pairs' keys.
std::size_t single_key(char byte)
{
    return std::size_t{65536} + static_cast<unsigned char>(byte);
}

}  // namespace

void code_replacement_texts(std::string& text, int code_count)
{
    const int last = std::min(code_count, REPLACEMENT_CODE_ROWS);
    for (int index = FIXED_CODE_ROWS; index < last; ++index)
        code_if_found(text, code_text(replacement_codes[static_cast<std::size_t>(index)]), index);
}

CodeTexts::CodeTexts(int code_count)
{
    const int last = std::min(code_count, REPLACEMENT_CODE_ROWS);
    for (int index = FIXED_CODE_ROWS; index < last; ++index)
        add_text(code_text(replacement_codes[static_cast<std::size_t>(index)]));
}

CodeTexts::CodeTexts(const std::vector<std::string_view>& texts, int first_index)
    : first_index_(first_index)
{
    for (const std::string_view code : texts)
        add_text(code);
}

void CodeTexts::add_text(std::string_view code)
{
    texts_.push_back(code);
    const std::size_t place = texts_.size() - 1;
    if (code.size() == 1) {
        byte_roles_[static_cast<unsigned char>(code[0])] |= SINGLE_TEXT;
        texts_beginning_[single_key(code[0])].push_back(place);
    } else if (code.size() > 1) {
        first_pairs_.set(byte_pair(code[0], code[1]));
        byte_roles_[static_cast<unsigned char>(code[1])] |= PAIR_END;
        texts_beginning_[byte_pair(code[0], code[1])].push_back(place);
    }
}

bool CodeTexts::may_begin_in(std::string_view line) const
{
    // Without texts no byte is marked: a line written without the codes is not looked at.
    if (texts_.empty())
        return false;
    for (std::size_t at = 0; at < line.size(); ++at) {
        const auto byte = static_cast<unsigned char>(line[at]);
        const std::uint8_t role = byte_roles_[byte];
        if (role == 0)
            continue;
        if ((role & SINGLE_TEXT) != 0)
            return true;
        // The pair that ends here.
        if (at > 0 && first_pairs_.test(byte_pair(line[at - 1], line[at])))
            return true;
    }
    return false;
}

void code_replacement_texts(std::string& text, const CodeTexts& codes)
{
    // Until a first text is coded the line is as it came, so none can be found later either.
    if (!codes.may_begin_in(text))
        return;
    // Until a first text is coded, only the texts that begin somewhere in the line as it came
    // can be found; once one is, any text whose every byte is in the line may be: the bytes of
    // the line as it came and of each code put in since (coding takes nothing else in).
    std::vector<bool> begins(codes.texts_.size(), false);
    // The same places in order: until a first text is coded only they are looked at.
    std::vector<std::size_t> marked;
    const auto mark = [&](std::size_t key) {
        if (const auto found = codes.texts_beginning_.find(key); found != codes.texts_beginning_.end())
            for (const std::size_t place : found->second)
                if (!begins[place]) {
                    begins[place] = true;
                    marked.push_back(place);
                }
    };
    std::bitset<256> present;
    for (std::size_t at = 0; at < text.size(); ++at) {
        present.set(static_cast<unsigned char>(text[at]));
        if ((codes.byte_roles_[static_cast<unsigned char>(text[at])] & CodeTexts::SINGLE_TEXT) != 0)
            mark(single_key(text[at]));
        if (at + 1 < text.size() &&
            (codes.byte_roles_[static_cast<unsigned char>(text[at + 1])] & CodeTexts::PAIR_END) != 0 &&
            codes.first_pairs_.test(byte_pair(text[at], text[at + 1])))
            mark(byte_pair(text[at], text[at + 1]));
    }
    const auto all_present = [&](std::string_view code) {
        return std::ranges::all_of(
            code, [&](char c) { return present.test(static_cast<unsigned char>(c)); });
    };
    std::ranges::sort(marked);
    auto next_marked = marked.begin();
    bool coded = false;
    for (std::size_t place = 0; place < codes.texts_.size(); ++place) {
        if (!coded) {
            next_marked = std::lower_bound(next_marked, marked.end(), place);
            if (next_marked == marked.end())
                break;
            place = *next_marked;
        }
        const int index = codes.first_index_ + static_cast<int>(place);
        const std::string_view code = codes.texts_[place];
        if (code.empty() || !(begins[place] || (coded && all_present(code))) ||
            text.find(code) == std::string::npos)
            continue;
        code_one_text(text, code, index);
        coded = true;
        present.set(static_cast<unsigned char>(CODE_ESCAPE));
        present.set(static_cast<unsigned char>(index & 0xFF));
        present.set(static_cast<unsigned char>((index >> 8) & 0xFF));
    }
}

namespace {

// The character codes of the unicode table in use, made again when the table changes.
struct CharacterCodes {
    const UnicodeCode* records_at = nullptr;
    std::size_t records_count = 0;
    std::uint64_t records_changes = 0;
    bool made = false;
    std::vector<char16_t> characters;  // by index from CHARACTER_CODE_BASE
    CodeTexts texts;
};

const CharacterCodes& character_codes()
{
    static CharacterCodes codes;
    const std::span<const UnicodeCode> records = unicode_codes();
    if (codes.made && codes.records_at == records.data() &&
        codes.records_count == records.size() && codes.records_changes == unicode_codes_changes)
        return codes;
    std::vector<std::pair<std::string_view, char16_t>> rows;
    for (const UnicodeCode& record : records) {
        if (record.value == 0)
            break;
        const std::string_view text =
            record.code ? std::string_view(record.code, strnlen(record.code, UNICODE_LINE_LIMIT))
                        : std::string_view();
        // An empty text would be found everywhere.
        if (!text.empty())
            rows.emplace_back(text, record.value);
    }
    std::ranges::stable_sort(rows, std::greater{},
                             [](const auto& row) { return row.first.size(); });
    // The two index bytes number no more.
    rows.resize(std::min<std::size_t>(rows.size(), 0x10000 - CHARACTER_CODE_BASE));
    std::vector<std::string_view> texts;
    codes.characters.clear();
    for (const auto& [text, value] : rows) {
        texts.push_back(text);
        codes.characters.push_back(value);
    }
    codes.texts = CodeTexts(texts, CHARACTER_CODE_BASE);
    codes.records_at = records.data();
    codes.records_count = records.size();
    codes.records_changes = unicode_codes_changes;
    codes.made = true;
    return codes;
}

}  // namespace

void code_unicode_characters(std::string& text)
{
    code_replacement_texts(text, character_codes().texts);
}

char16_t code_character(int index)
{
    const std::vector<char16_t>& characters = character_codes().characters;
    if (index < CHARACTER_CODE_BASE ||
        static_cast<std::size_t>(index - CHARACTER_CODE_BASE) >= characters.size())
        return 0;
    return characters[static_cast<std::size_t>(index - CHARACTER_CODE_BASE)];
}

int printed_width(std::string_view text)
{
    int width = 0;
    std::size_t at = 0;
    while (at < text.size()) {
        if (text[at] != CODE_ESCAPE) {
            width += PLAIN_BYTE_WIDTH[static_cast<unsigned char>(text[at++])];
            continue;
        }
        std::size_t bytes = 1;
        width += unit_width(text, at, bytes);
        at += bytes;
    }
    return width;
}

}  // namespace veldor
