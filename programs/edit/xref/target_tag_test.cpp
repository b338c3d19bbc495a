#include "xref/target_tag.h"

#include "indexdata/index_definition.h"
#include "sortmerge/merge_settings.h"

#include "library_fixture.h"

#include <gtest/gtest.h>

#include <string>

namespace veldor {
namespace {

using TargetTag = testing::LibraryTest;

// The tag goes behind the target it belongs to, so that the entry reads back with the same
// targets and the same page references, wherever the page references stand.
TEST_F(TargetTag, TheTagGoesBehindItsTarget)
{
    const struct {
        const char* what;
        std::int16_t see_type;
        const char* entry;
        const char* target;
        const char* full;
        const char* tag_only;
    } cases[] = {
        {"see before the page references", 1, "Ships ^see^ Liner, 5", "Liner",
         "Ships ^see^ Liner{!!}Liner, 5", "Ships ^see^ Liner{!!}, 5"},
        {"the first of two targets", 1, "Ships, ^see also^ Liner; Wagons, 5", "Liner",
         "Ships, ^see also^ Liner{!!}Liner; Wagons, 5", "Ships, ^see also^ Liner{!!}; Wagons, 5"},
        {"the second of two targets", 0, "Cars, ^see also^ Lorries; Wagons", "Wagons",
         "Cars, ^see also^ Lorries; Wagons{!!}Wagons", "Cars, ^see also^ Lorries; Wagons{!!}"},
        {"see also after the page references", 2, "Ships, 5, ^see also^ Liner", "Liner",
         "Ships, 5, ^see also^ Liner{!!}Liner", "Ships, 5, ^see also^ Liner{!!}"},
        // A missing heading that ends in a number takes the page blocker where the entry would
        // otherwise read the number as a page reference.
        {"a number before page references", 1, "Jets ^see^ Boeing 747~!~, 5", "Boeing 747",
         "Jets ^see^ Boeing 747~!~{!!}Boeing 747~!~, 5", "Jets ^see^ Boeing 747~!~{!!}, 5"},
        {"a number at the end", 0, "Jets ^see^ Airbus; Boeing 747~!~", "Boeing 747",
         "Jets ^see^ Airbus; Boeing 747~!~{!!}Boeing 747~!~",
         "Jets ^see^ Airbus; Boeing 747~!~{!!}"},
        {"a number between targets", 0, "Jets ^see^ Boeing 747; Concorde", "Boeing 747",
         "Jets ^see^ Boeing 747{!!}Boeing 747; Concorde", "Jets ^see^ Boeing 747{!!}; Concorde"},
        // A target the merge wrote as a hypertext link after the check read it.
        {"a target written as a link", 1,
         "Ships ^see^ {<a href=\"#LINER\">}Liner{</a>}; Tug, 5", "Liner",
         "Ships ^see^ {<a href=\"#LINER\">}Liner{</a>}{!!}Liner; Tug, 5",
         "Ships ^see^ {<a href=\"#LINER\">}Liner{</a>}{!!}; Tug, 5"},
        // The missing heading is the heading the target names, without the blocker it was
        // typed with: the blocker goes where the entry needs it, as the merge puts it.
        {"a target typed with a blocker it does not need", 0, "Ships ^see^ Liner; Tug",
         "Liner~!~", "Ships ^see^ Liner{!!}Liner; Tug", "Ships ^see^ Liner{!!}; Tug"},
        {"a target typed with a blocker, written last", 0, "Ships ^see^ Liner; Tug", "Tug~!~",
         "Ships ^see^ Liner; Tug{!!}Tug", "Ships ^see^ Liner; Tug{!!}"},
        // A heading that ends in the blocker ("1670~!~~!~" names "1670~!~") is written as a
        // target naming it is: with one more blocker, which every reading sets aside.
        {"a target naming a heading that ends in the blocker", 0, "Acts ^see^ 1670~!~~!~; Zulu",
         "1670~!~~!~", "Acts ^see^ 1670~!~~!~{!!}1670~!~~!~; Zulu",
         "Acts ^see^ 1670~!~~!~{!!}; Zulu"},
        // A style span over several targets keeps covering what the indexer styled: the missing
        // heading leaves out the markup that opens or closes it, and the tag goes behind the
        // closing markup.
        {"the first target of a span", 0, "Ships ^see^ ^Anchor; Boat^", "^Anchor",
         "Ships ^see^ ^Anchor{!!}Anchor; Boat^", "Ships ^see^ ^Anchor{!!}; Boat^"},
        {"the last target of a span", 0, "Ships ^see^ \\Anchor; Boat\\", "Boat\\",
         "Ships ^see^ \\Anchor; Boat\\{!!}Boat", "Ships ^see^ \\Anchor; Boat\\{!!}"},
        {"a span within the target", 0, "Ships ^see^ ~Anchor~; Boat", "~Anchor~",
         "Ships ^see^ ~Anchor~{!!}~Anchor~; Boat", "Ships ^see^ ~Anchor~{!!}; Boat"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        SEE_TYPE = c.see_type;
        std::string full = c.entry;
        EXPECT_EQ(tag_target(full, c.target, true), TagOutcome::tagged);
        EXPECT_EQ(full, c.full);
        std::string tag_only = c.entry;
        EXPECT_EQ(tag_target(tag_only, c.target, false), TagOutcome::tagged);
        EXPECT_EQ(tag_only, c.tag_only);
        // Tagged once, the target is left as it is, by either tagging.
        for (const std::string& tagged : {full, tag_only})
            for (const bool with_heading : {true, false}) {
                std::string again = tagged;
                EXPECT_EQ(tag_target(again, c.target, with_heading), TagOutcome::already_tagged);
                EXPECT_EQ(again, tagged);
            }
    }
}

TEST_F(TargetTag, OneTargetNamedTwiceIsTaggedTwiceAndThenLeftAlone)
{
    std::string entry = "Cars, ^see also^ Lorries; Lorries{!!}";
    EXPECT_EQ(tag_target(entry, "Lorries", false), TagOutcome::tagged);
    EXPECT_EQ(entry, "Cars, ^see also^ Lorries{!!}; Lorries{!!}");
    EXPECT_EQ(tag_target(entry, "Lorries", false), TagOutcome::already_tagged);
}

// A record holds its text and the terminator after it, as the merge fills records: a tagged
// text as long as the record length would be split anew by the next merge.
TEST_F(TargetTag, WhatDoesNotFitIsLeftOut)
{
    const std::string entry = "Ships ^see^ Liner, 5";
    RECSIZE = static_cast<std::uint16_t>(entry.size() + XREF_TAG.size() + 1);
    std::string text = entry;
    EXPECT_EQ(tag_target(text, "Liner", true), TagOutcome::heading_left_out);
    EXPECT_EQ(text, "Ships ^see^ Liner{!!}, 5");
    RECSIZE = static_cast<std::uint16_t>(entry.size() + XREF_TAG.size());
    text = entry;
    EXPECT_EQ(tag_target(text, "Liner", true), TagOutcome::too_long);
    EXPECT_EQ(text, entry);
}

// Only a target that names what is missing takes the tag: the tag behind another target would
// name what that target is not.
TEST_F(TargetTag, AnEntryThatDoesNotNameTheTargetIsLeftAlone)
{
    for (const char* entry : {"Ships, 5", "Ships ^see^ Ferry; Tug, 5", "Ships ^see^ Liners"}) {
        SCOPED_TRACE(entry);
        SEE_TYPE = 1;
        for (const bool with_heading : {true, false}) {
            std::string text = entry;
            EXPECT_EQ(tag_target(text, "Liner", with_heading), TagOutcome::no_target);
            EXPECT_EQ(text, entry);
        }
    }
}

}  // namespace
}  // namespace veldor
