// Merging batch files from outside: the input's lines (split at LF; a line that begins with
// byte 1 is made of words, each byte after it picking one of word_pieces; one that begins with
// byte 2 sorts letter by letter where its next byte is odd), put in order as the sort would,
// become the records of batch 1 of a fresh index, said to be sorted, and the batch is
// merged. The input's first byte chooses the settings: the records the merge holds back for its
// ordering pass many or one (bit 0), "see also" at the end of the subheadings or at their
// beginning (bit 1, SEE_POS), the placement of cross-references (bits 2 and 3, SEE_TYPE 0, 1 or
// 2), a re-merge (bit 4, RE_MERGE), roman page numbers recognised (bit 5), and the
// cross-reference check with the tagging after the merge (bits 6 and 7: none, Present with Full
// tagging, Present with Tag only, Matched with Full tagging). The program's own changed words
// and ignored words are in force. Any input merges without a crash;
// afterwards the batch's header agrees with its file and counts it all as sorted, its records
// are in order, none is read with page references before a see, and every reference and target
// of the input stands under its heading (their case, markup and doubled blanks aside) and no
// other comes in, as every program reads the records; each heading (case aside, as the merge
// takes headings) holds its page references in one record and its see-also targets in one (the
// same one where cross-references are placed with the page references), unless one record
// cannot hold them, its forms do not sort alike (a changed word or a one-letter
// ignored word in one case only), it has temporary page numbers or an entry near the record
// length; each main heading's records stand together, whatever other heading sorts alike,
// unless its forms do not or a record's key leaves out a replacement; and a second merge
// changes no byte;
// unless an entry reads otherwise once merged (a heading that holds a see text of its own, a
// heading whose end the page scan takes in where page references may follow it: a number
// without the page blocker, commas and full stops, a word after a comma; a heading that takes in
// the page references written after it, under a placement of cross-references that writes them
// there (no check lets such a heading carry page references then); a heading that ends in
// a comma still once the comma before its cross-reference is taken off; a cross-reference
// without a target, a reference that ends no page part, has a blank inside or a second volume
// separator after an empty volume, a brace group left open or a closing brace out of place), or
// a record begins as a query's marker, which only the final batch holds.
// With the tagging, each target it tags was untagged and takes the tag (Full: and the heading
// it names, less markup that would end or open a style span) behind itself, what it adds leaves
// every style span as it was, the records still read as they did with the tags aside and stay in
// order, every target the check found bad is tagged in a record of its heading (as the merge
// groups headings, whatever its letters) where the tag fits, and a second and a third merge,
// each tagging after it, change no byte. No merged record holds a target twice, tagged or not.

#include "fuzz_support.h"
#include "console/program_hooks.h"
#include "indexdata/batch_file.h"
#include "indexdata/case_tables.h"
#include "indexdata/entry_batches.h"
#include "indexdata/entry_checks.h"
#include "indexdata/message_codes.h"
#include "indexdata/entry_page_merge.h"
#include "indexdata/entry_structure.h"
#include "indexdata/index_definition.h"
#include "indexdata/page_ref_parser.h"
#include "indexdata/see_references.h"
#include "indexdata/unicode_codes.h"
#include "indexdata/word_lists.h"
#include "indexdata/library_state.h"
#include "indexdata/memory_pool.h"
#include "platform/console_device.h"
#include "platform/memory_device.h"
#include "sortmerge/default_word_lists.h"
#include "sortmerge/entry_order.h"
#include "sortmerge/merge_driver.h"
#include "sortmerge/merge_passes.h"
#include "sortmerge/merge_settings.h"
#include "sortmerge/page_squash.h"
#include "sortmerge/sort_comparison.h"
#include "sortmerge/sort_keys.h"
#include "sortmerge/sort_settings.h"
#include "sortmerge/sorted_prefix.h"
#include "sortmerge/merge_groups.h"
#include "xref/target_tag.h"
#include "xref/xref_check.h"
#include "xref/xref_records.h"
#include "xref/xref_tagging.h"

#include <algorithm>
#include <cstdint>
#include <map>
#include <set>
#include <string>
#include <string_view>
#include <vector>

using namespace veldor;

namespace {

constexpr std::uint16_t RECORD_LENGTH = 64;
constexpr std::size_t MOST_RECORDS = 400;

// The pieces a line of words is made of: headings the sort keys alike that the merge takes for
// others, or the other way round, meet often among them (a capital letter alone and the
// article, ignored and changed words in every case, markup and brace groups, accented letters
// of both cases, a number after a heading's words), with commas, page references and
// cross-references.
constexpr std::string_view word_pieces[] = {
    "Ash", "ash", "ASH", "^Ash^", "\\Ash\\", "{The }Ash", "Vitamin", "VITAMIN", " A", " a", " B",
    " deficiency", " and ", " AND ", " And ", " of ", " OF ", " Of ", " a ", " A ", " the ",
    " THE ", "Mc", "MC", "Mac", "St ", "ST ", "St.", "Saint ", "Route", " 66", " 66~!~", "Bread",
    " butter", " Butter", "Caf\x82", "CAF\x90", "Cafe", ", ", " ", ",", ", 5", " 9", ", 12",
    ", 3-4", ", xii", ", history", ", History", " ^see^ ", " ^see also^ ", "; ", "Zulu",
    "Roads", "Lord", " war", " WAR", "~!~"};

// A line that begins with byte 2 holds more settings, and is no record: its next byte's bit 0
// sorts letter by letter.
void take_more_settings(std::vector<std::string>& records)
{
    const auto is_settings = [](const std::string& line) { return line.starts_with('\x02'); };
    for (const std::string& line : records)
        if (is_settings(line) && line.size() > 1)
            SORT_FLAG = static_cast<std::int16_t>(line[1] & 1);
    std::erase_if(records, is_settings);
}

// A line that begins with byte 1 is made of words: each byte after it picks a piece.
std::string line_of_words(std::string_view picks)
{
    std::string line;
    for (const char pick : picks)
        line += word_pieces[static_cast<std::uint8_t>(pick) % std::size(word_pieces)];
    return line;
}

std::vector<std::string> records_of(std::string_view bytes)
{
    std::vector<std::string> records;
    while (!bytes.empty() && records.size() < MOST_RECORDS) {
        const std::size_t end = bytes.find('\n');
        std::string line(bytes.substr(0, end));
        line = line.substr(0, line.find('\0'));
        if (line.starts_with('\x01'))
            line = line_of_words(std::string_view(line).substr(1));
        if (line.size() > RECORD_LENGTH)
            line.resize(RECORD_LENGTH);
        records.push_back(std::move(line));
        if (end == std::string_view::npos)
            break;
        bytes.remove_prefix(end + 1);
    }
    return records;
}

std::string batch_bytes(const std::string& index)
{
    auto file = plat::fs::open(batch_file_name(index, 1), {});
    std::string bytes(static_cast<std::size_t>(std::max<std::int64_t>(file.size(), 0)), '\0');
    fuzz::expect(file.read(bytes.data(), bytes.size()) == static_cast<long>(bytes.size()));
    return bytes;
}

std::string_view record_at(std::string_view bytes, std::int32_t number)
{
    const std::string_view record = bytes.substr(static_cast<std::size_t>(number) * RECSIZE, RECSIZE);
    return record.substr(0, record.find('\0'));
}

// A text without its markup characters and blanks out of place, and without the commas and
// blanks it ends in: where a heading ends in them (an odd entry, "X ^ 4", "X,, ^see^ Y 4"), a
// merged entry may read them as the start of its references, or as the comma before them.
std::string plain(std::string_view text, bool blanks)
{
    std::string out;
    for (const char c : text) {
        if (c == '^' || c == '\\' || c == '~' ||
            (c == ' ' && (!blanks || out.empty() || out.ends_with(' '))))
            continue;
        out += static_cast<char>(to_upper(static_cast<std::uint8_t>(c)));
    }
    while (!out.empty() && (out.back() == ' ' || out.back() == ','))
        out.pop_back();
    return out;
}

// The heading a target names: its tag and page blocker aside.
std::string_view named(std::string_view target)
{
    return without_page_blocker(target_without_tag(target));
}

// Each heading, as the merge compares headings, with each reference it carries as the merge
// reads and writes it; with `tags_aside`, each target as the target it names, without the tag
// a cross-reference check put behind it. Twins a check tagged, one or more of them, are one
// target with their untagged twins (as the merge writes them: the tagged one that orders
// first, by the target it names and then by its bytes).
std::set<std::string> references_by_heading(const std::vector<std::string>& entries,
                                            bool tags_aside = false)
{
    struct Reference {
        std::string found;  // as it goes into the set
        std::string twin;   // the heading as the merge groups it, the kind and the target named
        std::pair<std::string, std::string> order;  // the target without its tag, and whole
        bool tagged = false;
    };
    std::vector<Reference> references;
    // The tagged twin written for each twin that has one.
    std::map<std::string, std::pair<std::string, std::string>> written_twin;
    std::set<std::string> found;
    std::vector<PageRef> list(1100);
    std::vector<char> area(1 << 17);
    for (const std::string& entry : entries) {
        const EntryParts parts = split_entry_parts(entry);
        const std::string heading = plain(parts.heading, true);
        page_ref_pool_set(area);
        const int n = parse_page_refs(parts.page_part, parts.cross_reference, list, 1, PARSE_ONLY);
        found.insert(heading);
        for (int i = 1; i <= n; ++i) {
            PageRef& ref = list[static_cast<std::size_t>(i)];
            std::string text;
            page_ref_to_text(text, ref);
            Reference reference;
            if (ref.ref_kind != REF_PAGE) {
                reference.tagged = target_without_tag(ref.page) != ref.page;
                reference.twin = heading_identity(parts.heading) + '\0' +
                                 std::to_string(ref.ref_kind) + std::string(named(ref.page));
                reference.order = {std::string(target_without_tag(ref.page)), std::string(ref.page)};
                if (reference.tagged) {
                    const auto [at, first] = written_twin.emplace(reference.twin, reference.order);
                    if (!first)
                        at->second = std::min(at->second, reference.order);
                }
                // The merge writes the page blocker behind a target that would otherwise read
                // as a page reference where it puts it; the output leaves the blocker out.
                text = without_page_blocker(tags_aside ? target_without_tag(text) : text);
            }
            // A reference that reads as nothing (between two commas) is none: the merge drops it.
            text = plain(text, false);
            if (text.empty())
                continue;
            reference.found = heading + '\0' + std::to_string(ref.ref_kind) + text;
            references.push_back(std::move(reference));
        }
    }
    for (const Reference& reference : references) {
        const auto twin = written_twin.find(reference.twin);
        if (twin == written_twin.end() || twin->second == reference.order)
            found.insert(reference.found);
    }
    return found;
}

// Whether an entry reads otherwise once the merge has written its references after its
// heading and beside other entries': a heading that holds a see or see-also text of its own
// starts a cross-reference there, a heading whose end the page scan takes in once a page
// reference follows it (a number without the page blocker, "Route 66" for "Route 66~!~", a run
// of commas and full stops, or a word after a comma that the page part's comma cuts off:
// "Smith,66" with " 5" after it reads as "Smith") gives it to the page references where page
// references or a see also may be written after it (never after a heading with sees alone), a
// heading that the page scan takes in whole with page references after it ("ix" with roman
// pages: "ix, 5" is a heading) reads them as part of itself where they are written after it:
// such a heading carries page references only behind a cross-reference ("ix ^see^ Foo, 5"),
// which every check refuses unless cross-references stand before the page references
// (SEE_TYPE 1), and there the merge keeps them behind it, a
// heading that still ends in a comma once the comma before its cross-reference is taken off
// ("X,, ^see^ Y", a run of commas the entry check never stores) loses one more comma to that
// reading each time a merge writes it, a cross-reference without a target but the other
// kind's text is read as that kind's, a page reference that the page scan does not take in
// (markup alone, a volume without its page) ends no page part where it is written last, one
// with a blank inside is read as two where it stands first, one whose page begins with a
// volume separator after an empty volume ("..3") loses the separator each time it is written,
// a brace group left open takes in the references written after it, and a closing brace that
// closes no group makes the backward scan for page references look for a group before it.
bool reads_otherwise_once_merged(const std::vector<std::string>& entries)
{
    const auto brace_out_of_place = [](const std::string& entry) {
        bool open = false;
        for (const char c : entry) {
            if (c == '{') {
                open = true;
            } else if (c == '}') {
                if (!open)
                    return true;
                open = false;
            }
        }
        return open;
    };
    // A page reference that the page scan does not take in where it ends an entry (markup
    // alone, a volume without its page). The heading before it is no roman numeral, so that
    // with roman pages recognised the scan stops there too.
    const auto ends_no_page_part = [](const std::string& text) {
        std::ptrdiff_t last_comma = NO_POSITION;
        int error = 0;
        return find_page_refs("q " + text, last_comma, error) != 1;
    };
    // The heading with a page reference written after it, as the merge writes one.
    const auto gives_its_end_to_pages = [](const std::string& heading) {
        for (const char* pages : {" 1", ", 1"}) {
            std::ptrdiff_t last_comma = NO_POSITION;
            int error = 0;
            const std::ptrdiff_t at = find_page_refs(heading + pages, last_comma, error);
            // Read as every program reads it: the heading ends at the page part's comma.
            const std::ptrdiff_t cut = last_comma != NO_POSITION ? last_comma : at;
            if (at != NO_POSITION && static_cast<std::size_t>(cut) < heading.size())
                return true;
        }
        return false;
    };
    // The heading read whole, page references and all, when they are written after it.
    const auto takes_in_pages = [](const std::string& heading) {
        for (const char* pages : {" 1", ", 1"}) {
            std::ptrdiff_t last_comma = NO_POSITION;
            int error = 0;
            if (find_page_refs(heading + pages, last_comma, error) == NO_POSITION)
                return true;
        }
        return false;
    };
    // The headings that page references may be written after: a see is written apart from
    // them, so a heading that only sees without page references ever carry keeps its end
    // ("Route 66 ^see^ Zulu").
    std::set<std::string> before_pages;
    for (const std::string& entry : entries) {
        const EntryParts parts = split_entry_parts(entry);
        if (see_kind != SEE_KIND_SEE || !parts.page_part.empty())
            before_pages.insert(plain(parts.heading, true));
    }
    std::vector<PageRef> list(1100);
    std::vector<char> area(1 << 17);
    return std::any_of(entries.begin(), entries.end(), [&](const std::string& entry) {
        const EntryParts parts = split_entry_parts(entry);
        const std::string heading = plain(parts.heading, true);
        if (heading.find(plain(SEE, true)) != std::string::npos ||
            heading.find(plain(SEE_TEXT, true)) != std::string::npos ||
            (before_pages.contains(heading) && gives_its_end_to_pages(parts.heading)) ||
            (before_pages.contains(heading) && SEE_TYPE != 1 && takes_in_pages(parts.heading)) ||
            (!parts.cross_reference.empty() && parts.heading.ends_with(',')) ||
            brace_out_of_place(entry))
            return true;
        page_ref_pool_set(area);
        const int n = parse_page_refs(parts.page_part, parts.cross_reference, list, 1, PARSE_ONLY);
        for (int i = 1; i <= n; ++i) {
            PageRef& ref = list[static_cast<std::size_t>(i)];
            std::string text;
            page_ref_to_text(text, ref);
            const std::string target = plain(ref.page, true);
            if (ref.ref_kind == REF_PAGE
                    ? (!text.empty() && ends_no_page_part(text)) ||
                          text.find(' ') != std::string::npos || ref.page.starts_with('.') ||
                          ref.to_page.starts_with('.')
                    : target == plain(SEE, true) || target == plain(SEE_TEXT, true))
                return true;
        }
        return false;
    });
}

// The heading of an entry as the merge takes headings: case aside.
std::string heading_case_aside(std::string_view heading)
{
    std::string folded(heading);
    str_to_upper(folded);
    return folded;
}

// Whether each heading of the input holds, in the merged `records`, its page references in one
// record and its see-also targets in one, but where one record cannot hold them all: where a
// heading has more than one record with references of a kind, the first of them with those of
// the others added would pass the record length, or its key would leave out a replacement. A
// heading is looked at only where the sort can bring its entries together, whatever other
// heading keys as it does: its forms key alike unless the words that match only as they are
// written part them (a changed word, "McGee" and "MCGEE"; an ignored word of one letter, "a" and
// "A"); and where none of its entries has temporary page numbers or is so near the record length
// that the merge, unable to write it again, leaves the heading's entries as they stand (and says
// so).
bool each_heading_in_one_record(const std::vector<std::string>& entries,
                                const std::vector<std::string>& records)
{
    std::map<std::string, std::string> key_of;
    std::set<std::string> apart;
    for (const std::string& entry : entries) {
        const EntryParts parts = split_entry_parts(entry);
        const std::string& heading = parts.heading;
        const std::string folded = heading_case_aside(heading);
        // Temporary page numbers are never merged; nor, reported, is a heading whose entry the
        // merge may not write again within the record length (with the comma before a see
        // also, or the page blocker behind a target).
        if (parts.page_part.find('|') != std::string::npos ||
            entry.size() + 1 + PAGE_BLOCKER.size() >= RECSIZE)
            apart.insert(folded);
        const std::string key = heading_sort_key(heading);
        const auto [known, added] = key_of.emplace(folded, key);
        if (!added && collate_compare(known->second, key) != 0)
            apart.insert(folded);
    }
    // Of each heading and kind of reference: the first record that holds such references, with
    // those of the heading's later records added to it.
    std::map<std::pair<std::string, int>, std::string> joined;
    std::map<std::pair<std::string, int>, int> holding;
    std::vector<PageRef> list(1100);
    std::vector<char> area(1 << 17);
    for (const std::string& record : records) {
        const EntryParts parts = split_entry_parts(record);
        const std::string folded = heading_case_aside(parts.heading);
        if (apart.contains(folded) || !key_of.contains(folded))
            continue;
        page_ref_pool_set(area);
        const int n = parse_page_refs(parts.page_part, parts.cross_reference, list, 1, PARSE_ONLY);
        for (const int kind : {REF_PAGE, REF_SEE_ALSO}) {
            std::string& text = joined[{folded, kind}];
            bool holds = false;
            for (int i = 1; i <= n; ++i) {
                PageRef& ref = list[static_cast<std::size_t>(i)];
                if (ref.ref_kind != kind)
                    continue;
                holds = true;
                if (holding[{folded, kind}] == 0)
                    continue;
                std::string reference;
                page_ref_to_text(reference, ref);
                // A target the record would read otherwise gets the page blocker: counted for
                // every target, the record is at its longest.
                if (kind != REF_PAGE)
                    reference =
                        std::string(without_page_blocker(reference)) + std::string(PAGE_BLOCKER);
                text += (kind == REF_PAGE ? std::string(", ") : SEE_SEPARATOR) + reference;
            }
            if (!holds)
                continue;
            if (holding[{folded, kind}]++ == 0)
                text = record;
        }
    }
    for (const auto& [heading_kind, text] : joined) {
        SortKey key;
        bool complete = true;
        sort_key_checked(text, key, complete);
        if (holding[heading_kind] > 1 && text.size() < RECSIZE && complete)
            return false;
    }
    // Placed with the page references, a heading's see-also targets stand in their record,
    // where the one would hold the other's references.
    if (SEE_TYPE == 0)
        return true;
    for (const auto& [heading_kind, text] : joined) {
        if (heading_kind.second != REF_PAGE || holding[heading_kind] != 1)
            continue;
        const std::pair<std::string, int> see_also{heading_kind.first, REF_SEE_ALSO};
        const auto targets = joined.find(see_also);
        if (targets == joined.end() || holding[see_also] != 1 || targets->second == text)
            continue;
        const EntryParts parts = split_entry_parts(targets->second);
        if (text.size() + parts.cross_reference.size() + 2 < RECSIZE)
            return false;
    }
    return true;
}

// A record's main heading as the sort keeps main headings together: its first level, case and
// a page blocker at its end aside.
std::string main_heading_of(const std::string& record)
{
    const std::string heading = split_entry_parts(record).heading;
    const std::ptrdiff_t comma = find_outside_braces(heading, ',');
    const std::string_view main =
        comma == NO_POSITION ? std::string_view(heading)
                             : std::string_view(heading).substr(0, static_cast<std::size_t>(comma));
    return heading_case_aside(without_page_blocker(main));
}

// Whether each main heading's records stand together in the merged `records`, where its forms
// key alike (the words that match only as they are written may part them) and where every
// record's key takes in its replacements (near the record length one is left out, and the key
// sorts elsewhere).
bool main_headings_together(const std::vector<std::string>& records)
{
    std::map<std::string, std::string> key_of;
    std::set<std::string> apart;
    for (const std::string& record : records) {
        const std::string main = main_heading_of(record);
        const std::string heading = split_entry_parts(record).heading;
        const std::ptrdiff_t comma = find_outside_braces(heading, ',');
        const std::string key = heading_sort_key(
            comma == NO_POSITION ? heading : heading.substr(0, static_cast<std::size_t>(comma)));
        SortKey buffer;
        bool complete = true;
        sort_key_checked(record, buffer, complete);
        const auto [known, added] = key_of.emplace(main, key);
        if (!complete || (!added && collate_compare(known->second, key) != 0))
            apart.insert(main);
    }
    std::set<std::string> left;
    std::string current;
    for (const std::string& record : records) {
        const std::string main = main_heading_of(record);
        if (main == current)
            continue;
        if (!current.empty())
            left.insert(current);
        current = main;
        if (left.contains(main) && !apart.contains(main))
            return false;
    }
    return true;
}

// Whether a reading of the entry takes page references before its see: what stands before a
// see is its heading, whatever it ends in, under every setting.
bool reads_pages_before_a_see(const std::string& entry)
{
    const EntryParts parts = split_entry_parts(entry);
    return see_kind == SEE_KIND_SEE && parts.page_at != std::string::npos &&
           parts.page_at < entry.find(SEE);
}

// Whether a record begins as the marker of a deleted or moved query. Such markers stand only in
// the final batch, where every query is filed and which no merge reads: no entry of a batch the
// merge reads begins so, and the tagging, like every reader, passes over such a record.
bool holds_query_marker(const std::vector<std::string>& records)
{
    return std::any_of(records.begin(), records.end(), [](const std::string& record) {
        return is_marker_record(record) && !is_sorting_marker(record);
    });
}

// The records of batch 1 as they stand, each in order after the one before it and read with
// no page references before a see.
std::vector<std::string> records_in_order(std::string_view bytes)
{
    std::vector<std::string> records;
    for (std::int32_t r = 1; r < batch_table[1].header.record_count; ++r) {
        records.emplace_back(record_at(bytes, r));
        fuzz::expect(r == 1 || compare_entry_order(records[records.size() - 2], records.back()) <= 0);
        fuzz::expect(!reads_pages_before_a_see(records.back()));
    }
    return records;
}

// Back from a merge with the check on, as the editing program is: the batches counted, the bad
// cross-references tagged, batch 12 gone. The records the check found bad, as it left them.
std::vector<XrefRecord> tag_after_merge(const std::string& index)
{
    for (int batch = 1; batch <= final_batch; ++batch)
        close_batch_file(batch);
    std::vector<XrefRecord> bad;
    if (xref_check_ran && open_batch_file(index, cross_reference_batch) == 0) {
        for (std::int32_t record = 1; record <= xref_records_checked; ++record) {
            XrefRecord xref = split_xref_record(read_batch_record(cross_reference_batch, record));
            if (xref.bad())
                bad.push_back(std::move(xref));
        }
        close_batch_file(cross_reference_batch);
    }
    entry_count = open_batches(index) + 1;
    tag_bad_cross_references();
    for (int batch = 1; batch <= final_batch; ++batch)
        close_batch_file(batch);
    plat::fs::remove(batch_file_name(index, cross_reference_batch));
    return bad;
}

// Whether a record holds two targets that name one heading: a target tagged by a check and its
// untagged twin are one target, written once, as twins that differ in a page blocker are.
bool holds_twins(const std::string& record)
{
    const std::vector<std::string_view> targets = targets_as_read(record);
    for (std::size_t a = 0; a < targets.size(); ++a)
        for (std::size_t b = a + 1; b < targets.size(); ++b)
            if (named(targets[a]) == named(targets[b]))
                return true;
    return false;
}

// Whether an entry leaves a style span open (an odd count of one markup character), which
// every entry check refuses: its span runs on into its cross-reference, so the tagging's
// checks do not hold for it (its referring record may go untagged, and a tag put inside the
// span may read otherwise at the next merge).
bool leaves_markup_open(const std::vector<std::string>& entries)
{
    return std::any_of(entries.begin(), entries.end(), [](const std::string& entry) {
        std::string tidied;
        const int result = tidy_entry_text_into(entry, tidied);
        return result <= MSG_CARET_NOT_MATCHED && result >= MSG_TILDE_NOT_MATCHED;
    });
}

// Whether each bad reference is tagged in a record of its heading that holds its kind of
// reference, unless every such record holding it untagged has no room for the tag.
bool bad_references_tagged(const std::vector<XrefRecord>& bad,
                           const std::vector<std::string>& tagged)
{
    for (const XrefRecord& xref : bad) {
        const std::string heading = heading_identity(xref.referrer);
        const std::string_view see = xref.see_also() ? SEE_TEXT : SEE;
        bool found_tagged = false;
        bool untagged_with_room = false;
        for (const std::string& record : tagged) {
            if (record.find(see) == std::string::npos ||
                heading_identity(split_entry_parts(record).heading) != heading)
                continue;
            for (const std::string_view target : targets_as_read(record)) {
                if (named(target) != named(xref.target))
                    continue;
                if (target_without_tag(target) != target) {
                    found_tagged = true;
                } else {
                    std::string copy = record;
                    untagged_with_room = untagged_with_room ||
                                         tag_target(copy, xref.target, false) != TagOutcome::too_long;
                }
            }
        }
        if (!found_tagged && untagged_with_room)
            return false;
    }
    return true;
}

// Whether what goes in with a tag leaves the style spans around it as they were: it holds each
// markup character an even number of times.
bool leaves_spans(std::string_view added)
{
    for (const char marker : {'^', '\\', '~'})
        if (std::count(added.begin(), added.end(), marker) % 2 != 0)
            return false;
    return true;
}

// A text without its markup characters.
std::string unstyled(std::string_view text)
{
    std::string out(text);
    std::erase_if(out, [](char c) { return c == '^' || c == '\\' || c == '~'; });
    return out;
}

// Whether `tagged` is `merged` with tags put only behind targets that had none, each the tag
// alone or (`full`) the tag and the heading its target names, and nothing else changed.
bool tags_name_their_targets(const std::vector<std::string>& merged,
                             const std::vector<std::string>& tagged, bool full)
{
    if (tagged.size() != merged.size())
        return false;
    for (std::size_t r = 0; r < merged.size(); ++r) {
        if (tagged[r] == merged[r])
            continue;
        const std::vector<std::string_view> before = targets_as_read(merged[r]);
        const std::vector<std::string_view> after = targets_as_read(tagged[r]);
        if (after.size() != before.size())
            return false;
        std::size_t added = 0;
        for (std::size_t t = 0; t < before.size(); ++t) {
            added += after[t].size() - before[t].size();
            if (after[t] == before[t])
                continue;
            const std::string tag = std::string(before[t]) + XREF_TAG;
            if (target_without_tag(before[t]) != before[t] || !after[t].starts_with(tag) ||
                !leaves_spans(after[t].substr(before[t].size())))
                return false;
            // The heading the target names, its markup aside (what belongs to a span reaching
            // beyond the target stays out).
            const std::string_view heading = without_page_blocker(after[t].substr(tag.size()));
            if (!heading.empty() &&
                (!full || unstyled(heading) != unstyled(without_page_blocker(before[t]))))
                return false;
        }
        if (tagged[r].size() != merged[r].size() + added)
            return false;
    }
    return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const auto& folder = fuzz::scratch_folder();
    const std::string index = folder / "FUZZ";

    reset_library_state();
    plat::con::MemoryDevice dev({80, 25});
    plat::con::set_device(&dev);
    RECSIZE = RECORD_LENGTH;
    allocate_memory_pool(1 << 18, 100);
    const std::uint8_t settings = size > 0 ? data[0] : 0;
    SEE_POS = (settings & 2) != 0 ? 0 : 1;
    SEE_TYPE = static_cast<std::int16_t>(std::min((settings >> 2) & 3, 2));
    RE_MERGE = (settings & 16) != 0 ? 1 : 0;
    NO_ROMAN = (settings & 32) != 0 ? 0 : 1;
    const int checking = settings >> 6;
    CROSS_REFERENCE = static_cast<std::int16_t>(checking == 0 ? 0 : checking == 3 ? 2 : 1);
    TAG_XREF = static_cast<std::int16_t>(checking == 2 ? 2 : checking != 0 ? 1 : 0);
    index_path = index;
    record_cross_references = xref::record_cross_references;
    run_cross_reference_check = xref::run_cross_reference_check;
    reset_xref_records();
    use_default_changed_words();
    use_default_ignored_words();
    merge_held_records = settings % 2 != 0 ? 1 : MERGE_HELD_RECORDS;
    std::vector<std::string> records =
        records_of(std::string_view(reinterpret_cast<const char*>(data), size));
    take_more_settings(records);
    set_sort_comparison();
    std::stable_sort(records.begin(), records.end(), [](const std::string& a, const std::string& b) {
        return compare_entry_order(a, b) < 0;
    });
    for (int batch = 1; batch <= cross_reference_batch; ++batch)
        plat::fs::remove(batch_file_name(index, batch));
    fuzz::expect(open_batches(index) == 0);
    for (std::size_t i = 0; i < records.size(); ++i)
        fuzz::expect(write_batch_record(1, static_cast<std::int32_t>(i) + 1, records[i]) == 1);
    const auto count = static_cast<std::int32_t>(records.size());
    batch_table[1].header.record_count = count + 1;
    current_sorted_prefix(batch_table[1].header) = count;
    write_all_batch_headers(count + 1);
    for (int batch = 1; batch <= final_batch; ++batch)
        close_batch_file(batch);

    try {
        // Whatever waits for a key gets one; the merge's polling sees none. The boxes that
        // report tags left out take Esc.
        dev.idle(1000);
        for (int i = 0; i < 64; ++i) {
            dev.idle(1000).type("\n");
            if (TAG_XREF != 0)
                dev.idle(1000).key(plat::con::VK_ESCAPE).idle(1000).key(plat::con::VK_ESCAPE);
        }
        merge_index(index, true);
        const BatchHeader header = batch_table[1].header;
        fuzz::expect(header.record_count >= 1);
        std::string bytes = batch_bytes(index);
        fuzz::expect(bytes.size() >= static_cast<std::size_t>(header.record_count) * RECSIZE);
        fuzz::expect(current_sorted_prefix(header) >= header.record_count - 2);
        const std::vector<std::string> merged = records_in_order(bytes);
        // The merge reads each entry with its replacement codes turned into characters
        // (REPLACE_PRCS, on from the start).
        std::vector<std::string> read = records;
        const CodesToChars codes_to_chars;
        for (std::string& entry : read)
            codes_to_chars(entry);
        if (!reads_otherwise_once_merged(read) && !holds_query_marker(records)) {
            fuzz::expect(references_by_heading(merged) == references_by_heading(read));
            fuzz::expect(std::none_of(merged.begin(), merged.end(), holds_twins));
            fuzz::expect(each_heading_in_one_record(read, merged));
            fuzz::expect(main_headings_together(merged));
            const bool span_left_open = TAG_XREF != 0 && leaves_markup_open(read);
            if (TAG_XREF != 0) {
                const std::vector<XrefRecord> bad = tag_after_merge(index);
                bytes = batch_bytes(index);
                const std::vector<std::string> tagged = records_in_order(bytes);
                fuzz::expect(tags_name_their_targets(merged, tagged, TAG_XREF == 1));
                fuzz::expect(span_left_open || bad_references_tagged(bad, tagged));
                fuzz::expect(references_by_heading(tagged, true) ==
                             references_by_heading(read, true));
            }
            for (int again = 2; again <= (TAG_XREF != 0 ? 3 : 2); ++again) {
                for (int batch = 1; batch <= final_batch; ++batch)
                    close_batch_file(batch);
                merge_index(index, true);
                if (TAG_XREF != 0)
                    tag_after_merge(index);
                fuzz::expect(span_left_open || batch_bytes(index) == bytes);
            }
        }
    } catch (const plat::con::ScriptExhausted&) {
    }
    plat::con::set_device(nullptr);
    reset_xref_records();
    reset_library_state();
    return 0;
}
