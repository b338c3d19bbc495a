#include "console/named_records.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

namespace veldor {
namespace {

// A record with a note takes two of the rows the screen gives the list: the records that do not
// fit whole are counted, not cut off half named.
TEST(NamedRecordsTest, RecordsWithTheirNotesFillTheRowsGivenAndTheRestAreCounted)
{
    const std::vector<std::pair<std::string, std::string>> records = {
        {"Jets, 7|9 ^see^ Airliners", "outside"},
        {"Whales, 4|1", ""},
        {"Seals, 9|9", "no first page"},
    };
    const struct {
        std::size_t rows;
        std::string report;
    } cases[] = {
        {4, "Left:\n  Jets, 7|9 ^see^ Airliners\n    outside\n  Whales, 4|1\n"
            "  and 1 more"},
        {5, "Left:\n  Jets, 7|9 ^see^ Airliners\n    outside\n  Whales, 4|1\n  Seals, 9|9\n"
            "    no first page"},
        {1, "Left:\n  and 3 more"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.rows);
        NamedRecords named;
        EXPECT_TRUE(named.empty());
        for (const auto& [record, note] : records)
            named.add(record, note);
        EXPECT_EQ(named.count(), 3u);
        EXPECT_EQ(named.report("Left:", 40, c.rows), c.report);
    }
}

}  // namespace
}  // namespace veldor
