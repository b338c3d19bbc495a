// vd9main ending on a failure of its sort while the workers that sort batches ahead are still
// at work on large batches: a new batch whose writes fail, or one that cannot be put in place,
// ends the program with the cause and "VELDOR finished", never with a crash, however the end
// falls among the workers' steps.

#include "edit_program_fixture.h"
#include "failing_reads.h"
#include "kill_at_random.h"

#include "indexdata/batch_file.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <random>
#include <string>
#include <vector>

namespace veldor {
namespace {

constexpr std::size_t RECORD_LENGTH = 60;
// Large enough that the workers are often still at work on the later batches when the failure
// of batch 3 ends the program: which step each has reached differs from run to run.
constexpr int LARGE_BATCH_ENTRIES = 12000;
// Runs of each way to fail: twenty in all (fewer under the sanitizers, whose runs are slower).
constexpr int RUNS = 10;

class EditSortFailureExitTest : public testing::EditProgramTest {
protected:
    // A batch file holding `records` unsorted.
    static std::string unsorted_batch(const std::vector<std::string>& records, std::int32_t next)
    {
        BatchHeader header;
        header.next_entry_number = next;
        header.record_count = static_cast<std::int32_t>(records.size()) + 1;
        const auto header_bytes = encode_batch_header(header);
        std::string bytes(header_bytes.begin(), header_bytes.end());
        bytes.resize(RECORD_LENGTH, '\0');
        for (std::string record : records) {
            record.resize(RECORD_LENGTH, '\0');
            bytes += record;
        }
        return bytes;
    }

    // A new index whose batch 1 holds three entries out of order and batches 3 to 10 many
    // each, in random order.
    void make_large_index()
    {
        make_index(static_cast<int>(RECORD_LENGTH));
        std::mt19937 random(20261217);
        std::uniform_int_distribution<int> letter(0, 25);
        const std::map<int, char> initials = {{3, 'C'}, {4, 'D'}, {5, 'G'}, {6, 'J'},
                                              {7, 'M'}, {8, 'P'}, {9, 'S'}, {10, 'T'}};
        std::int32_t next = 4;
        folder.write("book1.IND", unsorted_batch({"Ant, 7", "Aardvark, 2", "Ant, 5"}, next));
        folder.write("book2.IND", unsorted_batch({}, next));
        for (const auto& [batch, initial] : initials) {
            std::vector<std::string> records;
            for (int i = 0; i < LARGE_BATCH_ENTRIES; ++i) {
                std::string word(1, initial);
                for (int l = 0; l < 8; ++l)
                    word += static_cast<char>('a' + letter(random));
                records.push_back(word + ", " + std::to_string(i % 900 + 1));
            }
            next += LARGE_BATCH_ENTRIES;
            folder.write("book" + std::to_string(batch) + ".IND", unsorted_batch(records, next));
        }
    }
};

TEST_F(EditSortFailureExitTest, AFatalFailureOfTheSortEndsTheProgramWithoutACrash)
{
    make_large_index();
    std::map<std::string, std::string> index_files;
    for (const auto& entry : std::filesystem::directory_iterator(folder.path()))
        if (entry.path().filename().string().starts_with("book"))
            index_files[entry.path().filename().string()] =
                folder.read(entry.path().filename().string());

    // Batch 3's new file written on a failing disk, or put in place over the old one there.
    testing::FailingReads written{""};
    written.writes = "book3.IND.veldor-part-";
    written.error = "EIO";
    testing::FailingReads renamed{""};
    renamed.renames = "/book3.IND";
    renamed.error = "EIO";
    for (const auto& [what, files] :
         {std::pair{"new file written", written}, std::pair{"new file put in place", renamed}}) {
        for (int run_number = 0; run_number < testing::rounds_in_this_build(RUNS); ++run_number) {
            SCOPED_TRACE(std::string(what) + ", run " + std::to_string(run_number));
            for (const auto& [name, bytes] : index_files)
                folder.write(name, bytes);
            int status = 0;
            {
                const testing::ScopedFailingReads failing(files);
                status = run("wait 100\nEsc\nC\nwait 100\nsnapshot box\nEsc\nwait 20\n"
                             "snapshot finished\nEnter\n",
                             {"-N" + index(), "-A"});
            }
            // A crash ends it with 128 and the signal's number, and no last screen.
            ASSERT_EQ(status, 1);
            EXPECT_NE(screen("box").find("Input/output error"), std::string::npos)
                << screen("box");
            EXPECT_NE(screen("finished").find("VELDOR finished"), std::string::npos)
                << screen("finished");
        }
    }
}

}  // namespace
}  // namespace veldor
