// The backup-file tools over arbitrary backup files: every line the line reader gives is run
// through each tool's treatment of a line (vdselect's selection, vdheads' heading list and
// page-reference stripping, vdstrip's prefix, tomefix's subheading fill and correction, and
// the checks of an entry loaded into an index). Lines
// keep the reader's limits and have no control characters; a treated line never grows but by
// a heading list's "," and field, and tomefix's stay within the entry buffer.

#include "fix_program.h"
#include "heads_program.h"
#include "indexdata/file_primitives.h"
#include "indexdata/index_definition.h"
#include "indexdata/load_checks.h"
#include "select_program.h"
#include "strip_program.h"

#include "fuzz_support.h"

#include <cstdint>
#include <string>
#include <string_view>

namespace {

using namespace veldor;
using fuzz::expect;
using fuzz::scratch_folder;

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    scratch_folder().write("in.vbk", bytes);
    plat::fs::Stream input = plat::fs::fopen(scratch_folder() / "in.vbk", "rt");
    expect(input.is_open());

    // The first byte picks the settings, so that every branch is reached.
    const unsigned choice = size > 0 ? data[0] : 0;
    NO_ROMAN = static_cast<std::int16_t>(choice & 1);
    SelectSettings settings;
    settings.text = "c?*e";
    settings.not_flag = (choice >> 1) & 1;
    settings.case_sensitive = (choice >> 2) & 1;
    settings.at_beginning = (choice >> 3) & 1;
    if (!settings.case_sensitive)
        upper_case_ascii(settings.text);
    HeadingList list(" ^see also^ ");
    RECSIZE = 3003;
    FixSettings fix;
    fix.pairs = {{"#c", "cows #m"}, {"#m", "milk"}, {"__", "_, _"}};
    fix.four_digits_are_years = (choice >> 4) & 1;
    std::string previous;
    LoadCheckSettings load_settings;
    load_settings.mismatched_brackets = (choice >> 5) & 1;
    load_settings.insert_volumes = (choice >> 6) & 1;
    load_settings.four_digits_are_years = fix.four_digits_are_years;

    std::string line;
    while (read_file_line(line, input, false) >= 0) {
        expect(!line.empty() && line.size() <= static_cast<std::size_t>(MAX_LINE_CHARS));
        for (char c : line)
            expect(static_cast<unsigned char>(c) >= 32);
        select_line(line, settings);
        std::string listed;
        if (list.next(line, listed))
            expect(listed.size() <= line.size() + 1);
        std::string stripped = line;
        strip_page_refs(stripped);
        expect(stripped.size() <= line.size());
        std::string rest = line;
        if (strip_prefix(rest, "a, "))
            expect(rest.size() + 3 == line.size());

        std::string entry = line;
        replace_keywords(entry, fix.pairs);
        expect(entry.size() <= RECSIZE || entry == line);
        const std::string before = entry;
        if (duplicate_subheadings(entry, previous) < 0)
            expect(entry == before);
        expect(entry.size() <= static_cast<std::size_t>(ENTRY_BUFFER_SIZE));
        if (correct_entry(entry, fix) == 0) {
            expect(entry.size() <= static_cast<std::size_t>(MAX_LINE_CHARS));
            previous = entry;
        }

        std::string loaded = line;
        BracketCheck brackets;
        bool temporary_pages = false;
        const int length = check_edited_entry(loaded, brackets, load_settings, temporary_pages);
        // An accepted entry fits the record, the volumes it was given included.
        if (length >= 0)
            expect(static_cast<std::size_t>(length) == loaded.size() && loaded.size() <= RECSIZE);
    }
    return 0;
}
