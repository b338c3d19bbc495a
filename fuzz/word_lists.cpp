// Word-list files (keywords, ignored words, code pairs): whatever a file holds, the lists read
// from it are saved whole and read back the same; the lists then work on the file's bytes as
// an entry text without passing its limits.

#include "indexdata/code_pairs.h"
#include "indexdata/index_definition.h"
#include "indexdata/keyword_list.h"
#include "indexdata/message_codes.h"
#include "indexdata/word_list_files.h"
#include "indexdata/word_lists.h"

#include "fuzz_support.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <string>
#include <string_view>

namespace {

using namespace veldor;
using fuzz::expect;
using fuzz::scratch_folder;

// Loads a list from the path, saves it to a scratch file, loads that into a second list and
// compares the two with same. The list from the first load is returned, so the caller's later
// steps work on what the input itself gave.
template <typename List, typename Load, typename Save, typename Same>
List round_trip(const std::string& path, Load load, Save save, Same same)
{
    List list{};
    // This result is not checked, since arbitrary bytes may be no proper list; whatever the load
    // leaves in the list must still save and load again with 0.
    load(list, path);
    const std::string saved = scratch_folder() / "saved.list";
    expect(save(list, saved) == 0);
    List again{};
    expect(load(again, saved) == 0);
    expect(same(list, again));
    return list;
}

void apply_keywords(const KeywordList& list, std::string_view input)
{
    // Zero-filled, so the copied text ends in a NUL. The check of text[result_length] below needs
    // RECSIZE to be less than ENTRY_BUFFER_SIZE.
    std::array<char, ENTRY_BUFFER_SIZE> text{};
    const std::size_t length = std::min<std::size_t>(input.size(), RECSIZE - 1);
    std::copy_n(input.begin(), length, text.begin());
    std::size_t result_length = length;
    const int result = keyword_list_apply(list, text, result_length);
    // result_length goes in as the text's length and comes out as the new one; a refusal for
    // length must leave it unchanged.
    expect(result == 1 || (result == MSG_TOO_LONG_IF_KEYWORDS_REPLACED && result_length == length));
    expect(result_length <= RECSIZE && text[result_length] == '\0');
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string_view input(reinterpret_cast<const char*>(data), size);
    scratch_folder().write("input.list", input);
    const std::string path = scratch_folder() / "input.list";

    const auto keywords = round_trip<KeywordList>(
        path, keyword_list_load, keyword_list_save, [](const KeywordList& a, const KeywordList& b) {
            return a.keys.items == b.keys.items && a.expansions.items == b.expansions.items;
        });
    // The returned list is dropped: ignored words get the round trip only.
    round_trip<IgnoredWordList>(path, ignored_words_load, ignored_words_save,
                                [](const IgnoredWordList& a, const IgnoredWordList& b) {
                                    return a.words.items == b.words.items;
                                });
    const auto pairs = round_trip<CodePairList>(
        path, code_pairs_load, code_pairs_save, [](const CodePairList& a, const CodePairList& b) {
            return a.starts.items == b.starts.items && a.ends.items == b.ends.items;
        });

    expect(keyword_list_write_html(keywords, scratch_folder() / "page.htm") == 0);
    apply_keywords(keywords, input);
    // The answer may be either; the call only has to get through the whole input, which is not cut
    // to RECSIZE here.
    keyword_list_any_in_text(keywords, input);
    const int checked = check_code_pairs(pairs, input);
    expect(checked == 0 || checked == -1);
    return 0;
}
