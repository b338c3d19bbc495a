#pragma once
// The index the layout options are tried on, and the words its entries print in: as the
// default layout prints them, or as an option that changes them should, so that a test compares
// what the output wrote with what it should have written.

#include "output_words.h"

#include "platform/code_pages.h"

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

namespace veldor::testing {

// One entry of the index: the record kept, and its heading parts and page references or
// cross-reference as the default layout prints them.
struct IndexEntry {
    std::string record;
    std::vector<std::string> parts;
    std::string locator;
};

// The index the options are tried on, in the order the index keeps it: main headings,
// subheadings two levels down, a heading with many subheadings, ranges, roman and volume page
// numbers, see and see also, a long page list, entries joined on one line, headings alike but
// for their case, accented headings, a character written as a replacement code, markup,
// braces, a tilde pair and the marks the swap options move. No word is longer than six letters
// and no page reference than seven characters, so that every line breaks between words at the
// narrowest margins the menus allow.
inline std::vector<IndexEntry> option_index(std::int16_t see_type = 0)
{
    std::vector<IndexEntry> index;
    const auto add = [&index](std::string record, std::vector<std::string> parts,
                              std::string locator) {
        index.push_back({std::move(record), std::move(parts), std::move(locator)});
    };
    int page = 7;
    const auto next = [&page] {
        page = page * 37 % 389 + 2;
        return std::to_string(page);
    };
    const std::vector<std::string> ends = {"ade", "ebo", "ika", "oru", "uno"};
    const std::vector<std::string> subs = {"alto", "bric", "cove"};
    for (char letter = 'a'; letter <= 'z'; ++letter) {
        if (letter == 'x')
            continue;
        const std::string l(1, letter);
        switch (letter) {
        case 'a': add("[alpha]-amyl, 12", {"[alpha]-amyl"}, "12"); break;
        case 'b': add("{The }bay, 22", {"{The }bay"}, "22"); break;
        case 'c':
            add("Cadiz, 4", {"Cadiz"}, "4");
            add("cadiz, port, 7", {"cadiz", "port"}, "7");
            add("caf\x82, 33", {"caf\x82"}, "33");
            break;
        case 'd': add("dogs', care, 5", {"dogs'", "care"}, "5"); break;
        case 'e': add("\x90mile, 5", {"\x90mile"}, "5"); break;
        case 'h': add("^Hamlet^, act, 7", {"Hamlet", "act"}, "7"); break;
        case 'k':
            for (const char* p : {"3", "9", "27"})
                add(std::string("kale, ") + p, {"kale"}, p);
            break;
        case 'l': add("\\Lear\\, act, 9", {"Lear", "act"}, "9"); break;
        case 'm': {
            std::string list;
            for (int i = 1; i <= 30; ++i)
                list += (i > 1 ? ", " : "") + std::to_string(i * 5);
            add("mass, " + list, {"mass"}, list);
            break;
        }
        case 'p':
            for (int sub = 1; sub <= 24; ++sub) {
                const std::string name = "s" + std::to_string(sub);
                add("pact, " + name + ", " + std::to_string(sub * 7), {"pact", name},
                    std::to_string(sub * 7));
            }
            break;
        case 'q': add("queen \"Quo\", act, 3", {"queen \"Quo\"", "act"}, "3"); break;
        case 'r': add("rex, ix, xii, 14", {"rex"}, "ix, xii, 14"); break;
        case 't': add("tea ~note~, 14", {"tea"}, "14"); break;
        case 'v': add("vale, 2.45, 2.48, 3.12", {"vale"}, "2.45, 48, 3.12"); break;
        case 'w': add("ward, 1203.5", {"ward"}, "1203.5"); break;
        case 'z': add("z\x81rich, 61", {"z\x81rich"}, "61"); break;
        default: break;
        }
        for (std::size_t w = 0; w < ends.size(); ++w) {
            const std::string head = l + ends[w];
            switch ((w + static_cast<std::size_t>(letter - 'a')) % 5) {
            case 0: {
                const std::string pages = next() + ", " + next();
                add(head + ", " + pages, {head}, pages);
                break;
            }
            case 1: {
                const std::string own = next();
                add(head + ", " + own, {head}, own);
                for (const std::string& sub : subs) {
                    if (sub != "bric") {
                        const std::string pages = next() + ", " + next();
                        add(head + ", " + sub + ", " + pages, {head, sub}, pages);
                        continue;
                    }
                    const std::string pages = next();
                    add(head + ", " + sub + ", " + pages, {head, sub}, pages);
                    const std::string first = next();
                    const std::string range = first + "-" + std::to_string(page + 3);
                    add(head + ", " + sub + ", deep, " + range, {head, sub, "deep"}, range);
                    const std::string far = next();
                    add(head + ", " + sub + ", far, " + far, {head, sub, "far"}, far);
                }
                break;
            }
            case 2: {
                const std::string first = next();
                const std::string pages = "xiv, " + first + "-" + std::to_string(page + 4);
                add(head + ", " + pages, {head}, pages);
                break;
            }
            case 3: {
                // A see also in a record of its own, or beside the page references where the
                // merge puts it (before them, or after them).
                const std::string own = next();
                const std::string target = l + "uno";
                if (see_type == 1) {
                    add(head + ", ^see also^ " + target + ", " + own, {head},
                        "see also " + target + " " + own);
                } else if (see_type == 2) {
                    add(head + ", " + own + ", ^see also^ " + target, {head},
                        own + " see also " + target);
                } else {
                    add(head + ", " + own, {head}, own);
                    add(head + ", ^see also^ " + target, {head, "see also"}, target);
                }
                break;
            }
            default: add(head + " ^see^ " + l + "ade", {head + " see " + l + "ade"}, ""); break;
            }
        }
    }
    return index;
}

enum class Target { text, pdf };

// A text of the index (code page 850, a replacement code in brackets) as a target shows it:
// the printer prints the code's character.
inline std::string shown(const std::string& text, Target target)
{
    std::string utf8;
    for (const char c : text)
        if (c != '{' && c != '}')
            utf8 += static_cast<unsigned char>(c) < 0x80
                        ? std::string(1, c)
                        : plat::cp::to_utf8(850, std::string(1, c));
    if (target == Target::pdf)
        for (auto at = utf8.find("[alpha]"); at != std::string::npos; at = utf8.find("[alpha]"))
            utf8.replace(at, 7, "\u03B1");
    return utf8;
}

// How the entries of the index print: the heading parts each shares with the entry before it
// left out (compared without regard to case, or exactly, or not at all), the page references of
// an entry whose whole heading repeats the one before joined to its line, the parts past the
// most headings kept in the last part.
struct Printing {
    enum class Sharing { none, ignoring_case, exact } sharing = Sharing::ignoring_case;
    bool joined = true;
    bool first_heading = true;
    std::size_t most_headings = 20;
    // Page references in front of the last subheading (behind a brace group that opens the
    // main heading), each entry's on a line of its own.
    bool pages_first = false;
};

inline std::string folded(std::string text)
{
    for (char& c : text)
        if (c >= 'A' && c <= 'Z')
            c = static_cast<char>(c - 'A' + 'a');
    return text;
}

// The words the entries print in.
inline std::vector<std::string> printed_words(const std::vector<IndexEntry>& entries,
                                       const Printing& printing, Target target)
{
    std::vector<std::string> words;
    std::vector<std::string> previous;
    for (const IndexEntry& entry : entries) {
        std::vector<std::string> parts = entry.parts;
        if (!printing.first_heading)
            parts.erase(parts.begin());
        if (parts.size() > printing.most_headings) {
            for (std::size_t part = printing.most_headings; part < parts.size(); ++part)
                parts[printing.most_headings - 1] += ", " + parts[part];
            parts.resize(printing.most_headings);
        }
        const auto same = [&printing](const std::string& a, const std::string& b) {
            return printing.sharing == Printing::Sharing::exact ? a == b : folded(a) == folded(b);
        };
        std::size_t shared = 0;
        while (printing.sharing != Printing::Sharing::none && shared < parts.size() &&
               shared < previous.size() && same(parts[shared], previous[shared]))
            ++shared;
        const bool whole = shared == parts.size() && shared > 0;
        if (whole && (parts.size() < previous.size() ||
                      !(printing.joined && !entry.locator.empty())))
            --shared;
        std::string text;
        if (printing.pages_first && !entry.locator.empty() && parts.back() != "see also") {
            for (std::size_t part = shared; part + 1 < parts.size(); ++part)
                text += parts[part] + " ";
            std::string last = parts.back();
            const std::size_t close = last.find('}');
            if (parts.size() == 1 && last.starts_with('{') && close != std::string::npos) {
                text += last.substr(0, close + 1) + " ";
                last.erase(0, close + 1);
            }
            text += entry.locator + " " + last;
        } else {
            for (std::size_t part = shared; part < parts.size(); ++part)
                text += parts[part] + " ";
            text += entry.locator;
        }
        for (const std::string& word : words_of(shown(text, target)))
            words.push_back(word);
        previous = parts;
    }
    return words;
}

// `words` with each run `from` replaced by `to`.
inline std::vector<std::string> replaced(std::vector<std::string> words,
                                  const std::vector<std::string>& from,
                                  const std::vector<std::string>& to)
{
    for (std::size_t at = 0; at + from.size() <= words.size(); ++at) {
        if (!std::equal(from.begin(), from.end(), words.begin() + static_cast<std::ptrdiff_t>(at)))
            continue;
        words.erase(words.begin() + static_cast<std::ptrdiff_t>(at),
                    words.begin() + static_cast<std::ptrdiff_t>(at + from.size()));
        words.insert(words.begin() + static_cast<std::ptrdiff_t>(at), to.begin(), to.end());
        at += to.size() - std::min<std::size_t>(to.size(), 1);
    }
    return words;
}

// The index with each run of subheadings of `level` under one heading (entries of page
// references alone, one after another, none with subheadings of its own) in the order of their
// first pages.
inline std::vector<IndexEntry> in_page_order(std::vector<IndexEntry> index, std::size_t level,
                                      bool descending)
{
    const auto in_run = [&index, level](std::size_t at) {
        const IndexEntry& entry = index[at];
        const bool has_subheadings =
            at + 1 < index.size() && index[at + 1].parts.size() > entry.parts.size() &&
            std::equal(entry.parts.begin(), entry.parts.end(), index[at + 1].parts.begin());
        return entry.parts.size() == level + 1 && !entry.locator.empty() &&
               entry.parts.back() != "see also" && !has_subheadings;
    };
    const auto first_page = [](const IndexEntry& entry) { return std::stoi(entry.locator); };
    for (std::size_t run = 0; run < index.size();) {
        if (!in_run(run)) {
            ++run;
            continue;
        }
        std::size_t end = run + 1;
        while (end < index.size() && in_run(end) &&
               std::equal(index[run].parts.begin(), index[run].parts.end() - 1,
                          index[end].parts.begin()))
            ++end;
        std::stable_sort(index.begin() + static_cast<std::ptrdiff_t>(run),
                         index.begin() + static_cast<std::ptrdiff_t>(end),
                         [&](const IndexEntry& a, const IndexEntry& b) {
                             return descending ? first_page(a) > first_page(b)
                                               : first_page(a) < first_page(b);
                         });
        run = end;
    }
    return index;
}

inline std::vector<std::string> default_words(const std::vector<IndexEntry>& index, Target target)
{
    return printed_words(index, {}, target);
}

}  // namespace veldor::testing
