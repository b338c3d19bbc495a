#pragma once
// Entries of an index built to try the merge's order, the same for each seed: every heading in
// several cases and forms ("^X^", "{The }X", "\X\", ignored words such as "and" in any case,
// "Mc" and "St" that the changed words rewrite), a few headings carrying most of the entries so
// that their lists span many records, see and see-also references with one to `most_targets`
// targets among the page references of one heading, subheadings, and page references that
// repeat a range's end, roman, bold and italic. `heading_count` headings (0: a quarter as many
// as the entries) share the entries. `pages` writes the same references otherwise: every arabic
// page moved by an offset, every reference in a volume, some ranges backwards; the entries are
// the same draws whatever it says, so that two forms of one index can be set side by side.
// `targets` asks for cross-reference targets an output must read whole; without it the draws
// are those of an index without them.

#include <algorithm>
#include <cctype>
#include <random>
#include <string>
#include <vector>

namespace veldor::testing {

struct HarshPages {
    int page_offset = 0;
    // The volume of every reference, written in front of its page with the page's markup
    // ("2.5", "\\2\\.\\5\\", "^2^.^5^"); 0 for none.
    int volume = 0;
    // The share of ranges, in per cent, written end first ("166-164").
    int backward_range_percent = 0;
};

struct HarshTargets {
    // Most targets end in a number of their own ("Route 66", "Fairway 7.19", "Pendman
    // 108-110"), some naming a subheading behind it ("Route 7.19, marriage"): each number
    // stands in one target only, from 100000 up, which no page reference reaches. The last
    // target ends in the page blocker where it ends in a number, as the merge writes it, and
    // some see-also references are followed by page references of their own, as under "To
    // beginning".
    bool numbered = false;
};

// The first number of the targets HarshTargets numbers.
inline constexpr int FIRST_TARGET_NUMBER = 100000;

inline std::vector<std::string> harsh_index_lines(int count, std::uint32_t seed,
                                                  int most_targets = 3, int heading_count = 0,
                                                  HarshPages pages = {},
                                                  HarshTargets numbered_targets = {})
{
    static const char* const words[] = {"apple", "banana", "cherry", "delta", "echo", "golf",
                                        "kilo",  "lima",   "mike",   "oscar", "papa", "romeo",
                                        "sierra", "tango", "thast",  "zulu",  "mcbride",
                                        "macbride"};
    static const char* const ignored[] = {"and", "of", "the", "in"};
    static const char* const saints[] = {"St", "St.", "Saint"};
    static const char* const romans[] = {"i", "ii", "iv", "ix", "xii", "xx"};
    std::mt19937 random(seed);
    const auto below = [&random](int n) {
        return std::uniform_int_distribution<int>(0, n - 1)(random);
    };
    const auto chance = [&random](double p) {
        return std::uniform_real_distribution<double>(0, 1)(random) < p;
    };
    // Lower case, capitalised or upper case.
    const auto any_case = [&](std::string word) {
        const int form = below(10);
        for (std::size_t i = 0; i < word.size(); ++i) {
            const bool upper = form >= 8 || (form >= 5 && i == 0);
            word[i] = static_cast<char>(upper ? std::toupper(static_cast<unsigned char>(word[i]))
                                              : std::tolower(static_cast<unsigned char>(word[i])));
        }
        return word;
    };
    const auto word = [&] { return any_case(words[below(18)]); };
    // The headings: one to three words, now and then an ignored word or a saint's title.
    const auto new_heading = [&] {
        std::vector<std::string> heading;
        for (int n = 1 + below(3); n > 0; --n)
            heading.push_back(words[below(18)]);
        if (heading.size() > 1 && chance(0.3))
            heading.insert(heading.begin() + 1, ignored[below(4)]);
        if (chance(0.08))
            heading.insert(heading.begin(), saints[below(3)]);
        return heading;
    };
    std::vector<std::vector<std::string>> headings(
        static_cast<std::size_t>(heading_count > 0 ? heading_count : std::max(4, count / 4)));
    for (auto& heading : headings)
        heading = new_heading();
    const auto form = [&](const std::vector<std::string>& heading) {
        std::string text;
        for (const std::string& part : heading)
            text += (text.empty() ? "" : " ") + any_case(part);
        const int markup = below(100);
        if (markup < 5)
            return "^" + text + "^";
        if (markup < 9)
            return "{The }" + text;
        if (markup < 11)
            return "\\" + text + "\\";
        return text;
    };
    std::vector<int> range_ends;
    const auto number = [&](int value) { return std::to_string(value + pages.page_offset); };
    const auto in_volume = [&](const std::string& page, const std::string& markup = {}) {
        if (pages.volume == 0)
            return markup + page + markup;
        return markup + std::to_string(pages.volume) + markup + "." + markup + page + markup;
    };
    const auto page = [&]() -> std::string {
        const int kind = below(100);
        if (kind < 12) {
            const int start = 1 + below(880);
            range_ends.push_back(start + 1 + below(20));
            // Written backwards only where both ends have three digits: an end with fewer
            // digits than its start reads as its last digits ("106-99" is 106 to 199).
            const bool backward = pages.backward_range_percent > 0 &&
                                  below(100) < pages.backward_range_percent && start >= 100;
            return in_volume(backward ? number(range_ends.back()) + "-" + number(start)
                                      : number(start) + "-" + number(range_ends.back()));
        }
        if (kind < 20 && !range_ends.empty())
            return in_volume(number(
                range_ends[static_cast<std::size_t>(below(static_cast<int>(range_ends.size())))]));
        if (kind < 27)
            return in_volume(romans[below(6)]);
        if (kind < 32)
            return in_volume(number(1 + below(900)), "\\");
        if (kind < 37)
            return in_volume(number(1 + below(900)), "^");
        return in_volume(number(1 + below(900)));
    };
    int target_number = FIRST_TARGET_NUMBER;
    const auto numbered = [&](std::string target) {
        const int kind = below(10);
        if (kind < 2)
            return target;
        const std::string number = std::to_string(target_number);
        const std::string next = std::to_string(target_number + 1);
        target_number += 2;
        if (kind < 4)
            return target + " " + number;
        if (kind < 6)
            return target + " " + number + "." + next;
        if (kind < 8)
            return target + " " + number + "-" + next;
        return target + " " + number + (chance(0.5) ? "." + next : "") + ", " + word();
    };
    const auto targets = [&] {
        std::string list;
        for (int n = 1 + below(most_targets); n > 0; --n) {
            std::string target = form(new_heading());
            if (numbered_targets.numbered)
                target = numbered(target);
            list += (list.empty() ? "" : "; ") + target;
        }
        if (numbered_targets.numbered && std::isdigit(static_cast<unsigned char>(list.back())))
            list += "~!~";
        return list;
    };
    std::vector<std::string> lines;
    for (int i = 0; i < count; ++i) {
        // The cube of a uniform number: a few headings take most entries.
        const double drawn = std::uniform_real_distribution<double>(0, 1)(random);
        const auto& heading = headings[static_cast<std::size_t>(
            static_cast<double>(headings.size()) * drawn * drawn * drawn)];
        std::string line = form(heading);
        const int kind = below(100);
        if (kind < 6) {
            lines.push_back(line + " ^see^ " + targets());
            continue;
        }
        if (kind < 16) {
            line += " ^see also^ " + targets();
            if (numbered_targets.numbered && chance(0.3))
                for (int n = 1 + below(2); n > 0; --n)
                    line += ", " + page();
            lines.push_back(line);
            continue;
        }
        static const int subheadings[] = {0, 0, 1, 2};
        for (int n = subheadings[below(4)]; n > 0; --n)
            line += ", " + word();
        for (int n = 1 + below(3); n > 0; --n)
            line += ", " + page();
        lines.push_back(line);
    }
    return lines;
}

}  // namespace veldor::testing
