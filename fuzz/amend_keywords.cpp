// tomefix's keyword file ("AMEND.DAT") from outside: the pairs read keep the line reader's
// limits (at most KEYWORD_PAIRS_MAX of them, no empty keyword, no control character), and
// applying them to the file's own lines and to a few entries gives what replacing each keyword
// in turn, left to right, gives, or leaves the entry as it was when a replacement would make
// it longer than the record length.

#include "fix_keywords.h"
#include "fuzz_support.h"
#include "indexdata/index_definition.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

using namespace veldor;

namespace {

bool fits(const std::string& line)
{
    if (line.empty() || line.size() > static_cast<std::size_t>(MAX_LINE_CHARS))
        return false;
    for (const char c : line)
        if (static_cast<unsigned char>(c) < 32)
            return false;
    return true;
}

void check_replacement(const std::string& entry, const std::vector<KeywordPair>& pairs)
{
    std::vector<std::pair<std::string, std::string>> plain;
    for (const KeywordPair& pair : pairs)
        plain.emplace_back(pair.keyword, pair.replacement);
    const auto expected = fuzz::replace_keywords_plainly(entry, plain, RECSIZE);
    std::string text = entry;
    const int result = replace_keywords(text, pairs);
    fuzz::expect(result == (expected ? 0 : -9));
    fuzz::expect(text == expected.value_or(entry));
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const auto& folder = fuzz::scratch_folder();
    folder.write("AMEND.DAT", std::string_view(reinterpret_cast<const char*>(data), size));
    plat::fs::Stream file = plat::fs::fopen(folder / "AMEND.DAT", "rb");
    fuzz::expect(file.is_open());
    const std::vector<KeywordPair> pairs = load_keyword_pairs(file);
    fuzz::expect(pairs.size() <= KEYWORD_PAIRS_MAX);
    for (const KeywordPair& pair : pairs)
        fuzz::expect(fits(pair.keyword) && fits(pair.replacement));

    // The record length is small, so that both outcomes are reached.
    RECSIZE = static_cast<std::uint16_t>(64 + (size > 0 ? data[0] % 64 : 0));
    std::vector<std::string> entries = {"cows, 12", "", "_, milk 3", "ibid. op. cit."};
    for (const KeywordPair& pair : pairs) {
        entries.push_back(pair.keyword);
        entries.push_back(pair.replacement);
    }
    for (const std::string& entry : entries)
        check_replacement(entry, pairs);
    return 0;
}
