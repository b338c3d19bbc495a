#pragma once
// tomefix's keywords: pairs of a keyword and the text that replaces it, read from "AMEND.DAT"
// in the current folder (a keyword line, then its replacement line; blank lines do not count).

#include "platform/files.h"

#include <string>
#include <vector>

namespace veldor {

inline constexpr std::size_t KEYWORD_PAIRS_MAX = 200;

struct KeywordPair {
    std::string keyword;
    std::string replacement;
};

// The pairs of `file` (at most KEYWORD_PAIRS_MAX); a last keyword without a replacement line
// keeps its own text. None when the file is not open.
std::vector<KeywordPair> load_keyword_pairs(plat::fs::Stream& file);

// Replaces every occurrence of each keyword in `entry`, pair after pair, each pair working on
// the result of the ones before. 0, or -9 with `entry` unchanged when the text would grow
// longer than the record length (RECSIZE).
int replace_keywords(std::string& entry, const std::vector<KeywordPair>& pairs);

}  // namespace veldor
