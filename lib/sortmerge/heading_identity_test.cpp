#include "sortmerge/merge_groups.h"

#include "library_fixture.h"
#include "sortmerge/merge_settings.h"

#include <gtest/gtest.h>

#include <string>

namespace veldor {
namespace {

using HeadingIdentityTest = testing::LibraryTest;

// Two headings share their identity exactly when the merge takes them for one, case aside
// through the case table (accented capitals too) unless case counts.
TEST_F(HeadingIdentityTest, HeadingsShareItWhenTheMergeTakesThemForOne)
{
    const struct {
        const char* a;
        const char* b;
        bool case_aside;   // one heading with case aside
        bool case_counts;  // one heading under RESPECT_CASE
    } cases[] = {
        {"Ships", "Ships", true, true},
        {"Ships", "SHIPS", true, false},
        {"Caf\x82", "CAF\x90", true, false},
        {"Br\x81" "cke", "BR\x9a" "CKE", true, false},
        {"Caf\x82", "Cafe", false, false},
        {"^Ships^", "Ships", false, false},
        {"Ships", "Ships ", false, false},
        {"[alpha]-amylase", "[ALPHA]-AMYLASE", true, false},
    };
    for (const std::int16_t respect_case : {0, 1}) {
        RESPECT_CASE = respect_case;
        for (const auto& c : cases) {
            SCOPED_TRACE(::testing::Message() << c.a << " / " << c.b << ", RESPECT_CASE "
                                              << respect_case);
            const bool one = respect_case != 0 ? c.case_counts : c.case_aside;
            EXPECT_EQ(headings_equal(c.a, c.b), one);
            EXPECT_EQ(heading_identity(c.a) == heading_identity(c.b), one);
        }
    }
}

}  // namespace
}  // namespace veldor
