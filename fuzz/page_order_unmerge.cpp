// An entry as the page sort reads it from a batch, un-merged into its records and keyed. The
// first three bytes choose whether roman numerals are pages, how the merge reads an entry (the
// placement of a see also and re-merging), where roman pages sort and the selection limits; the
// rest (at most an entry's 3004 characters) is the entry. The page references are those the
// merge reads: each record must be the text before them, a space, a piece of them, and what
// follows them (a see also written after them), never longer than the entry, or the whole entry
// keyed zero when it has none; it keeps to the limits, and, for an entry that could be stored as
// it stands, where it reads its piece as its page references it reads with the entry's heading
// and cross-reference and is keyed again from its text as it was keyed; its key's weights must give the key back and order as the keys do.

#include "fuzz_support.h"
#include "indexdata/entry_page_merge.h"
#include "indexdata/entry_structure.h"
#include "indexdata/index_definition.h"
#include "indexdata/see_references.h"
#include "keys/page_key.h"
#include "keys/unmerge.h"
#include "sortmerge/merge_settings.h"

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

namespace {

using namespace veldor;

SelectionLimits limits_of(std::uint8_t b)
{
    SelectionLimits limits;
    limits.on = (b & 1) != 0;
    limits.lowest_page = (b >> 1) & 7;
    limits.highest_page = (b & 0x10) ? 40 : HIGHEST_SELECTION_LIMIT;
    limits.lowest_volume = (b >> 5) & 1;
    limits.highest_volume = (b & 0x40) ? 2 : HIGHEST_SELECTION_LIMIT;
    return limits;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (size < 3)
        return 0;
    NO_ROMAN = static_cast<std::int16_t>(data[0] & 1);
    SEE_TYPE = static_cast<std::int16_t>((data[0] >> 1) % 3);
    RE_MERGE = static_cast<std::int16_t>((data[0] >> 3) & 1);
    ROMAN_POS = static_cast<std::int16_t>(data[1] & 3);
    const RomanRule rule = current_roman_rule();
    const SelectionLimits limits = limits_of(data[2]);
    // The batch reader gives a record's text up to its first NUL.
    std::string entry(reinterpret_cast<const char*>(data) + 3, std::min<std::size_t>(size - 3, 3004));
    entry.resize(std::min(entry.find('\0'), entry.size()));

    const PagePartAsRead part = page_part_span_as_read(entry);
    const bool referenced = part.start != NO_POSITION;
    const std::size_t heading = referenced ? static_cast<std::size_t>(part.start) + 1 : 0;
    const std::string_view after = std::string_view(entry).substr(referenced ? part.end : entry.size());
    const EntryParts whole = split_entry_parts(entry);
    const bool stored = fuzz::stored_as_it_stands(entry);
    std::vector<PageKey> keys;
    unmerge_entry(entry, limits, rule, [&](std::string_view text, const PageKey& key) {
        fuzz::expect(text.size() <= entry.size());
        fuzz::expect(limits.keeps(key));
        if (!referenced) {
            fuzz::expect(text == entry && key == PageKey{} && record_key(text, rule) == key);
        } else {
            fuzz::expect(text.size() >= heading + after.size() &&
                         text.substr(0, heading) == entry.substr(0, heading) &&
                         text.ends_with(after));
            const std::string_view piece = text.substr(heading, text.size() - heading - after.size());
            fuzz::expect(entry.substr(heading, part.end - heading).find(piece) != std::string::npos);
            // A piece the page scan does not take in alone (an empty one between two commas, a
            // hyphen or markup alone: forms the entry checks refuse) leaves its record read
            // otherwise; every other record of an entry that could be stored as it stands reads
            // as the entry with that one page.
            const EntryParts one = split_entry_parts(text);
            if (stored && one.page_at == heading - 1) {
                fuzz::expect(one.heading == whole.heading);
                fuzz::expect(one.cross_reference == whole.cross_reference);
                fuzz::expect(record_key(text, rule) == key);
            }
        }
        std::string weights;
        set_key_weights(weights, key);
        fuzz::expect(weights.size() == 16 && key_of_weights(weights) == key);
        for (const PageKey& other : keys) {
            std::string other_weights;
            set_key_weights(other_weights, other);
            fuzz::expect((other < key) == (other_weights < weights));
        }
        keys.push_back(key);
        return keys.size() < 64;
    });
    IsolatedReference isolated = isolate_reference(entry);
    const std::size_t start = page_text_start(isolated);
    fuzz::expect(start <= isolated.work.size() + 1);
    bool had_volume = false;
    parse_page_key(isolated, start, rule, had_volume);
    return 0;
}
