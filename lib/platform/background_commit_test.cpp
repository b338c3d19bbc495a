#include "platform/background_commit.h"

#include "temp_folder.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <filesystem>
#include <memory>
#include <string>

namespace veldor::plat::fs {
namespace {

class BackgroundCommitsTest : public ::testing::Test {
protected:
    // A replacement of `name` holding `text`, not yet committed.
    std::unique_ptr<Replacement> replacing(const std::string& name, const std::string& text)
    {
        auto replacement = std::make_unique<Replacement>(folder / name);
        if (replacement->file())
            replacement->file().write(text.data(), static_cast<long>(text.size()));
        return replacement;
    }
    std::ptrdiff_t files() const
    {
        return std::distance(std::filesystem::directory_iterator(folder.path()), {});
    }

    testing::TempFolder folder;
};

TEST_F(BackgroundCommitsTest, EveryFileHandedOverIsInPlaceOnceWaitedFor)
{
    for (const char* name : {"BOOK1.IND", "BOOK2.IND", "BOOK3.IND"})
        folder.write(name, "old");
    {
        BackgroundCommits commits;
        ASSERT_TRUE(commits.start(replacing("BOOK1.IND", "one")));
        ASSERT_TRUE(commits.start(replacing("BOOK2.IND", "two")));
        EXPECT_EQ(folder.read("BOOK1.IND"), "one");  // the next start waited for it
        ASSERT_TRUE(commits.wait());
        EXPECT_EQ(folder.read("BOOK2.IND"), "two");
        ASSERT_TRUE(commits.start(replacing("BOOK3.IND", "three")));
    }
    EXPECT_EQ(folder.read("BOOK3.IND"), "three");  // the owner's end waits too
    EXPECT_EQ(files(), 3);
}

TEST_F(BackgroundCommitsTest, AFailedCommitIsReportedAndStopsTheNextFromStarting)
{
    folder.write("BOOK2.IND", "old");
    BackgroundCommits commits;
    // Its new file could not be created (no such folder), so it cannot be committed.
    ASSERT_TRUE(commits.start(replacing("missing/BOOK1.IND", "one")));
    EXPECT_FALSE(commits.start(replacing("BOOK2.IND", "two")));
    EXPECT_EQ(folder.read("BOOK2.IND"), "old");
    EXPECT_EQ(files(), 1);  // the new file that never started is gone
    EXPECT_TRUE(commits.wait());  // nothing is in flight any more

    ASSERT_TRUE(commits.start(replacing("missing/BOOK1.IND", "one")));
    EXPECT_FALSE(commits.wait());
    // A failure the system gave no cause for still has one.
    EXPECT_NE(commits.error(), 0);
}

TEST_F(BackgroundCommitsTest, AFailureOnTheWorkerIsReportedByTheWait)
{
    std::filesystem::create_directory(folder.path() / "sub");
    folder.write("sub/BOOK1.IND", "old");
    auto replacement = replacing("sub/BOOK1.IND", "new");
    ASSERT_TRUE(replacement->file());
    // The folder moves away before the commit, whose rename then finds no new file.
    std::filesystem::rename(folder.path() / "sub", folder.path() / "moved");
    BackgroundCommits commits;
    EXPECT_EQ(commits.error(), 0);
    ASSERT_TRUE(commits.start(std::move(replacement)));
    EXPECT_FALSE(commits.wait());
    EXPECT_EQ(folder.read("moved/BOOK1.IND"), "old");
    // What the worker's rename met, for the message that names it.
    EXPECT_EQ(commits.error(), ENOENT);
}

}  // namespace
}  // namespace veldor::plat::fs
