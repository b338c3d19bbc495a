// Sort keys and their comparison: two entries from the input, the sort settings from its first
// two bytes. Both key builders must stay within their buffers and give the same key every time,
// and the comparison must be antisymmetric, so that every sort sees one order. A key's weights,
// which a sort compares instead of the keys, must be no more than its bytes and compare as the
// keys do.

#include "indexdata/index_definition.h"
#include "indexdata/word_lists.h"
#include "sortmerge/collation_tables.h"
#include "sortmerge/default_word_lists.h"
#include "sortmerge/merge_settings.h"
#include "sortmerge/sort_comparison.h"
#include "sortmerge/sort_settings.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

namespace {

using namespace veldor;

void choose_settings(std::uint8_t flags, std::uint8_t more)
{
    reset_sort_settings();
    reset_merge_settings();
    reset_collation_tables();
    reset_word_lists();
    reset_index_definition();
    REPLACE_SOFT_COMMAS = flags & 1;
    HYPHEN_FIX = (flags >> 1) & 1;
    SORT_NUMBERS = (flags >> 2) & 1;
    SORT_ROMAN = (flags >> 3) & 1;
    WIGGLY_MOVE = (flags >> 4) & 1;
    PREP_FLAG = (flags >> 5) & 1;
    SORT_FLAG = (flags >> 6) & 1;
    SEE_POS = (flags >> 7) & 1;
    NUM_LENGTH = static_cast<std::int16_t>(2 + more % 9);
    SEE_TYPE = static_cast<std::int16_t>(more / 9 % 3);
    if (more / 27 % 2 != 0) {
        use_default_changed_words();
        use_default_ignored_words();
    }
    if (more / 54 % 2 != 0)
        RECSIZE = ENTRY_BUFFER_SIZE - 1;
    if (more / 108 % 2 != 0)
        tables_follow_code_page(850);
    set_sort_comparison();
}

std::string_view checked_key(SortKeyFn builder, std::string_view entry, SortKey& buffer)
{
    const std::string_view key = builder(entry, buffer);
    if (key.data() != buffer.data() || key.size() >= buffer.size() || buffer[key.size()] != '\0')
        std::abort();
    SortKey again;
    if (builder(entry, again) != key)
        std::abort();
    return key;
}

int sign(int n) { return (n > 0) - (n < 0); }

std::string weights_of(std::string_view key)
{
    std::string appended;
    append_key_weights(key, appended);
    std::string written(key.size(), '\0');
    written.resize(write_key_weights(key, written.data()));
    if (written != appended)
        std::abort();
    return written;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (size < 2)
        return 0;
    choose_settings(data[0], data[1]);
    const std::string_view rest(reinterpret_cast<const char*>(data + 2), size - 2);
    const std::size_t split = std::min(rest.find('\n'), rest.size());
    const std::string_view entry_a =
        rest.substr(0, std::min<std::size_t>(split, ENTRY_BUFFER_SIZE - 1));
    const std::string_view entry_b =
        split < rest.size() ? rest.substr(split + 1, ENTRY_BUFFER_SIZE - 1) : std::string_view();

    std::array<SortKey, 4> buffers;
    const std::array<std::string_view, 4> keys = {
        checked_key(make_sort_key_simple, entry_a, buffers[0]),
        checked_key(make_sort_key_full, entry_a, buffers[1]),
        checked_key(make_sort_key_simple, entry_b, buffers[2]),
        checked_key(make_sort_key_full, entry_b, buffers[3]),
    };
    for (std::string_view x : keys) {
        if (collate_compare(x, x) != 0 || print_collate_compare(x, x) != 0)
            std::abort();
        for (std::string_view y : keys) {
            if (sign(collate_compare(x, y)) != -sign(collate_compare(y, x)))
                std::abort();
            if (sign(weights_of(x).compare(weights_of(y))) != sign(collate_compare(x, y)))
                std::abort();
        }
    }
    if (sign(compare_entries(entry_a, entry_b)) != -sign(compare_entries(entry_b, entry_a)))
        std::abort();
    compare_entries(entry_a, entry_b, print_collate_compare);
    return 0;
}
