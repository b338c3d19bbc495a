/*
 * Exercises the trash on real files inside a temporary folder, with the environment, time zone and
 * clock replaced so that paths and dates are predictable. Some tests send files through
 * send_together(), others call send_to_home_trash() directly to reach its failures and its copying
 * between file systems. They then read back the trashed files and their records, or check that a
 * file which could not be sent is still in place.
 */
#include "platform/trash.h"
#include "platform/trash_together.h"

#include "platform/clock.h"

#include "scoped_environment.h"
#include "temp_folder.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <cerrno>
#include <filesystem>
#include <string>

namespace veldor::plat::trash {
namespace {

namespace fs = std::filesystem;

using testing::ScopedEnvironment;

// The order of the members matters: folder comes first because data_home takes its path from it,
// and it is destroyed last.
class TrashTest : public ::testing::Test {
protected:
    TrashTest()
    {
        fs::create_directories(folder.path() / "index data");
        set_clock(&fake_clock);
    }
    // Runs before the members are destroyed, so the pointer to fake_clock is replaced while that
    // clock still exists.
    ~TrashTest() override { set_clock(nullptr); }

    std::string data() const { return folder / "index data"; }
    // One file sent as the programs send it, with its move's journal beside it.
    bool send_one(const std::string& path) const
    {
        return send_together({path}, data() + "/smith.rcy");
    }
    std::string trash() const { return folder / "share/Trash"; }
    std::string record(const std::string& name) const
    {
        return folder.read("share/Trash/info/" + name + ".trashinfo");
    }

    testing::TempFolder folder;
    ScopedEnvironment data_home{"XDG_DATA_HOME", folder / "share"};
    // The records' dates are local time.
    ScopedEnvironment zone{"TZ", "UTC"};
    // 1,700,000,000 seconds after the epoch is 2023-11-14 22:13:20 in UTC, the date the record
    // test expects.
    FakeClock fake_clock{1'700'000'000};
};

TEST_F(TrashTest, AFileGoesToTheHomeTrashWithItsRecord)
{
    folder.write("index data/smith1.IND", "batch one");
    ASSERT_TRUE(send_one(data() + "/smith1.IND"));
    EXPECT_FALSE(fs::exists(data() + "/smith1.IND"));
    EXPECT_EQ(folder.read("share/Trash/files/smith1.IND"), "batch one");
    EXPECT_EQ(record("smith1.IND"), "[Trash Info]\nPath=" + percent_encode(data()) +
                                        "/smith1.IND\nDeletionDate=2023-11-14T22:13:20\n");
    // The blank of the folder's name is written encoded.
    EXPECT_NE(record("smith1.IND").find("index%20data/smith1.IND"), std::string::npos);
}

TEST_F(TrashTest, ANameTheTrashHoldsGetsAFreeOne)
{
    fs::create_directories(folder.path() / "other");
    folder.write("index data/smith.vd9", "first");
    folder.write("other/smith.vd9", "second");
    // A file left in the trash without its record keeps its name too.
    fs::create_directories(trash() + "/files");
    // The first file takes the plain name. For the second, that name is taken and ".2" is held by
    // this file, so it ends up as ".3".
    folder.write("share/Trash/files/smith.vd9.2", "left");
    folder.write("index data/x.vd9", "third");
    ASSERT_TRUE(send_one(data() + "/smith.vd9"));
    ASSERT_TRUE(send_one(folder / "other/smith.vd9"));
    EXPECT_EQ(folder.read("share/Trash/files/smith.vd9"), "first");
    EXPECT_EQ(folder.read("share/Trash/files/smith.vd9.2"), "left");
    EXPECT_EQ(folder.read("share/Trash/files/smith.vd9.3"), "second");
    EXPECT_NE(record("smith.vd9.3").find("Path=" + percent_encode(folder / "other/smith.vd9")),
              std::string::npos);
    EXPECT_FALSE(fs::exists(trash() + "/info/smith.vd9.2.trashinfo"));
}

TEST_F(TrashTest, PathsAreWrittenAsTheRecordsHoldThem)
{
    struct Case {
        const char* path;
        const char* encoded;
    };
    // Encoding goes byte by byte: the two UTF-8 bytes of the accented letter give %C3%A9, and a
    // percent sign itself becomes %25, so it cannot be taken for the start of an escape.
    const Case cases[] = {
        {"/a/b c.txt", "/a/b%20c.txt"},
        {"/a/\xC3\xA9mile.vd9", "/a/%C3%A9mile.vd9"},
        {"/a/50%_(x)!~*'.rtf", "/a/50%25_(x)!~*'.rtf"},
        {"/a/q?#&=+.txt", "/a/q%3F%23%26%3D%2B.txt"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(percent_encode(c.path), c.encoded) << c.path;
}

TEST_F(TrashTest, AFileThatCannotBeTrashedStays)
{
    // The trash cannot be made: a plain file holds its place.
    folder.write("share", "not a folder");
    folder.write("index data/smith.vd9", "kept");
    // Making the folders fails at "share/Trash", below a plain file, which is before any record is
    // written or the file is moved.
    EXPECT_FALSE(send_to_home_trash(data() + "/smith.vd9"));
    EXPECT_EQ(folder.read("index data/smith.vd9"), "kept");

    // Cleared so that the value left by the failure above cannot satisfy the check.
    errno = 0;
    EXPECT_FALSE(send_to_home_trash(data() + "/missing.vd9"));
    EXPECT_EQ(errno, ENOENT);
}

TEST_F(TrashTest, AcrossFileSystemsTheFileIsCopiedThenRemoved)
{
    struct stat here;
    struct stat shm;
    // On a single file system rename() would succeed and the copying would not be reached.
    if (::stat("/dev/shm", &shm) != 0 || ::stat(folder.path().c_str(), &here) != 0 ||
        here.st_dev == shm.st_dev)
        GTEST_SKIP() << "no second file system at /dev/shm";
    // Named like the test's folder, so that two runs never meet; removed on every way out.
    const std::string other_home = "/dev/shm/" + folder.path().filename().string();
    const struct Remover {
        std::string path;
        // Runs when a failed ASSERT leaves the test early, too. The error_code form reports a
        // failure without throwing, which a destructor must not do.
        ~Remover()
        {
            std::error_code ignored;
            fs::remove_all(path, ignored);
        }
    } remover{other_home};
    const ScopedEnvironment elsewhere{"XDG_DATA_HOME", other_home};
    folder.write("index data/smith.vbk", "backup text");
    fs::permissions(data() + "/smith.vbk", fs::perms::owner_read | fs::perms::owner_write);
    // Called directly because it always uses the home trash, whereas choose_place() would try the
    // trash of the file's own volume first.
    ASSERT_TRUE(send_to_home_trash(data() + "/smith.vbk"));
    const std::string moved = home_trash_folder() + "/files/smith.vbk";
    EXPECT_FALSE(fs::exists(data() + "/smith.vbk"));
    ASSERT_TRUE(fs::exists(moved));
    // "backup text" is 11 bytes long, so a copy cut short would show here.
    EXPECT_EQ(fs::file_size(moved), 11u);
    EXPECT_EQ(fs::status(moved).permissions(), fs::perms::owner_read | fs::perms::owner_write);
}

}  // namespace
}  // namespace veldor::plat::trash
