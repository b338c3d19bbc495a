#include "indexdata/see_references.h"

#include "indexdata/index_definition.h"
#include "sortmerge/merge_settings.h"
#include "library_fixture.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace veldor {
namespace {

using SeeReferences = testing::LibraryTest;

struct SplitCase {
    const char* text;
    std::int16_t see_type;
    std::int16_t re_merge;
    const char* before_see_also;
    const char* heading;
    const char* cross_reference;
    int kind;
    std::ptrdiff_t refs;
    std::ptrdiff_t last_comma;
    int error = 0;
};

TEST_F(SeeReferences, TheCrossReferenceIsCutOffTheEntry)
{
    NO_ROMAN = 0;  // "xiv" is a page
    const SplitCase cases[] = {
        // See-also references after the page references: taken as the entry's where the
        // placement is "after" or a re-merge moves them.
        {"Whales 12, 30-35, ^see also^ Dolphins", 2, 0, ",", "Whales 12, 30-35",
         " ^see also^ Dolphins", SEE_KIND_SEE_ALSO, 6, NO_POSITION},
        {"Whales 12, 30-35, ^see also^ Dolphins", 1, 1, ",", "Whales 12, 30-35",
         " ^see also^ Dolphins", SEE_KIND_SEE_ALSO, 6, NO_POSITION},
        {"Whales 12, 30-35, ^see also^ Dolphins", 0, 0, ",", "Whales 12, 30-35",
         " ^see also^ Dolphins", SEE_KIND_SEE_ALSO, NO_POSITION, NO_POSITION},
        {"Whales 12. ^see also^ Dolphins", 2, 0, ".", "Whales 12", " ^see also^ Dolphins",
         SEE_KIND_SEE_ALSO, 6, NO_POSITION},
        {"Whales, blue, 12, ^see also^ Fish", 2, 0, ",", "Whales, blue, 12", " ^see also^ Fish",
         SEE_KIND_SEE_ALSO, 13, 12},
        {"Whales, ^see also^ Fish", 2, 0, ",", "Whales", " ^see also^ Fish", SEE_KIND_SEE_ALSO,
         NO_POSITION, NO_POSITION},
        {"Preface, xiv, ^see also^ Fish", 2, 0, ",", "Preface, xiv", " ^see also^ Fish",
         SEE_KIND_SEE_ALSO, 8, 7, -44},
        // See-also references before the page references: the pages stay where they are and
        // leave the cross-reference.
        {"Whales, ^see also^ Dolphins, 12, 30-35", 1, 0, ",", "Whales", " ^see also^ Dolphins",
         SEE_KIND_SEE_ALSO, 28, 27},
        {"Whales, ^see also^ Dolphins, 12, 30-35", 2, 0, ",", "Whales", " ^see also^ Dolphins",
         SEE_KIND_SEE_ALSO, 28, 27},
        // A see also on its own, with two targets.
        {"Whales, ^see also^ Dolphins; Porpoises", 0, 0, ",", "Whales",
         " ^see also^ Dolphins; Porpoises", SEE_KIND_SEE_ALSO, NO_POSITION, NO_POSITION},
        // What stands before a see is its heading under every placement, also where it ends
        // in numbers: nothing before a see is a page reference.
        {"Route 66 ^see^ Zulu", 2, 0, ",", "Route 66", " ^see^ Zulu", SEE_KIND_SEE,
         NO_POSITION, NO_POSITION},
        {"Highways, Route 66 ^see^ Zulu", 1, 1, ",", "Highways, Route 66", " ^see^ Zulu",
         SEE_KIND_SEE, NO_POSITION, NO_POSITION},
        {"Jets, 7, 9 ^see^ Airliners", 2, 0, ",", "Jets, 7, 9", " ^see^ Airliners", SEE_KIND_SEE,
         NO_POSITION, NO_POSITION},
        {"Jets 7, 9 ^see^ Airliners", 0, 1, ",", "Jets 7, 9", " ^see^ Airliners", SEE_KIND_SEE,
         NO_POSITION, NO_POSITION},
        {"Jets, 7, 9 ^see^ Airliners", 0, 0, ",", "Jets, 7, 9", " ^see^ Airliners", SEE_KIND_SEE,
         NO_POSITION, NO_POSITION},
        // See references are never taken for page references placed after them.
        {"Whales ^see^ Dolphins", 2, 1, ",", "Whales", " ^see^ Dolphins", SEE_KIND_SEE,
         NO_POSITION, NO_POSITION},
        // The see-also text wins over the see text.
        {"Whales ^see^ Fish ^see also^ Dolphins", 0, 0, ",", "Whales ^see^ Fish",
         " ^see also^ Dolphins", SEE_KIND_SEE_ALSO, NO_POSITION, NO_POSITION},
        // No cross-reference: nothing is cut.
        {"Whales 12, 30-35", 2, 0, ",", "Whales 12, 30-35", "", SEE_KIND_NONE, 6, NO_POSITION},
        {"x 12", 0, 0, ",", "x 12", "", SEE_KIND_NONE, NO_POSITION, NO_POSITION, -79},
    };
    for (const SplitCase& c : cases) {
        SCOPED_TRACE(std::string(c.text) + " / type " + std::to_string(c.see_type));
        SEE_TYPE = c.see_type;
        RE_MERGE = c.re_merge;
        BEFORE_SEE_ALSO = c.before_see_also;
        cross_reference_text = "left over";
        see_kind = -1;
        std::string text = c.text;
        std::ptrdiff_t last_comma = 0;
        int error = 1;
        EXPECT_EQ(split_cross_reference(text, last_comma, error), c.refs);
        EXPECT_EQ(text, c.heading);
        EXPECT_EQ(cross_reference_text, c.cross_reference);
        EXPECT_EQ(see_kind, c.kind);
        EXPECT_EQ(last_comma, c.last_comma);
        EXPECT_EQ(error, c.error);
    }
}

TEST_F(SeeReferences, FindingReadsTheWholeText)
{
    const std::string text = "Whales, ^see^ Fish, 12";
    std::ptrdiff_t see_start = 0;
    std::ptrdiff_t last_comma = 0;
    int error = 1;
    EXPECT_EQ(find_see_reference(text, see_start, last_comma, error), 19);
    EXPECT_EQ(see_start, 7);
    EXPECT_EQ(see_kind, SEE_KIND_SEE);
    EXPECT_EQ(last_comma, 18);
    EXPECT_EQ(error, 0);
    EXPECT_EQ(find_see_reference("Whales 12", see_start, last_comma, error), 6);
    EXPECT_EQ(see_start, NO_POSITION);
    EXPECT_EQ(see_kind, SEE_KIND_NONE);
}

// A see text emptied in a merge definition file would otherwise stand at the start of every
// entry and cut it away whole.
TEST_F(SeeReferences, AnEmptySeeTextIsNeverFound)
{
    SEE_TEXT.clear();
    std::string text = "Whales ^see^ Fish";
    std::ptrdiff_t last_comma = 0;
    int error = 0;
    split_cross_reference(text, last_comma, error);
    EXPECT_EQ(see_kind, SEE_KIND_SEE);
    EXPECT_EQ(text, "Whales");
    SEE.clear();
    text = "Whales 12";
    EXPECT_EQ(split_cross_reference(text, last_comma, error), 6);
    EXPECT_EQ(see_kind, SEE_KIND_NONE);
    EXPECT_EQ(text, "Whales 12");
}

// The targets where a reading of the whole entry finds them, page references after them
// left out, and a target with its tag read as the target it names.
TEST_F(SeeReferences, TheTargetsAreReadWhereTheyStand)
{
    const struct {
        const char* entry;
        std::int16_t see_type;
        std::vector<std::string> targets;
    } cases[] = {
        {"Ships ^see^ Liner{!!}Liner, 5", 1, {"Liner{!!}Liner"}},
        {"Cars, ^see also^ Lorries; Wagons{!!}, 7", 1, {"Lorries", "Wagons{!!}"}},
        {"Whales 12, ^see also^ Dolphins; Fish", 2, {"Dolphins", "Fish"}},
        {"Jets ^see^ Boeing 747~!~", 0, {"Boeing 747~!~"}},
        {"Whales 12", 0, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.entry);
        SEE_TYPE = c.see_type;
        see_kind = SEE_KIND_SEE;
        const std::string entry = c.entry;
        const std::vector<std::string_view> targets = targets_as_read(entry);
        EXPECT_EQ(std::vector<std::string>(targets.begin(), targets.end()), c.targets);
        EXPECT_EQ(see_kind, SEE_KIND_SEE) << "left as it was";
    }
    EXPECT_EQ(target_without_tag("Liner{!!}Liner"), "Liner");
    EXPECT_EQ(target_without_tag("Liner{!!}"), "Liner");
    EXPECT_EQ(target_without_tag("Liner{!}"), "Liner{!}");
    XREF_TAG.clear();
    EXPECT_EQ(target_without_tag("Liner{!!}"), "Liner{!!}");
}

}  // namespace
}  // namespace veldor
