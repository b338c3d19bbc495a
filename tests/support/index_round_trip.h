#pragma once
// Random indexes for the tests that write an index and read it back, and the reader that
// rebuilds the entries from the written lines: levels from the indentation, run-on subheadings
// from their separators, wrap-over lines joined to the line they go on.

#include <algorithm>
#include <cctype>
#include <random>
#include <set>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

namespace veldor::testing {

// One entry as the index holds it: its heading parts (as printed) and its page references.
struct Entry {
    std::vector<std::string> headings;
    std::vector<std::string> locators;
    bool operator==(const Entry&) const = default;
};

inline std::string describe(const Entry& entry)
{
    std::string text;
    for (const std::string& heading : entry.headings)
        text += (text.empty() ? "" : " / ") + heading;
    text += " |";
    for (const std::string& locator : entry.locators)
        text += " " + locator;
    return text;
}

inline std::string describe(const std::vector<Entry>& entries)
{
    std::string text;
    for (const Entry& entry : entries)
        text += describe(entry) + "\n";
    return text;
}

// An index made at random from a seed: the batch records in sorted order and what each one
// must print as.
class RandomIndex {
public:
    // `widest`: the most subheadings under one main heading; above 5, most of them have no
    // subheadings of their own, so that long runs of them share a line in the run-on style.
    RandomIndex(unsigned seed, int widest) : random_(seed), widest_(widest)
    {
        std::vector<std::string> mains = distinct_words(45);
        for (const std::string& main : mains) {
            if (chance(6)) {
                // A cross-reference that is the whole entry.
                const std::string target = word();
                records_.push_back(main + " ^see^ " + target);
                entries_.push_back({{main + " see " + target}, {}});
                continue;
            }
            add_heading({}, {main}, 0);
        }
    }
    const std::vector<std::string>& records() const { return records_; }
    const std::vector<Entry>& entries() const { return entries_; }

private:
    bool chance(int one_in) { return std::uniform_int_distribution<int>(1, one_in)(random_) == 1; }
    int between(int low, int high) { return std::uniform_int_distribution<int>(low, high)(random_); }

    std::string word()
    {
        static const std::string consonants = "bcdfghklmnprtvz";
        static const std::string vowels = "aeiou";
        std::string text;
        const int syllables = between(1, 3);
        for (int i = 0; i < syllables; ++i) {
            text += consonants[static_cast<std::size_t>(between(0, 14))];
            text += vowels[static_cast<std::size_t>(between(0, 4))];
        }
        return text;
    }

    // Sorted words that differ in their first letters from one another's prefixes.
    std::vector<std::string> distinct_words(int count)
    {
        std::set<std::string> words;
        while (static_cast<int>(words.size()) < count)
            words.insert(word());
        return {words.begin(), words.end()};
    }

    // A heading part: mostly one word, now and then a run of words that wraps.
    std::string heading_text(const std::string& first)
    {
        std::string text = first;
        if (chance(8))
            for (int i = between(5, 10); i > 0; --i)
                text += " " + word();
        return text;
    }

    std::vector<std::string> locators()
    {
        std::vector<std::string> refs;
        int page = between(1, 60);
        for (int i = between(1, 3); i > 0; --i) {
            if (chance(4)) {
                const int last = page + between(1, 9);
                refs.push_back(std::to_string(page) + "-" + std::to_string(last));
                page = last;
            } else {
                refs.push_back(std::to_string(page));
            }
            page += between(2, 300);
        }
        return refs;
    }

    static std::string joined(const std::vector<std::string>& parts)
    {
        std::string text;
        for (const std::string& part : parts)
            text += (text.empty() ? "" : ", ") + part;
        return text;
    }

    void add_heading(std::vector<std::string> path, const std::vector<std::string>& sorted_words,
                     std::size_t index)
    {
        path.push_back(heading_text(sorted_words[index]));
        const int level = static_cast<int>(path.size());
        // A wide index has long runs of subheadings, few with subheadings of their own.
        const bool wide = widest_ > 5;
        const bool leaf = level >= 5 || (wide && level == 2 ? !chance(10) : chance(level + 1));
        const int children = leaf ? 0 : between(1, level == 1 ? widest_ : 5 - level / 2);
        if (children == 0 || chance(3)) {
            const std::vector<std::string> refs = locators();
            std::vector<std::string> parts = path;
            parts.insert(parts.end(), refs.begin(), refs.end());
            records_.push_back(joined(parts));
            entries_.push_back({path, refs});
        }
        if (children == 0)
            return;
        const std::vector<std::string> words = distinct_words(children);
        for (std::size_t child = 0; child < words.size(); ++child)
            add_heading(path, words, child);
        if (chance(5)) {
            const std::string target = word();
            records_.push_back(joined(path) + ", ^see also^ " + target);
            std::vector<std::string> headings = path;
            headings.push_back("see also " + target);
            entries_.push_back({headings, {}});
        }
    }

    std::mt19937 random_;
    int widest_;
    std::vector<std::string> records_;
    std::vector<Entry> entries_;
};

inline bool is_locator(std::string_view token)
{
    return !token.empty() && std::isdigit(static_cast<unsigned char>(token[0]));
}

// A range as the formatter may shorten it ("112-18") written out whole, with its dash.
inline std::string whole_range(std::string locator)
{
    const std::size_t dash = locator.find('-');
    if (dash == std::string::npos)
        return locator;
    const std::string first = locator.substr(0, dash);
    std::string last = locator.substr(dash + 1);
    if (last.size() < first.size())
        last = first.substr(0, first.size() - last.size()) + last;
    return first + "-" + last;
}

inline std::string trimmed_right(std::string text)
{
    while (!text.empty() && text.back() == ' ')
        text.pop_back();
    return text;
}

inline std::vector<std::string> split_lines(std::string_view text)
{
    std::vector<std::string> lines;
    std::size_t at = 0;
    while (at < text.size()) {
        const std::size_t end = std::min(text.find('\n', at), text.size());
        lines.emplace_back(text.substr(at, end - at));
        at = end + 1;
    }
    return lines;
}

// Reads the entries back from the lines of a file, and notes every line that breaks the
// layout's rules.
class EntryReader {
public:
    EntryReader(int right_margin, bool check_line_ends)
        : right_margin_(right_margin), check_line_ends_(check_line_ends)
    {
    }

    // A page's lines in reading order; the line before it ended at the page end.
    void read_page(const std::vector<std::string>& lines)
    {
        for (std::size_t i = 0; i < lines.size(); ++i) {
            const std::string line = trimmed_right(without_continued(lines[i]));
            if (line.empty()) {
                end_logical_line();
                previous_.clear();
                continue;
            }
            check_inner_blanks(line);
            const std::size_t indent = line.find_first_not_of(' ');
            const std::string text = line.substr(indent);
            const std::string first_word = text.substr(0, text.find(' '));
            // Wrap-over lines of a run-on line stand at its indentation: a line ending in a
            // heading word goes on there only when the next word did not fit on it.
            const bool continues =
                !previous_.empty() &&
                (indent % INDENT != 0 || ends_with_separator(previous_) || is_locator(first_word) ||
                 (!previous_on_last_page_ && indent >= previous_indent_ &&
                  std::isalpha(static_cast<unsigned char>(previous_.back())) &&
                  !fits(previous_, first_word)));
            if (!continues) {
                end_logical_line();
                level_ = static_cast<int>(indent / INDENT);
            } else if (check_line_ends_ && !previous_on_last_page_ && ends_with_separator(previous_) &&
                       fits(previous_, first_word)) {
                faults.push_back("separator left at a line's end: \"" + previous_ + "\" then \"" +
                                 line + "\"");
            }
            std::istringstream words(text);
            for (std::string token; words >> token;)
                tokens_.push_back(token);
            previous_ = line;
            previous_indent_ = indent;
            previous_on_last_page_ = false;
        }
        previous_on_last_page_ = true;
    }
    std::vector<Entry> finish()
    {
        end_logical_line();
        return entries;
    }

    std::vector<Entry> entries;
    std::vector<std::string> faults;

private:
    static constexpr std::size_t INDENT = 3;

    // Whether `word` would have gone on the end of `line`: a line ends short of the margin.
    bool fits(const std::string& line, const std::string& word) const
    {
        return line.size() + 1 + word.size() < static_cast<std::size_t>(right_margin_);
    }
    static std::string without_continued(std::string line)
    {
        const std::string continued = " (continued)";
        if (const std::size_t at = line.find(continued); at != std::string::npos)
            line.erase(at, continued.size());
        return line;
    }
    static bool ends_with_separator(const std::string& line)
    {
        return !line.empty() && (line.back() == ';' || line.back() == ',');
    }
    void check_inner_blanks(const std::string& line)
    {
        const std::size_t text = line.find_first_not_of(' ');
        if (line.find("   ", text) != std::string::npos)
            faults.push_back("indentation within a line: \"" + line + "\"");
    }

    // The items of a line: heading words up to the page references, a separator after them or
    // after a heading without references ending the item; a part that ends in ":" or "," is a
    // heading above the next part.
    void end_logical_line()
    {
        // Run-on items stand at the line's level, or below a heading run on with ":".
        int item_level = level_;
        int level = level_;
        std::vector<std::string> words;
        std::vector<std::string> locators;
        const auto end_item = [&] {
            if (words.empty() && locators.empty())
                return;
            if (words.empty()) {
                faults.push_back("page references without a heading");
            } else {
                std::string heading;
                for (const std::string& w : words)
                    heading += (heading.empty() ? "" : " ") + w;
                path_.resize(static_cast<std::size_t>(level));
                path_.push_back(heading);
                if (!locators.empty() || heading.find("see ") != std::string::npos)
                    entries.push_back({path_, locators});
            }
            words.clear();
            locators.clear();
            level = item_level;
        };
        for (std::size_t i = 0; i < tokens_.size(); ++i) {
            std::string token = tokens_[i];
            const char last = token.back();
            const bool punctuated = last == ';' || last == ',' || last == ':';
            if (punctuated)
                token.pop_back();
            if (is_locator(token)) {
                std::string locator = token;
                for (auto at = locator.find('\xC4'); at != std::string::npos; at = locator.find('\xC4'))
                    locator.replace(at, 1, "-");
                locators.push_back(whole_range(locator));
                const bool more = last == ',' && i + 1 < tokens_.size() && is_locator(tokens_[i + 1]);
                if (punctuated && !more)
                    end_item();
                continue;
            }
            if (!locators.empty()) {
                faults.push_back("heading glued to page references: " + tokens_[i]);
                end_item();
            }
            if (token.empty())
                continue;
            words.push_back(token);
            if (last == ';') {
                end_item();
            } else if (last == ':' || last == ',') {
                std::string heading;
                for (const std::string& w : words)
                    heading += (heading.empty() ? "" : " ") + w;
                path_.resize(static_cast<std::size_t>(level));
                path_.push_back(heading);
                words.clear();
                ++level;
                if (last == ':')
                    item_level = level;
            }
        }
        end_item();
        tokens_.clear();
    }

    int right_margin_;
    bool check_line_ends_;
    int level_ = 0;
    std::vector<std::string> tokens_;
    std::vector<std::string> path_;
    std::string previous_;
    std::size_t previous_indent_ = 0;
    bool previous_on_last_page_ = false;
};

}  // namespace veldor::testing
