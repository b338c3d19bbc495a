// What the staged change of an index asks of the disk, watched at the system calls under the
// platform layer: every staged file is synced before the journal that puts it in place is
// renamed in (a kill cannot show a sync left out, a lost power can), and a change staging as
// many files as it may leaves none of them when it is abandoned.

#include "indexdata/index_change.h"
#include "temp_folder.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <algorithm>
#include <climits>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <vector>

namespace veldor {
namespace {

// The syncs and renames made while a test watches: "sync <path>", "rename <from> <to>".
std::vector<std::string>* watched_disk_calls = nullptr;

std::string path_of_descriptor(int fd)
{
    char target[PATH_MAX];
    const ssize_t length =
        readlink(("/proc/self/fd/" + std::to_string(fd)).c_str(), target, sizeof target);
    return length > 0 ? std::string(target, static_cast<std::size_t>(length)) : std::string();
}

}  // namespace
}  // namespace veldor

// Every sync and rename of the test program passes through here on its way to the system.
extern "C" int fsync(int fd)
{
    if (veldor::watched_disk_calls)
        veldor::watched_disk_calls->push_back("sync " + veldor::path_of_descriptor(fd));
    return static_cast<int>(syscall(SYS_fsync, fd));
}

extern "C" int rename(const char* from, const char* to) noexcept
{
    if (veldor::watched_disk_calls)
        veldor::watched_disk_calls->push_back(std::string("rename ") + from + " " + to);
    return static_cast<int>(syscall(SYS_renameat, AT_FDCWD, from, AT_FDCWD, to));
}

namespace veldor {
namespace {

namespace fs = std::filesystem;

class IndexChangeDiskTest : public ::testing::Test {
protected:
    std::string index() const { return folder / "book"; }

    // The batch files "book1.IND" to "book<count>.IND", each holding its old text.
    std::vector<std::string> make_batches(int count)
    {
        std::vector<std::string> names;
        for (int batch = 1; batch <= count; ++batch) {
            names.push_back("book" + std::to_string(batch) + ".IND");
            folder.write(names.back(), "old " + names.back());
        }
        return names;
    }

    std::map<std::string, std::string> files() const
    {
        std::map<std::string, std::string> found;
        for (const auto& entry : fs::directory_iterator(folder.path()))
            found[entry.path().filename().string()] = folder.read(entry.path().filename().string());
        return found;
    }

    // Stages a new text for each of `names`; false when the change refused one.
    static bool stage_new_texts(IndexChange& change, const testing::TempFolder& folder,
                                const std::vector<std::string>& names)
    {
        for (const std::string& name : names) {
            const std::optional<std::string> staged = change.stage(folder / name);
            if (!staged)
                return false;
            std::ofstream(*staged, std::ios::binary) << "new " << name;
        }
        return true;
    }

    testing::TempFolder folder;
};

TEST_F(IndexChangeDiskTest, EveryStagedFileIsSyncedBeforeTheJournalIsRenamedIn)
{
    const std::vector<std::string> names = make_batches(3);
    std::vector<std::string> calls;
    {
        IndexChange change(index());
        ASSERT_TRUE(stage_new_texts(change, folder, names));
        watched_disk_calls = &calls;
        const bool committed = change.commit();
        watched_disk_calls = nullptr;
        ASSERT_TRUE(committed);
    }
    const auto journal_in =
        std::find(calls.begin(), calls.end(),
                  "rename " + index_change_staged_name(index(), 0) + " " +
                      index_change_journal_name(index()));
    ASSERT_NE(journal_in, calls.end());
    for (int slot = 1; slot <= static_cast<int>(names.size()); ++slot) {
        const std::string sync =
            "sync " + fs::weakly_canonical(index_change_staged_name(index(), slot)).string();
        EXPECT_TRUE(std::find(calls.begin(), journal_in, sync) != journal_in)
            << sync << " not before the journal";
    }
    for (const std::string& name : names)
        EXPECT_EQ(folder.read(name), "new " + name);
}

// Abandoned by the call, or by the change's end without a commit.
TEST_F(IndexChangeDiskTest, AChangeStagingAsManyFilesAsItMayLeavesNoneWhenAbandoned)
{
    std::vector<std::string> names = make_batches(INDEX_CHANGE_MOST_FILES + 1);
    const std::string one_too_many = names.back();
    names.pop_back();
    const std::map<std::string, std::string> before = files();
    for (const bool by_call : {true, false}) {
        SCOPED_TRACE(by_call);
        IndexChange change(index());
        ASSERT_TRUE(stage_new_texts(change, folder, names));
        EXPECT_FALSE(change.stage(folder / one_too_many));
        if (by_call) {
            change.abandon();
            EXPECT_EQ(files(), before);
        }
    }
    EXPECT_EQ(files(), before);
}

}  // namespace
}  // namespace veldor
