/*
 * Rebuilds by hand the state a killed recycling leaves, then checks that loading the definition
 * finishes the move.
 */
#include "indexdata/index_recycle.h"

#include "indexdata/index_definition.h"
#include "platform/trash_together.h"
#include "scoped_environment.h"
#include "temp_folder.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

namespace veldor {
namespace {

namespace fs = std::filesystem;

// A recycling killed after its journal and one file: the library's first touch of the index
// sends the rest after it.
TEST(IndexRecycleTest, AKilledRecyclingIsEndedAtTheFirstTouchOfTheIndex)
{
    testing::TempFolder folder;
    const testing::ScopedEnvironment data_home{"XDG_DATA_HOME", folder / "share"};
    const std::vector<std::string> names = {"smith1.IND", "smith2.IND", "smith.vd9"};
    std::vector<plat::trash::TrashPlace> places;
    for (const std::string& name : names) {
        folder.write(name, name);
        // The places are chosen before any file moves, as the journal has to list all three.
        places.push_back(*plat::trash::choose_place(folder / name));
    }
    folder.write("smith.rcy", plat::trash::together_journal_text(places));
    // Only the first file gets its record and is moved; the other two are still beside the index.
    ASSERT_TRUE(plat::trash::write_record(places.front()));
    ASSERT_TRUE(plat::trash::move_in(places.front()));

    // -1 because the recovery runs before the definition is opened, and by then it is in the
    // recycle bin.
    EXPECT_EQ(load_index_definition(folder / "smith.vd9"), -1);
    for (const std::string& name : names) {
        EXPECT_FALSE(fs::exists(folder / name)) << name;
        EXPECT_EQ(folder.read("share/Trash/files/" + name), name);
        EXPECT_TRUE(fs::exists(folder / ("share/Trash/info/" + name + ".trashinfo"))) << name;
    }
    // A finished recycling leaves no journal behind.
    EXPECT_FALSE(fs::exists(folder / "smith.rcy"));
}

}  // namespace
}  // namespace veldor
