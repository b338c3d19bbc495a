#pragma once
// Reading what the output wrote, as a reader would: the words of a text (its runs of letters and
// digits), the width of its lines in characters, and the rows of printed sheets as the kept PDF
// places its characters on the printer's grid (pdftotext's word boxes).

#include <algorithm>
#include <cctype>
#include <cmath>
#include <regex>
#include <sstream>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace veldor::testing {

// The code points of a UTF-8 text.
inline std::vector<char32_t> code_points(std::string_view text)
{
    std::vector<char32_t> points;
    for (std::size_t at = 0; at < text.size();) {
        const auto lead = static_cast<unsigned char>(text[at]);
        const std::size_t length = lead < 0x80 ? 1 : lead < 0xE0 ? 2 : lead < 0xF0 ? 3 : 4;
        char32_t point = length == 1 ? lead : lead & (0x3F >> (length - 1));
        for (std::size_t i = 1; i < length && at + i < text.size(); ++i)
            point = (point << 6) | (static_cast<unsigned char>(text[at + i]) & 0x3F);
        points.push_back(point);
        at += length;
    }
    return points;
}

inline std::string utf8_of(char32_t point)
{
    std::string text;
    if (point < 0x80) {
        text += static_cast<char>(point);
    } else if (point < 0x800) {
        text += static_cast<char>(0xC0 | (point >> 6));
        text += static_cast<char>(0x80 | (point & 0x3F));
    } else {
        text += static_cast<char>(0xE0 | (point >> 12));
        text += static_cast<char>(0x80 | ((point >> 6) & 0x3F));
        text += static_cast<char>(0x80 | (point & 0x3F));
    }
    return text;
}

// Letters (accented and Greek ones too) and digits; dashes, lines and punctuation are not.
inline bool word_character(char32_t point)
{
    if (point < 0x80)
        return std::isalnum(static_cast<int>(point)) != 0;
    return point >= 0xC0 && point != 0xD7 && point != 0xF7 && !(point >= 0x2000 && point < 0x2C00);
}

// The words of a text: its runs of letters and digits.
inline std::vector<std::string> words_of(std::string_view text)
{
    std::vector<std::string> words;
    std::string word;
    for (const char32_t point : code_points(text)) {
        if (word_character(point)) {
            word += utf8_of(point);
            continue;
        }
        if (!word.empty())
            words.push_back(std::move(word));
        word.clear();
    }
    if (!word.empty())
        words.push_back(word);
    return words;
}

inline std::size_t width_of(std::string line)
{
    line.erase(line.find_last_not_of(' ') + 1);
    return code_points(line).size();
}

inline std::string trimmed(std::string text)
{
    text.erase(0, text.find_first_not_of(' '));
    text.erase(text.find_last_not_of(' ') + 1);
    return text;
}

// A line cut where a column begins, `width` characters in: the part before, the part after.
inline std::pair<std::string, std::string> cut_at_column(std::string_view line, std::size_t width)
{
    const std::vector<char32_t> points = code_points(line);
    std::pair<std::string, std::string> parts;
    for (std::size_t at = 0; at < points.size(); ++at)
        (at < width ? parts.first : parts.second) += utf8_of(points[at]);
    return parts;
}

// A page of printed output: its rows, each as the characters in their columns.
using Sheet = std::vector<std::string>;

// The rows of each printed sheet, from the words pdftotext places on them: each word in the
// cell of the printer's grid (a tenth of an inch by a sixth) its corner stands in, counted from
// the printable area's corner a quarter inch in.
inline std::vector<Sheet> sheets_of(const std::string& bbox)
{
    std::vector<std::vector<std::vector<char32_t>>> grids;
    const std::regex word(R"re(<word xMin="([0-9.]+)" yMin="([0-9.]+)"[^>]*>([^<]*)</word>)re");
    std::istringstream in(bbox);
    for (std::string line; std::getline(in, line);) {
        if (line.find("<page ") != std::string::npos) {
            grids.emplace_back();
            continue;
        }
        std::smatch found;
        if (grids.empty() || !std::regex_search(line, found, word))
            continue;
        const auto column = static_cast<std::size_t>(std::lround((std::stod(found[1]) - 18) / 7.2));
        const auto row = static_cast<std::size_t>(std::lround((std::stod(found[2]) - 18) / 12));
        std::string text = found[3];
        for (const auto& [entity, character] :
             {std::pair<std::string, std::string>{"&amp;", "&"}, {"&lt;", "<"}, {"&gt;", ">"},
              {"&quot;", "\""}, {"&apos;", "'"}})
            for (auto at = text.find(entity); at != std::string::npos; at = text.find(entity))
                text.replace(at, entity.size(), character);
        auto& grid = grids.back();
        if (grid.size() <= row)
            grid.resize(row + 1);
        const std::vector<char32_t> points = code_points(text);
        std::vector<char32_t>& cells = grid[row];
        if (cells.size() < column + points.size())
            cells.resize(column + points.size(), U' ');
        std::copy(points.begin(), points.end(),
                  cells.begin() + static_cast<std::ptrdiff_t>(column));
    }
    std::vector<Sheet> sheets;
    for (const auto& grid : grids) {
        Sheet& sheet = sheets.emplace_back();
        for (const std::vector<char32_t>& cells : grid) {
            std::string row;
            for (const char32_t point : cells)
                row += utf8_of(point);
            sheet.push_back(row);
        }
    }
    return sheets;
}

// Where two runs of words part, with the words around it.
inline std::string first_difference(const std::vector<std::string>& got,
                                    const std::vector<std::string>& expected)
{
    std::size_t at = 0;
    while (at < got.size() && at < expected.size() && got[at] == expected[at])
        ++at;
    const auto around = [at](const std::vector<std::string>& words) {
        std::string text;
        for (std::size_t i = at > 4 ? at - 4 : 0; i < std::min(words.size(), at + 8); ++i)
            text += (i == at ? "[" : "") + words[i] + (i == at ? "] " : " ");
        return text;
    };
    return "word " + std::to_string(at) + ": got " + around(got) + "\n  expected " +
           around(expected);
}

}  // namespace veldor::testing
