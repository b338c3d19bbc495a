// Numbers the programs would read otherwise than typed around a cross-reference, refused by the
// import's check of an entry read from a text file (check_edited_entry); the backup read's check
// takes every such form as it stands, as the merge wrote it or an earlier version stored it.
#include "indexdata/backup_reader.h"
#include "indexdata/index_definition.h"
#include "indexdata/load_checks.h"
#include "indexdata/message_codes.h"
#include "library_fixture.h"
#include "sortmerge/merge_settings.h"

#include <gtest/gtest.h>

#include <array>
#include <string>

namespace veldor {
namespace {

using CrossReferenceNumbers = testing::LibraryTest;

// The placements of cross-references the merge writes, and a re-merge.
struct Placement {
    const char* name;
    std::int16_t see_type;
    std::int16_t re_merge;
};
constexpr std::array<Placement, 4> placements{{
    {"Separate", 0, 0},
    {"To beginning", 1, 0},
    {"To end", 2, 0},
    {"re-merge, To beginning", 1, 1},
}};

constexpr int ok = 0;
constexpr int before = MSG_PAGES_BEFORE_XREF;
constexpr int ends = MSG_XREF_ENDS_IN_NUMBER;
constexpr int after = MSG_PAGES_AFTER_XREF;

struct Case {
    std::string entry;
    bool roman;
    std::array<int, placements.size()> results;  // one per placement, in their order
};

TEST_F(CrossReferenceNumbers, EveryFormIsRefusedWithItsReasonOrAcceptedUnderEachPlacement)
{
    const Case cases[] = {
        // Page references before a see: stored, they would be read as its heading.
        {"Jets, 7, 9 ^see^ Airbus", false, {before, before, before, before}},
        {"Jets, 7, 9, ^see^ Airbus", false, {before, before, before, before}},
        {"Jets 7, 9 ^see^ Airbus", false, {before, before, before, before}},
        {"Route, 66 ^see^ Zulu", false, {before, before, before, before}},
        // A heading that ends in one number, or whose number carries the blocker.
        {"Route 66 ^see^ Zulu", false, {ok, ok, ok, ok}},
        {"Route, 66~!~ ^see^ Zulu", false, {ok, ok, ok, ok}},
        {"Rosa ^see^ roses", false, {ok, ok, ok, ok}},
        // A query is a note of the final batch, which no merge reads.
        {"?Jets, 7, 9 ^see^ Airbus", false, {ok, ok, ok, ok}},
        // Before a see also the pages are read as pages only under "To end" or a re-merge.
        {"Whales, 12, ^see also^ Dolphins", false, {before, before, ok, ok}},
        {"Whales, 12, ^see also^ Dolphins, 14", false, {before, before, before, before}},
        // A last target that ends in a number, under every placement.
        {"streets ^see^ Route 6", false, {ends, ends, ends, ends}},
        {"coaches ^see^ Bus 7", false, {ends, ends, ends, ends}},
        {"lanes ^see also^ Route 9; Route 66", false, {ends, ends, ends, ends}},
        {"lanes ^see also^ Route 9, 66", false, {ends, ends, ends, ends}},
        {"streets ^see^ Route 6~!~", false, {ok, ok, ok, ok}},
        {"lanes ^see also^ Route 9; Route 66~!~", false, {ok, ok, ok, ok}},
        // Page references after the targets, as "To beginning" writes them, only there.
        {"Jets ^see^ Airbus, 12", false, {after, ok, after, ok}},
        {"Whales ^see also^ Dolphins, 12", false, {after, ok, after, ok}},
        {"lanes ^see also^ Route 9~!~, 66", false, {after, ok, after, ok}},
        // Roman page numbers only while they are recognised.
        // Stored so by the merge ("To beginning") or by earlier versions.
        {"Jets ^see^ Airliners, 7, 9", false, {after, ok, after, ok}},
        {"Elections, 1989 ^see^ General election", false, {before, before, before, before}},
        {"Urfenor, 20 ^see also^ Tecun", false, {before, before, ok, ok}},
        {"Kings, xiv ^see^ Louis", true, {before, before, before, before}},
        {"Kings, xiv ^see^ Louis", false, {ok, ok, ok, ok}},
        {"Louis XIV ^see^ Kings", true, {ok, ok, ok, ok}},
        {"kings ^see^ Louis XIV", true, {ends, ends, ends, ends}},
        {"kings ^see^ Louis XIV", false, {ok, ok, ok, ok}},
        {"kings ^see^ Louis XIV~!~", true, {ok, ok, ok, ok}},
    };
    for (const Case& c : cases) {
        NO_ROMAN = c.roman ? 0 : 1;
        for (std::size_t p = 0; p < placements.size(); ++p) {
            SEE_TYPE = placements[p].see_type;
            RE_MERGE = placements[p].re_merge;
            SCOPED_TRACE(c.entry + (c.roman ? ", roman numbers, " : ", ") + placements[p].name);
            const int expected = c.results[p];
            std::string imported = c.entry;
            BracketCheck brackets;
            bool temporary_pages = false;
            EXPECT_EQ(check_edited_entry(imported, brackets, {}, temporary_pages),
                      expected == ok ? static_cast<int>(c.entry.size()) : expected);
            std::string read;
            EXPECT_EQ(check_loaded_entry(c.entry, read), ok);
            EXPECT_EQ(read, c.entry);
        }
    }
}

// In a hypertext index the page part is the link: numbers before or after a cross-reference
// are never page references.
TEST_F(CrossReferenceNumbers, AHypertextIndexHasNoPageNumbersToMisread)
{
    HTML_INDEX = 1;
    for (const std::string entry : {"Jets, 7, 9 ^see^ Airbus", "streets ^see^ Route 6",
                                    "Jets ^see^ Airbus <a href=\"jets.htm\">Jets</a>"}) {
        std::string imported = entry;
        BracketCheck brackets;
        bool temporary_pages = false;
        EXPECT_EQ(check_edited_entry(imported, brackets, {}, temporary_pages),
                  static_cast<int>(entry.size()))
            << entry;
    }
}

}  // namespace
}  // namespace veldor
