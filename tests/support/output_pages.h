#pragma once
// Reading the pages an output wrote, as a reader would: the words of each page in reading order
// (two columns down the left column, then the right), without the page numbers, the header
// letters and the headings a page or column begins again under (marked as continued); and where
// each page's number stands, so that a page that ran past its length, or a number off its line,
// shows. Pages are read from the quick text file (its pages end at their numbers) or from the
// rows of printed sheets (kept as a PDF).

#include "output_words.h"

#include "options/layout_options.h"

#include <algorithm>
#include <cctype>
#include <regex>
#include <string>
#include <utility>
#include <vector>

namespace veldor::testing {

// What an output is checked against: the layout in force once its settings are applied.
struct LayoutInForce {
    int right_margin = 0;
    int page_length = 0;
    bool page_numbers = false;
    int first_page_number = 1;
    bool roman_numbers = false;
    int number_gap = 0;  // the blank lines below a page's number
    bool form_feeds = false;
    bool header_letters = false;
    bool continued = false;
    std::string continued_text;
    bool two_columns = false;
    int widest_line = 0;  // the margin no line passes
    // A file's pages end at their numbers, with no foot of their own (WS_PAGE 3).
    bool pages_end_at_numbers = false;
    int left_margin = 0;
    // What every line begins with: BEGIN_TEXT, and LM_TEXT in place of the left margin.
    std::string begin_text;
    std::string margin_text;
    // An entry's line may begin with its page references: they stand in front of its last
    // heading, or its only heading is left out (database style without the first heading).
    bool lines_begin_with_pages = false;
};

inline LayoutInForce layout_in_force()
{
    LayoutInForce layout;
    layout.right_margin = RIGHT_MARGIN;
    layout.page_length = PAGE_LENGTH;
    layout.page_numbers = PAGE_NUMBER == 1;
    layout.first_page_number = FIRST_PAGE_NUMBER;
    layout.roman_numbers = ROMAN == 1;
    layout.form_feeds = FORM_FEED == 1;
    layout.header_letters = HEAD_LETTER == 1;
    layout.continued = CONTINUED_FLAG == 1;
    layout.continued_text = CONTINUED_TEXT;
    layout.two_columns = TWO_COLUMN == 1;
    layout.widest_line = RIGHT_MARGIN;
    if (RIGHT_JUSTIFY_PAGES == 1)
        layout.widest_line = std::max<int>(RIGHT_MARGIN, FRPN == 1 ? RMPN : RMPNMAX);
    layout.number_gap = PN_GAP;
    layout.pages_end_at_numbers = WS_PAGE == 3;
    layout.left_margin = LEFT_MARGIN;
    layout.begin_text = BEGIN_TEXT;
    layout.margin_text = IND_CODE == 1 ? LM_TEXT : std::string();
    layout.lines_begin_with_pages = page_refs_before_last_subheading == 1 ||
                                    (DATABASE_STYLE == 1 && OMIT_FIRST_HEADING == 1);
    return layout;
}

inline std::string roman_page_number(int value)
{
    static const std::vector<std::pair<int, const char*>> digits = {
        {1000, "m"}, {900, "cm"}, {500, "d"}, {400, "cd"}, {100, "c"}, {90, "xc"},
        {50, "l"},   {40, "xl"},  {10, "x"},  {9, "ix"},   {5, "v"},   {4, "iv"}, {1, "i"}};
    std::string text;
    for (const auto& [size, digit] : digits)
        for (; value >= size; value -= size)
            text += digit;
    return text;
}

// The number of the page `page` places after the first.
inline std::string page_number_text(const LayoutInForce& layout, std::size_t page)
{
    const int number = layout.first_page_number + static_cast<int>(page);
    return layout.roman_numbers && number <= 3000 ? roman_page_number(number)
                                                  : std::to_string(number);
}

// The numbers of `pages` pages in turn from the first.
inline std::vector<std::string> page_numbers_in_turn(const LayoutInForce& layout,
                                                     std::size_t pages)
{
    std::vector<std::string> numbers;
    for (std::size_t page = 0; page < pages; ++page)
        numbers.push_back(page_number_text(layout, page));
    return numbers;
}

// The layout as printed on the sheets `bbox` describes (pdftotext's word boxes of a kept PDF):
// the printer holds whole inches of the page inside its quarter-inch margin at ten characters
// and six lines an inch, two columns share its width, and its set-up lowers what the sheet does
// not hold. The lines a sheet holds.
inline int fit_to_printed_sheet(LayoutInForce& layout, const std::string& bbox)
{
    std::smatch page;
    if (!std::regex_search(bbox, page,
                           std::regex(R"re(<page width="([0-9.]+)" height="([0-9.]+)")re")))
        return 0;
    const int columns = static_cast<int>((std::stod(page[1]) - 36) / 72) * 10;
    const int lines = static_cast<int>((std::stod(page[2]) - 36) / 72) * 6;
    layout.right_margin = std::min(layout.right_margin, columns / (layout.two_columns ? 2 : 1));
    layout.left_margin = std::min(layout.left_margin, std::max(layout.right_margin - 15, 0));
    layout.page_length = std::min(layout.page_length, lines);
    layout.widest_line = std::min(layout.widest_line, columns);
    return lines;
}

// An output taken apart: page numbers and header letters taken out, the words of the rest in
// reading order.
struct Reading {
    std::string text;  // the lines read, one after another
    std::vector<std::string> words;
    std::vector<std::string> letters;
    std::vector<std::string> numbers;
    std::vector<std::string> overruns;
    // The first line of text of each page, or of each column of a two-column page, as written.
    std::vector<std::string> column_tops;
    // Pages whose number does not stand on its line, or below whose number text stands.
    std::vector<std::string> misplaced_numbers;
    int continued = 0;
};

inline bool header_letter(const std::vector<std::string>& words)
{
    const auto letter = [](const std::string& word) {
        return word.size() == 1 && word[0] >= 'A' && word[0] <= 'Z';
    };
    return (words.size() == 1 && letter(words[0])) ||
           (words.size() == 2 && letter(words[0]) && words[0] == words[1]);
}

// A column's lines without the headings the output begins again in it: on each line marked
// continued the heading in front of the mark (the page references of an entry whose line the
// page before ended in go on behind it), and with `page_top` the continued headings above the
// first such line.
inline void strip_continued(std::vector<std::string>& column, const std::string& mark,
                            bool page_top, Reading& reading)
{
    bool first = true;
    for (auto line = column.begin(); line != column.end(); ++line) {
        const std::size_t at = line->find(mark);
        if (at == std::string::npos)
            continue;
        if (first && page_top)
            std::fill(column.begin(), line, std::string());
        first = false;
        line->erase(0, at + mark.size());
        ++reading.continued;
    }
}

// Reads the lines of one page (the whole of a quick text file without page numbers is one;
// `page_top` when they are a page from its top) into `reading`.
inline void read_page(const std::vector<std::string>& lines, const LayoutInForce& layout,
                      Reading& reading, bool page_top)
{
    const std::size_t width = static_cast<std::size_t>(layout.right_margin);
    std::vector<std::string> left;
    std::vector<std::string> right;
    for (const std::string& line : lines) {
        reading.text += line + "\n";
        if (!layout.two_columns) {
            if (width_of(line) > static_cast<std::size_t>(layout.widest_line))
                reading.overruns.push_back(line);
            left.push_back(line);
            continue;
        }
        const auto [left_part, right_part] = cut_at_column(line, width);
        if (width_of(left_part) >= width || width_of(right_part) >= width)
            reading.overruns.push_back(line);
        left.push_back(left_part);
        right.push_back(right_part);
    }
    const std::string mark = trimmed(layout.continued_text);
    for (std::vector<std::string>* column : {&left, &right}) {
        if (layout.header_letters) {
            std::erase_if(*column, [&reading](const std::string& line) {
                const std::vector<std::string> words = words_of(line);
                if (!header_letter(words))
                    return false;
                reading.letters.push_back(words[0]);
                return true;
            });
        }
        const auto top = std::find_if(column->begin(), column->end(),
                                      [](const std::string& line) { return !trimmed(line).empty(); });
        if (top != column->end())
            reading.column_tops.push_back(trimmed(*top));
        strip_continued(*column, mark, page_top, reading);
        for (const std::string& line : *column)
            for (const std::string& word : words_of(line))
                reading.words.push_back(word);
    }
}

// The pages or columns that begin inside an entry's page references, with nothing to say whose
// they are: their first line holds numbers alone.
inline std::vector<std::string> tops_without_heading(const Reading& reading,
                                                     const LayoutInForce& layout)
{
    std::vector<std::string> tops;
    if (layout.lines_begin_with_pages)
        return tops;
    const auto number = [](const std::string& word) {
        return std::all_of(word.begin(), word.end(),
                           [](char c) { return std::isdigit(static_cast<unsigned char>(c)) != 0; });
    };
    for (const std::string& top : reading.column_tops) {
        const std::vector<std::string> words = words_of(top);
        if (!words.empty() && std::all_of(words.begin(), words.end(), number))
            tops.push_back(top);
    }
    return tops;
}

// Whether `line` holds page number `number` alone, where the output puts it: centred on one
// column's line, or at the head of the right column (behind the text each line begins with).
inline bool holds_page_number(const std::string& line, const std::string& number,
                              const LayoutInForce& layout)
{
    std::string text = trimmed(line);
    for (const std::string& start : {layout.begin_text, layout.margin_text})
        if (!start.empty() && text.starts_with(start))
            text = trimmed(text.substr(start.size()));
    if (text != number)
        return false;
    const std::size_t before = code_points(line.substr(0, line.rfind(number))).size();
    const int centred = (layout.right_margin - layout.left_margin -
                         static_cast<int>(number.size())) / 2;
    return static_cast<int>(before) >= (layout.two_columns ? layout.right_margin : centred);
}

// The quick text file: the page numbers stand on lines of their own, in turn; in a file whose
// pages end at their numbers each number stands on its page's line PAGE_LENGTH - PN_GAP.
inline Reading read_text(const std::vector<std::string>& lines, const LayoutInForce& layout)
{
    Reading reading;
    std::vector<std::string> page;
    const auto number_line = static_cast<std::size_t>(layout.page_length - layout.number_gap);
    for (const std::string& line : lines) {
        const std::string number = page_number_text(layout, reading.numbers.size());
        if (layout.page_numbers && holds_page_number(line, number, layout)) {
            if (layout.pages_end_at_numbers && page.size() + 1 != number_line)
                reading.misplaced_numbers.push_back(
                    "page " + number + ": number on line " + std::to_string(page.size() + 1) +
                    ", not " + std::to_string(number_line));
            reading.numbers.push_back(number);
            read_page(page, layout, reading, false);
            page.clear();
            continue;
        }
        page.push_back(line);
    }
    read_page(page, layout, reading, false);
    return reading;
}

// The printed sheets: pages follow one another down each sheet from its top, a page that would
// run over the sheet's foot on the next sheet (each on a sheet of its own with form feeds). With
// page numbers each page's number stands on its row PAGE_LENGTH - PN_GAP, nothing below it but
// the page's foot; a page with blank lines below its number ends a line short of its length.
// Rows without words after the last page (END_OF_PRINT) are read as text.
inline Reading read_printed(const std::vector<Sheet>& sheets, const LayoutInForce& layout,
                            int printer_lines)
{
    Reading reading;
    const auto length = static_cast<std::size_t>(std::max(layout.page_length, 1));
    const auto number_row = static_cast<std::size_t>(
        std::max(layout.page_length - layout.number_gap - 1, 0));
    const auto sheet_rows = static_cast<std::size_t>(std::max(printer_lines, 0));
    const auto blank = [](const std::string& row) { return trimmed(row).empty(); };
    const auto wordless = [](const std::string& row) { return words_of(row).empty(); };
    for (std::size_t at = 0; at < sheets.size(); ++at) {
        Sheet sheet = sheets[at];
        sheet.resize(std::max(sheet.size(), sheet_rows));
        if (!layout.page_numbers) {
            read_page(sheet, layout, reading, true);
            continue;
        }
        std::size_t top = 0;
        while (top < sheet.size()) {
            const auto from = sheet.begin() + static_cast<std::ptrdiff_t>(top);
            if (std::all_of(from, sheet.end(), wordless)) {
                for (auto row = from; row != sheet.end(); ++row)
                    reading.text += *row + "\n";
                break;
            }
            const std::string number = page_number_text(layout, reading.numbers.size());
            std::size_t row = top;
            while (row < sheet.size() && !holds_page_number(sheet[row], number, layout))
                ++row;
            const std::string where = "page " + number + " on sheet " + std::to_string(at + 1);
            if (row == sheet.size()) {
                reading.misplaced_numbers.push_back(where + ": no number");
                reading.numbers.push_back({});
                read_page({from, sheet.end()}, layout, reading, true);
                break;
            }
            if (row - top != number_row)
                reading.misplaced_numbers.push_back(where + ": number on row " +
                                                    std::to_string(row - top + 1) + ", not " +
                                                    std::to_string(number_row + 1));
            reading.numbers.push_back(number);
            read_page({from, sheet.begin() + static_cast<std::ptrdiff_t>(row)}, layout, reading,
                      true);
            // The foot: blank lines down to the page's last line, the line short of its length
            // where any stand below the number.
            const std::size_t next = top + (row - top + 1 == length ? length : length - 1);
            for (std::size_t foot = row + 1; foot < std::min(next, sheet.size()); ++foot)
                if (!blank(sheet[foot]))
                    reading.misplaced_numbers.push_back(where + ": text below the number");
            top = next;
            // The next page begins the next sheet: after a form feed, or where it would run
            // over this one's foot.
            if (layout.form_feeds || top + length > sheet_rows) {
                for (std::size_t rest = top; rest < sheet.size(); ++rest)
                    if (!blank(sheet[rest]))
                        reading.misplaced_numbers.push_back(where + ": text on row " +
                                                            std::to_string(rest + 1) +
                                                            " after it");
                break;
            }
        }
    }
    return reading;
}

}  // namespace veldor::testing
