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

// The entry with its page references changed as the merge's settings ask, each written back in
// its place and order; the entry as it was when none changed (or they cannot be read: the
// merge of its heading then reports them).
std::string change_references(const EntryReading& reading, const MergeEntry& entry)
{
    const EntryParts& parts = entry.parts;
    if (parts.page_part.empty() || parts.page_at == std::string::npos)
        return entry.text;
    page_ref_pool_set(reading.reference_area);
    bool changed = false;
    const int n = parse_page_refs(parts.page_part, {}, reading.list, 1, PARSE_MERGE, &changed);
    if (n < 1 || !changed)
        return entry.text;
    // The blanks in front of the references stay: the heading ends before them.
    const std::string_view blanks =
        std::string_view(parts.page_part)
            .substr(0, std::min(parts.page_part.find_first_not_of(' '), parts.page_part.size()));
    std::string page_part(blanks);
    for (int i = 1; i <= n; ++i) {
        if (i > 1)
            page_part += ", ";
        page_ref_to_text(page_part, reading.list[static_cast<std::size_t>(i)]);
    }
    std::string text = entry.text.substr(0, parts.page_at);
    text += page_part;
    text += std::string_view(entry.text).substr(parts.page_at + parts.page_part.size());
    return text;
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

MergeEntry read_entry(const EntryReading& reading, std::string_view record)
{
    const bool converts = REPLACE_PRCS != 0 || EXPAND_PRCS != 0;
    const bool changes = merge_reading_changes_references();
    if (!converts && !changes)
        return written_entry(std::string(record));
    std::string text(record);
    if (converts)
        convert_codes(reading, text);
    MergeEntry entry = written_entry(std::move(text));
    if (changes && !entry.temporary) {
        std::string changed = change_references(reading, entry);
        if (changed != entry.text)
            entry = written_entry(std::move(changed));
    }
    if (entry.text != record)
        entry.record = record;
    return entry;
}

}  // namespace veldor
