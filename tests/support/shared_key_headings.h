#pragma once
// Entries whose headings the merge keeps apart though they share a sort key (a heading and its
// italic form; forms that differ by an ignored word), and entries near the record length whose
// keys leave out a replacement: the batches a merge must leave in the sort's order, each run of
// one heading that stands together merged.

#include <cctype>
#include <cstddef>
#include <cstdint>
#include <random>
#include <string>
#include <string_view>
#include <vector>

namespace veldor::testing {

struct SharedKeyEntries {
    const char* what;
    std::size_t record_length;
    std::vector<std::string> lines;
};

// A subheading of `length` characters of `words` repeated, without blanks at its end.
inline std::string long_subheading(std::size_t length, std::string_view words)
{
    std::string text;
    while (text.size() < length)
        text += words;
    text.resize(length);
    while (!text.empty() && text.back() == ' ')
        text.pop_back();
    return text;
}

// Four to nine entries of up to 299 bytes under one long subheading of a heading in capitals,
// in italics and in small letters: page references, and see-also and see references whose
// targets ("St" and "Mc", which the changed words lengthen, and numbers with the page blocker)
// make the keys of the merged records longer than the record length; the same for each seed.
inline std::vector<std::string> near_record_length_lines(std::uint32_t seed)
{
    static const char* const words[] = {"alpha", "St",  "Mc",    "Mac",  "Saint", "and",
                                        "of",    "the", "12",    "345",  "tango", "zulu",
                                        "echo",  "mike", "papa", "kilo"};
    static const char* const forms[] = {"ZEBRA", "^ZEBRA^", "Zebra", "^Zebra^", "zebra"};
    std::mt19937 random(seed);
    const auto below = [&random](int n) {
        return std::uniform_int_distribution<int>(0, n - 1)(random);
    };
    std::string subheading;
    const std::size_t length = static_cast<std::size_t>(230 + below(40));
    while (subheading.size() < length) {
        subheading += words[below(16)];
        subheading += ' ';
    }
    subheading.resize(length);
    while (subheading.back() == ' ')
        subheading.pop_back();
    std::vector<std::string> lines;
    for (int count = 4 + below(6); count > 0; --count) {
        std::string line = std::string(forms[below(5)]) + ", " + subheading;
        const int kind = below(3);
        if (kind == 0) {
            while (line.size() < 290)
                line += ", " + std::to_string(1 + below(900));
        } else {
            line += kind == 1 ? " ^see also^ " : " ^see^ ";
            std::string targets;
            while (line.size() + targets.size() < 285) {
                if (!targets.empty())
                    targets += "; ";
                targets += std::string(words[below(16)]) + " " + words[below(16)];
                if (std::isdigit(static_cast<unsigned char>(targets.back())))
                    targets += "~!~";
            }
            line += targets;
        }
        if (line.size() >= 300)
            line.resize(299);
        while (line.back() == ' ' || line.back() == ';')
            line.pop_back();
        lines.push_back(line);
    }
    return lines;
}

inline std::vector<SharedKeyEntries> shared_key_headings()
{
    const std::string greek = long_subheading(
        240, "alpha beta gamma delta epsilon zeta theta kappa lambda sigma omega rho tau phi chi "
             "psi ");
    return {
        {"a long subheading in italics and not",
         300,
         {"Ash, " + greek + " ^see also^ Gestcha, Vault 48~!~",
          "^Ash^, " + greek + " ^see also^ Jatthubu; Gasdoash, theory",
          "^Ash^, " + greek + " ^see also^ Sector 44~!~",
          "^Ash^, " + greek + " ^see also^ Sector 65~!~"}},
        {"an ignored word, record length 80",
         80,
         {"MIKE Mike thast, 376, 299, 235",
          "mike of mike Thast ^see^ St APPLE and mcbride CHERRY; TANGO Sierra; CHERRY echo",
          "MIKE Of Mike Thast, romeo, 131, 876", "MIKE of mike THAST, 142, 632, 393"}},
        {"entries near the record length, 224", 300, near_record_length_lines(224)},
        {"entries near the record length, 229", 300, near_record_length_lines(229)},
        {"entries near the record length, 236", 300, near_record_length_lines(236)},
    };
}

}  // namespace veldor::testing
