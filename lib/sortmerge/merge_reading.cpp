#include "sortmerge/merge_reading.h"

#include "indexdata/index_definition.h"
#include "indexdata/message_table.h"
#include "indexdata/page_ref_parser.h"
#include "indexdata/program_options.h"
#include "indexdata/see_references.h"
#include "sortmerge/page_squash.h"

#include <algorithm>

namespace veldor {

namespace {

void convert_codes(const EntryReading& reading, std::string& text)
{
    if (REPLACE_PRCS != 0)
        reading.codes_to_chars(text);
    if (EXPAND_PRCS != 0 && chars_to_codes(text, static_cast<int>(RECSIZE)) < 0)
        reading.screen.error(MSG_TOO_LONG_IF_CODES_REPLACED);
}

// The entry's page references changed as the merge's settings ask, each written back in its
// place and order; false when they cannot be read (a worker's share of the area is too small,
// say). When none changed, the entry stays as it was.
bool change_references(const EntryReading& reading, MergeEntry& entry)
{
    const EntryParts& parts = entry.parts;
    if (parts.page_part.empty() || parts.page_at == std::string::npos)
        return true;
    page_ref_pool_set(reading.reference_area);
    bool changed = false;
    const int n = parse_page_refs(parts.page_part, {}, reading.list, 1, PARSE_MERGE, &changed);
    if (n < 0)
        return false;
    if (changed)
        rewrite_page_part(entry, reading.list, n);
    return true;
}

}  // namespace

MergeEntry written_entry(std::string text)
{
    MergeEntry entry;
    entry.text = std::move(text);
    entry.parts = split_entry_parts(entry.text);
    entry.kind = see_kind;
    // Temporary page numbers: the entry joins only an identical one, and is written as it is.
    if (entry.parts.page_part.find('|') != std::string::npos) {
        entry.temporary = true;
        entry.parts = EntryParts{entry.text, {}, {}, false};
    }
    return entry;
}

void rewrite_page_part(MergeEntry& entry, std::span<PageRef> list, int n)
{
    EntryParts& parts = entry.parts;
    // The blanks in front of the references stay: the heading ends before them.
    const std::size_t blanks =
        std::min(parts.page_part.find_first_not_of(' '), parts.page_part.size());
    std::string page_part = parts.page_part.substr(0, blanks);
    for (int i = 1; i <= n; ++i) {
        if (i > 1)
            page_part += ", ";
        page_ref_to_text(page_part, list[static_cast<std::size_t>(i)]);
    }
    entry.text.replace(parts.page_at, parts.page_part.size(), page_part);
    // A cross-reference after the page references moves with their end.
    std::size_t& see_at = parts.cross_reference_at;
    if (see_at != std::string::npos && see_at > parts.page_at)
        see_at = see_at - parts.page_part.size() + page_part.size();
    parts.page_part = std::move(page_part);
}

bool read_entry(const EntryReading& reading, std::string_view record, MergeEntry& entry)
{
    const bool converts = REPLACE_PRCS != 0 || EXPAND_PRCS != 0;
    const bool changes = merge_reading_changes_references();
    if (!converts && !changes) {
        entry = written_entry(std::string(record));
        return true;
    }
    std::string text(record);
    if (converts)
        convert_codes(reading, text);
    entry = written_entry(std::move(text));
    if (changes && !entry.temporary && !change_references(reading, entry) &&
        reading.share && page_ref_pool.overflowed)
        return false;
    if (entry.text != record)
        entry.record = record;
    return true;
}

}  // namespace veldor
