#include "sortmerge/merge_reading.h"

#include "console_fixture.h"
#include "indexdata/index_definition.h"
#include "page_ref_fixture.h"
#include "sortmerge/merge_settings.h"
#include "sortmerge/sort_comparison.h"

#include <gtest/gtest.h>

#include <string>

namespace veldor {
namespace {

using testing::PageRefStore;

class MergeReadingTest : public testing::ConsoleTest {
protected:
    MergeReadingTest() { set_sort_comparison(); }
};

// Page references written back in a new length keep the entry's parts where it holds them: a
// cross-reference after them moves with their end, one before them stays.
TEST_F(MergeReadingTest, ACrossReferenceStaysWhereTheRewrittenEntryHoldsIt)
{
    struct Case {
        std::int16_t see_type;
        const char* entry;
        const char* pages;  // written back in place of the entry's
        const char* rewritten;
    };
    const Case cases[] = {
        {2, "Whales, 30, 12, ^see also^ Seals", "5", "Whales, 5, ^see also^ Seals"},
        {2, "Whales, 3, ^see also^ Seals", "120, 300", "Whales, 120, 300, ^see also^ Seals"},
        {1, "Whales, ^see also^ Seals, 30, 12", "5", "Whales, ^see also^ Seals, 5"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.entry);
        SEE_TYPE = c.see_type;
        MergeEntry entry = written_entry(c.entry);
        PageRefStore refs;
        const int n = refs.parse(c.pages);
        rewrite_page_part(entry, refs.list, n);
        EXPECT_EQ(entry.text, c.rewritten);
        const std::string& reference = entry.parts.cross_reference;
        EXPECT_EQ(entry.text.substr(entry.parts.cross_reference_at, reference.size()), reference);
        EXPECT_EQ(reference, " ^see also^ Seals");
    }
}

}  // namespace
}  // namespace veldor
