#pragma once
// Entries whose headings the merge keeps apart though they share a sort key (a heading and its
// italic form; forms that differ by an ignored word), and entries near the record length whose
// keys leave out a replacement: the batches a merge must leave in the sort's order, each run of
// one heading that stands together merged.

#include <cstddef>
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

inline std::vector<SharedKeyEntries> shared_key_headings()
{
    const std::string greek = long_subheading(
        240, "alpha beta gamma delta epsilon zeta theta kappa lambda sigma omega rho tau phi chi "
             "psi ");
    // Numbers, padded to sort by value, make the key longer than the entry.
    const std::string numbered =
        long_subheading(268, "part 1 of 12 volumes, 345 maps and 6789 plates ");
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
        {"entries near the record length in capitals and in italics",
         300,
         {"ZEBRA, " + numbered + ", 12, 15, 101, 202, 303",
          "^ZEBRA^, " + numbered + ", 7, 44, 55, 66, 77",
          "zebra, " + numbered + ", 3-5, 8, 9, 10, 11",
          "ZEBRA, " + numbered + " ^see also^ Apple; Mike",
          "^ZEBRA^, " + numbered + " ^see also^ Cherry",
          "^Zebra^, " + numbered + ", 19, 20, 21, 22, 23",
          "Zebra, " + numbered + " ^see^ St Mark; Mc Coy"}},
    };
}

}  // namespace veldor::testing
