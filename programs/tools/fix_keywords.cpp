/*
 * Reads keyword and replacement lines in twos and applies them to one entry: load_keyword_pairs
 * builds the vector, and replace_keywords walks it in file order.
 */
#include "fix_keywords.h"

#include "console/string_helpers.h"
#include "indexdata/file_primitives.h"
#include "indexdata/message_codes.h"

namespace veldor {

std::vector<KeywordPair> load_keyword_pairs(plat::fs::Stream& file)
{
    std::vector<KeywordPair> pairs;
    if (!file)
        return pairs;
    std::string keyword;
    while (pairs.size() < KEYWORD_PAIRS_MAX && read_file_line(keyword, file, false) >= 0) {
        std::string replacement = keyword;
        read_file_line(replacement, file, false);
        pairs.push_back({keyword, replacement});
    }
    return pairs;
}

int replace_keywords(std::string& entry, const std::vector<KeywordPair>& pairs)
{
    // Replacement runs on a copy, so a failure at a later pair cannot leave `entry` half replaced.
    std::string copy = entry;
    for (const KeywordPair& pair : pairs)
        if (replace_all(copy, pair.keyword, pair.replacement) < 0)
            return MSG_TOO_LONG_IF_KEYWORDS_REPLACED;
    entry = std::move(copy);
    return 0;
}

}  // namespace veldor
