// What vd9main tells the user as it opens an index whose entries the code page in force files
// otherwise than when they were typed: the entries it files under no letter, named once per
// opening.

#include "edit_program_fixture.h"
#include "text_contains.h"

#include "batch_file_bytes.h"
#include "indexdata/batch_file.h"
#include "indexdata/handover_file.h"
#include "indexdata/library_state.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <string>
#include <vector>

namespace veldor {
namespace {

using testing::contains;

constexpr std::size_t RECORD = 300;

class EditOpeningTest : public testing::EditProgramTest {
protected:
    // A new index whose batches then hold `batches`, opened under code page 437.
    void make_index_holding(const std::map<int, std::vector<std::string>>& batches)
    {
        make_index();
        std::int32_t total = 0;
        for (const auto& [batch, entries] : batches)
            total += static_cast<std::int32_t>(entries.size());
        for (int batch = 1; batch <= final_batch; ++batch) {
            const auto found = batches.find(batch);
            folder.write("book" + std::to_string(batch) + ".IND",
                         testing::batch_file_bytes(found == batches.end()
                                                       ? std::vector<std::string>{}
                                                       : found->second,
                                                   total + 1, RECORD));
        }
        folder.write("veldor.ini", "   80\t; console screen width\r\n"
                                   "   25\t; console screen height\r\n"
                                   "  437\t; active code page\r\n"
                                   "    0\t; font size\r\n");
    }
};

// Entries typed under code page 850 with a letter 437 lacks (O with a stroke, kept as 0x9D) have
// no first letter once 437 is in force. The opening names them in one box, as many as the
// screen lists and a count of the rest, once: not again when an entry stored regenerates the
// table of authorities, nor when the session resumes after another program, but at the next
// opening. It used to show a bare "First letter not recognized" for each, at every start.
TEST_F(EditOpeningTest, EntriesWithoutAFirstLetterAreNamedOncePerOpening)
{
    std::vector<std::string> stroked = {"\x9Drsted, 140", "\x9Dstergaard, 57"};
    for (int i = 1; i <= 18; ++i)
        stroked.push_back("\x9Dland " + std::to_string(100 + i) + ", " + std::to_string(i));
    make_index_holding({{1, {"apples, 1"}}, {7, stroked}, {11, {"? query"}}});
    const std::string opened_and_stored = "wait 100\nsnapshot opened\nEnter\nwait 100\n"
                                          "snapshot menu\nEsc\nA\ntype berries, 2\nEnter\n"
                                          "wait 100\nsnapshot stored\nF1\nQ\nEnter\n";
    for (int opening = 1; opening <= 2; ++opening) {
        SCOPED_TRACE(opening);
        ASSERT_EQ(run(opened_and_stored, {"-N" + index()}), 1) << folder.read("dump.txt");
        const std::string opened = screen("opened");
        for (const char* named :
             {"First letter not recognized in 20 entries: code page 437 files them",
              "under no letter, and the table of authorities leaves them out",
              "\u00A5rsted, 140", "\u00A5stergaard, 57", "\u00A5land 113, 13", "and 5 more"})
            EXPECT_TRUE(contains(opened, named)) << named << "\n" << opened;
        EXPECT_FALSE(contains(opened, "\u00A5land 114")) << opened;
        for (const char* label : {"menu", "stored"})
            EXPECT_FALSE(contains(screen(label), "First letter")) << screen(label);
        EXPECT_TRUE(contains(screen("stored"), "berries, 2")) << screen("stored");
    }

    reset_library_state();
    ASSERT_EQ(write_handover_file(index(), 7), 0);
    ASSERT_EQ(run("wait 100\nsnapshot resumed\nQ\nEnter\n", {"-N" + index()}), 1);
    const std::string resumed = screen("resumed");
    EXPECT_TRUE(contains(resumed, "Printing completed")) << resumed;
    EXPECT_FALSE(contains(resumed, "First letter")) << resumed;
}

}  // namespace
}  // namespace veldor
