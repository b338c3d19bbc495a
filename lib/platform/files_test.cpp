/*
 * Checks the file layer against real files: locks between openers, text and binary streams, lookup
 * by case, replacement files and their leftovers, and name conversion. The tests set up files
 * through the fixture's TempFolder, run the functions, and often look at the result by another way
 * (TempFolder, std::filesystem or stat), so that wrong names or bytes on disk show up. Work that
 * needs another process, a file size limit or a sudden end runs in in_child, which reports back
 * through the exit code.
 */
#include "platform/files.h"

#include "temp_folder.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

namespace veldor::plat::fs {
namespace {

OpenFlags reading(Share share = Share::deny_none)
{
    OpenFlags flags;
    flags.share = share;
    return flags;
}

OpenFlags writing(Share share, bool truncate)
{
    OpenFlags flags;
    flags.access = Access::read_write;
    flags.create = true;
    flags.truncate = truncate;
    flags.share = share;
    return flags;
}

// Runs `body` in a child process and returns its exit code.
int in_child(const std::function<int()>& body)
{
    // The child ends through _exit, so the fixture copied into it is not torn down there and the
    // parent's files stay.
    const pid_t pid = ::fork();
    if (pid == 0)
        ::_exit(body());
    int status = 0;
    ::waitpid(pid, &status, 0);
    // A child ended by a signal gives -1, which no exit code equals, so a crash cannot pass for
    // success.
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

class FilesTest : public ::testing::Test {
protected:
    testing::TempFolder folder;
};

TEST_F(FilesTest, ExclusiveOpenKeepsOthersOutAcrossAndWithinProcesses)
{
    folder.write("index1.IND", "records");
    File held = open(folder / "index1.IND", writing(Share::deny_all, false));
    ASSERT_TRUE(held);

    const std::string path = folder / "index1.IND";
    const int child = in_child([&] {
        errno = 0;
        // The child inherits the parent's descriptor, but this is a new open that asks for its own
        // lock, and the parent's exclusive one refuses it.
        File other = open(path, writing(Share::deny_none, true));
        return (!other && errno == EACCES) ? 0 : 1;
    });
    EXPECT_EQ(child, 0);

    errno = 0;
    // Within one process too: a flock lock belongs to the open it was taken on, so this second
    // open conflicts with `held`.
    File again = open(path, reading(Share::deny_all));
    EXPECT_FALSE(again);
    EXPECT_EQ(errno, EACCES);
    // The refused open asked for truncation, but the lock comes first.
    EXPECT_EQ(folder.read("index1.IND"), "records");

    held.close();
    EXPECT_TRUE(open(path, reading(Share::deny_all)));
}

TEST_F(FilesTest, SharedOpensCoexistButNotWithAnExclusiveOne)
{
    folder.write("f", "x");
    File a = open(folder / "f", reading());
    File b = open(folder / "f", reading());
    EXPECT_TRUE(a && b);
    EXPECT_FALSE(open(folder / "f", reading(Share::deny_all)));
}

TEST_F(FilesTest, DescriptorsAreClosedOnExec)
{
    folder.write("f", "x");
    File f = open(folder / "f", reading());
    ASSERT_TRUE(f);
    // Without the flag a program started by exec would inherit the descriptor and, with it, keep
    // the lock alive.
    EXPECT_TRUE(::fcntl(f.descriptor(), F_GETFD) & FD_CLOEXEC);
}

TEST_F(FilesTest, TextModeWritesCrLfAndReadsItBack)
{
    Stream out = fopen(folder / "t.txt", "w");
    ASSERT_TRUE(out);
    ASSERT_TRUE(out.write("one\ntwo\rthree\n"));
    ASSERT_TRUE(out.close());
    // Each LF gains a CR, 14 characters becoming 16 bytes, while the lone CR after "two" passes
    // unchanged.
    EXPECT_EQ(folder.read("t.txt"), "one\r\ntwo\rthree\r\n");

    Stream in = fopen(folder / "t.txt", "r");
    std::string text;
    for (int c; (c = in.get()) >= 0;)
        text.push_back(static_cast<char>(c));
    EXPECT_EQ(text, "one\ntwo\rthree\n");

    Stream binary = fopen(folder / "t.txt", "rb");
    std::string raw(64, '\0');
    raw.resize(binary.read(raw.data(), raw.size()));
    EXPECT_EQ(raw, "one\r\ntwo\rthree\r\n");
}

// Bytes put one at a time land as one write of them all would, past several buffers' worth,
// in either mode, and a put after reading goes where the reading stopped.
TEST_F(FilesTest, PutByteByByteMatchesOneWrite)
{
    std::string text;
    // Every third line ends in LF and the others in CR, so text mode meets both the byte it
    // expands and one it leaves. 150,000 bytes are more than two buffers of 64 KiB (131,072).
    for (int i = 0; text.size() < 150'000; ++i)
        text += "line " + std::to_string(i) + (i % 3 == 0 ? "\n" : "\r");
    for (const char* mode : {"w", "wb"}) {
        Stream whole = fopen(folder / "whole.txt", mode);
        Stream bytes = fopen(folder / "bytes.txt", mode);
        ASSERT_TRUE(whole.write(text));
        for (const char c : text)
            ASSERT_TRUE(bytes.put(c));
        ASSERT_TRUE(whole.close());
        ASSERT_TRUE(bytes.close());
        // Two empty or cut-off files would also be equal; the size rules that out.
        EXPECT_GT(folder.read("bytes.txt").size(), 150'000u);
        EXPECT_EQ(folder.read("bytes.txt"), folder.read("whole.txt")) << mode;
    }

    folder.write("rw.bin", "0123");
    Stream s = fopen(folder / "rw.bin", "r+b");
    EXPECT_EQ(s.get(), '0');
    // One byte was taken but the buffer holds read-ahead, so put() leaves its inline path for
    // write(), and the byte must land at offset 1.
    ASSERT_TRUE(s.put('x'));
    ASSERT_TRUE(s.close());
    EXPECT_EQ(folder.read("rw.bin"), "0x23");
}

TEST_F(FilesTest, TextModeStopsAtCtrlZAndJoinsCrLfAcrossBuffers)
{
    // The literal is split because d, e and f are hex digits and would otherwise be read as part
    // of the escape.
    folder.write("z.txt", "abc\x1a" "def");
    Stream z = fopen(folder / "z.txt", "r");
    std::string text(16, '\0');
    text.resize(z.read(text.data(), text.size()));
    EXPECT_EQ(text, "abc");
    EXPECT_EQ(z.get(), -1);
    EXPECT_TRUE(z.at_end());

    // A CR as the last byte of one read-ahead and its LF as the first of the next.
    const std::string head(64 * 1024 - 1, 'a');
    // 65,535 letters put the CR at offset 65,535 and the LF at 65,536, on either side of the 64
    // KiB mark.
    folder.write("edge.txt", head + "\r\nb");
    Stream edge = fopen(folder / "edge.txt", "rt");
    // 70 KiB hold all 65,538 bytes of the file, so one read() call has to cross the boundary by
    // itself.
    std::string all(70 * 1024, '\0');
    all.resize(edge.read(all.data(), all.size()));
    EXPECT_EQ(all, head + "\nb");
}

TEST_F(FilesTest, ExistingFilesAreFoundWithoutRegardToCase)
{
    folder.write("Report.VBK", "old");
    Stream in = fopen(folder / "report.vbk", "rb");
    ASSERT_TRUE(in);
    EXPECT_EQ(in.get(), 'o');

    Stream out = fopen(folder / "REPORT.vbk", "wb");
    ASSERT_TRUE(out.write("new"));
    ASSERT_TRUE(out.close());
    EXPECT_EQ(folder.read("Report.VBK"), "new");
    EXPECT_FALSE(std::filesystem::exists(folder.path() / "REPORT.vbk"));
    EXPECT_TRUE(exists(folder / "rePORT.VBK"));

    // A new file keeps the case it was given.
    Stream created = fopen(folder / "Index3.IND", "wb");
    ASSERT_TRUE(created.close());
    EXPECT_TRUE(std::filesystem::exists(folder.path() / "Index3.IND"));
}

TEST_F(FilesTest, ReplacingWritesTheNewFileWhole)
{
    folder.write("def.vd9", "old");
    ::chmod((folder / "def.vd9").c_str(), 0640);
    // The other spelling must resolve to def.vd9; otherwise a second file would appear and the
    // count at the end would be 2.
    Stream out = fopen_replacing(folder / "DEF.vd9", true);
    ASSERT_TRUE(out.write("new\n"));
    EXPECT_EQ(folder.read("def.vd9"), "old");  // untouched until the close
    ASSERT_TRUE(out.close());
    EXPECT_EQ(folder.read("def.vd9"), "new\r\n");
    struct stat st;
    ASSERT_EQ(::stat((folder / "def.vd9").c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0640u);
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(folder.path()), {}), 1);
}

TEST_F(FilesTest, ReplacingKeepsTheOldFileWhenTheNewOneCannotBeWritten)
{
    folder.write("index.VBK", "precious");
    const std::string path = folder / "index.VBK";
    const int child = in_child([&] {
        // A file size limit makes the writes fail as a full disk would.
        ::signal(SIGXFSZ, SIG_IGN);
        // The limit applies to the whole process, and its hard value cannot be raised again
        // without privilege, so it is set in a child. With SIGXFSZ ignored, a write past 1,024
        // bytes fails with EFBIG instead of ending the process.
        const rlimit limit{1024, 1024};
        ::setrlimit(RLIMIT_FSIZE, &limit);
        Stream out = fopen_replacing(path, false);
        const std::string block(200 * 1024, 'x');
        // The result is left unchecked: the stream stays failed, and it is close() that has to
        // report it and keep the old file.
        out.write(block);
        return out.close() ? 1 : 0;
    });
    EXPECT_EQ(child, 0);
    EXPECT_EQ(folder.read("index.VBK"), "precious");
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(folder.path()), {}), 1);

    {
        // Leaving the block without close() drops the stream, whose destructor has to remove the
        // temporary file.
        Stream abandoned = fopen_replacing(path, false);
        abandoned.write("half");
    }
    EXPECT_EQ(folder.read("index.VBK"), "precious");
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(folder.path()), {}), 1);
}

// A copy from file to file says which side failed: the source that cannot be read, or ends
// before the bytes asked for, or the destination that cannot take them (a full disk, a file
// open only for reading). The caller tells the user one cause or the other.
TEST_F(FilesTest, ACopyBetweenFilesTellsAFailedReadFromAFailedWrite)
{
    std::string bytes;
    for (int i = 0; bytes.size() < 300 * 1024; ++i)
        bytes += std::to_string(i) + ' ';
    folder.write("source", bytes);
    const auto open_as = [&](const std::string& name, Access access) {
        OpenFlags flags;
        flags.access = access;
        // Opening for writing creates a missing file but does not truncate, so `source` keeps its
        // bytes when it is opened for writing below.
        flags.create = access != Access::read;
        return open(folder / name, flags);
    };
    {
        File source = open_as("source", Access::read);
        File copy = open_as("copy", Access::write);
        EXPECT_EQ(copy.write_from(source, 1000, 200 * 1024), Copied::whole);
        EXPECT_EQ(source.tell(), 0);
        EXPECT_EQ(copy.close(), true);
        EXPECT_EQ(folder.read("copy"), bytes.substr(1000, 200 * 1024));
    }
    {
        File source = open_as("source", Access::read);
        File copy = open_as("short", Access::write);
        // Offset 204,800 plus 204,800 bytes asks for data up to 409,600, while the source ends
        // near 307,200: about 100 KiB can be copied before the read comes up empty.
        EXPECT_EQ(copy.write_from(source, 200 * 1024, 200 * 1024), Copied::read_failed)
            << "a source that ends before the bytes asked for";
    }
    {
        // Open only for writing, so reading from it fails: the system copy gives up, and the pread
        // that follows shows that the source is at fault.
        File unreadable = open_as("source", Access::write);
        File copy = open_as("unread", Access::write);
        EXPECT_EQ(copy.write_from(unreadable, 0, 1024), Copied::read_failed);
    }
    {
        File source = open_as("source", Access::read);
        // `copy` exists from the first block; read access does not create files.
        File read_only = open_as("copy", Access::read);
        EXPECT_EQ(read_only.write_from(source, 0, 1024), Copied::write_failed);
    }
    const int child = in_child([&] {
        // A file size limit makes the writes fail as a full disk would.
        ::signal(SIGXFSZ, SIG_IGN);
        const rlimit limit{64 * 1024, 64 * 1024};
        ::setrlimit(RLIMIT_FSIZE, &limit);
        File source = open_as("source", Access::read);
        File copy = open_as("full", Access::write);
        // 64 KiB fit and the rest of the 200 KiB do not, so a copy that stops midway must still
        // count as a failed write.
        return copy.write_from(source, 0, 200 * 1024) == Copied::write_failed ? 0 : 1;
    });
    EXPECT_EQ(child, 0) << "a full disk";
}

TEST_F(FilesTest, ANamedReplacementIsExclusiveAndTakesTheOldFilesMode)
{
    folder.write("BOOK1.IND", "old");
    ::chmod((folder / "BOOK1.IND").c_str(), 0640);
    {
        // Never committed, so its destructor has to delete BOOK.!!! when the block ends.
        Replacement dropped(folder / "BOOK1.IND", folder / "BOOK.!!!");
        ASSERT_TRUE(dropped.file());
        dropped.file().write("half", 4);
    }
    EXPECT_FALSE(std::filesystem::exists(folder.path() / "BOOK.!!!"));
    EXPECT_EQ(folder.read("BOOK1.IND"), "old");

    Replacement replacement(folder / "BOOK1.IND", folder / "BOOK.!!!");
    ASSERT_TRUE(replacement.file());
    errno = 0;
    // This second object is destroyed before the next line, so its destructor must neither change
    // errno nor delete the file that `replacement` is still writing; without that file the commit
    // below would fail.
    EXPECT_FALSE(Replacement(folder / "BOOK1.IND", folder / "BOOK.!!!").file());
    EXPECT_EQ(errno, EEXIST);
    ASSERT_EQ(replacement.file().write("new", 3), 3);
    ASSERT_TRUE(replacement.commit());
    EXPECT_EQ(folder.read("BOOK1.IND"), "new");
    EXPECT_FALSE(std::filesystem::exists(folder.path() / "BOOK.!!!"));
    struct stat st;
    ASSERT_EQ(::stat((folder / "BOOK1.IND").c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0640u);

    // The link points to a file that does not exist. Creating through it would make `target`,
    // which the last check rules out.
    std::filesystem::create_symlink(folder / "target", folder.path() / "link.!!!");
    EXPECT_FALSE(Replacement(folder / "BOOK1.IND", folder / "link.!!!").file());
    EXPECT_FALSE(std::filesystem::exists(folder.path() / "target"));
}

// A process killed while it wrote replacements leaves their new files; the owner of the file
// deletes them by the exact form of their names, and nothing that merely looks alike: a user's
// own names with a six-letter suffix stay.
TEST_F(FilesTest, LeftoversOfKilledReplacementsAreRemovedByTheirExactNames)
{
    folder.write("BOOK1.IND", "old");
    // Ended without unwinding, as a kill ends it: each new file stays.
    ASSERT_EQ(in_child([&]() -> int {
                  // Allocated and never deleted, so no destructor removes the new files, and both
                  // stay behind in the folder.
                  auto* kept = new Replacement(folder / "BOOK1.IND");
                  auto* stream = new Stream(fopen_replacing(folder / "BOOK1.IND", false));
                  const bool written = kept->file().write("half", 4) == 4 && stream->write("half");
                  ::_exit(written && stream->flush() ? 0 : 1);
              }),
              0);
    const auto names = [&] {
        std::vector<std::string> out;
        for (const auto& entry : std::filesystem::directory_iterator(folder.path()))
            out.push_back(entry.path().filename().string());
        std::sort(out.begin(), out.end());
        return out;
    };
    const std::vector<std::string> left = names();
    ASSERT_EQ(left.size(), 3u);
    for (const std::string& name : left) {
        if (name != "BOOK1.IND") {
            EXPECT_TRUE(name.starts_with("BOOK1.IND.veldor-part-")) << name;
        }
    }

    struct Case {
        const char* name;
        bool removed;
    };
    // To be removed, a name needs the exact target, the mark and then six letters or digits up to
    // its end: abc12 has five, abc1234 seven, ab-123 a hyphen, and .old follows the six.
    const Case cases[] = {
        {"BOOK1.IND.veldor-part-abc123", true},
        {"BOOK1.IND.veldor-part-ABC0z9", true},
        {"BOOK1.IND.backup", false},
        {"BOOK1.IND.before", false},
        {"BOOK1.IND.abc123", false},
        {"BOOK1.IND.veldor-part-abc12", false},
        {"BOOK1.IND.veldor-part-abc1234", false},
        {"BOOK1.IND.veldor-part-ab-123", false},
        {"BOOK11.IND.veldor-part-abc123", false},
        {"book1.ind.veldor-part-abc123", false},
        {"BOOK1.IND.veldor-part-abc123.old", false},
    };
    for (const Case& c : cases)
        folder.write(c.name, "someone's");
    // `Folder` and `Link00` are six letters or digits too, so both names fit the pattern, and they
    // stay only because neither is a plain file.
    std::filesystem::create_directory(folder.path() / "BOOK1.IND.veldor-part-Folder");
    std::filesystem::create_symlink(folder / "BOOK1.IND",
                                    folder.path() / "BOOK1.IND.veldor-part-Link00");

    remove_replacement_leftovers(folder / "BOOK1.IND");
    std::vector<std::string> expected = {"BOOK1.IND", "BOOK1.IND.veldor-part-Folder",
                                         "BOOK1.IND.veldor-part-Link00"};
    for (const Case& c : cases)
        if (!c.removed)
            expected.push_back(c.name);
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(names(), expected);
    EXPECT_EQ(folder.read("BOOK1.IND"), "old");
}

// Unfinished copies of files of a folder chosen by their names: only marked copies of the
// names chosen go.
TEST_F(FilesTest, LeftoversOfChosenFilesOfAFolderAreRemoved)
{
    struct Case {
        const char* name;
        bool removed;
    };
    // book.vd9.veldor-part-Ab12Cd has a proper mark, but the predicate below does not choose
    // book.vd9; unicode.ini is chosen but has no mark. Both must stay.
    const Case cases[] = {
        {"unicode.ini.veldor-part-Ab12Cd", true},
        {"book.001.vbk.veldor-part-x1y2z3", true},
        {"unicode.ini", false},
        {"book.001.vbk", false},
        {"book.vd9.before", false},
        {"book1.IND.backup", false},
        {"unicode.ini.backup", false},
        {"other.ini.veldor-part-Ab12Cd", false},
        {"book.vd9.veldor-part-Ab12Cd", false},
    };
    for (const Case& c : cases)
        folder.write(c.name, "bytes");
    // The predicate judges the target's name, with the mark and suffix cut off: unicode.ini for
    // unicode.ini.veldor-part-Ab12Cd.
    remove_replacement_leftovers_where(folder.path().string(), [](std::string_view name) {
        return name == "unicode.ini" || name.ends_with(".vbk");
    });
    for (const Case& c : cases)
        EXPECT_EQ(std::filesystem::exists(folder.path() / c.name), !c.removed) << c.name;
}

TEST_F(FilesTest, AFolderIsHeldSharedByManyOrAloneByOne)
{
    File first = lock_folder(folder.path().string(), Share::deny_none);
    File second = lock_folder(folder.path().string(), Share::deny_none);
    ASSERT_TRUE(first);
    ASSERT_TRUE(second);
    errno = 0;
    // Against a held lock the test asks only for the folder alone. A shared request would wait for
    // an exclusive holder, and here nobody would be left to release it.
    EXPECT_FALSE(lock_folder(folder.path().string(), Share::deny_all));
    EXPECT_EQ(errno, EACCES);
    first.close();
    EXPECT_FALSE(lock_folder(folder.path().string(), Share::deny_all));
    second.close();
    File alone = lock_folder(folder.path().string(), Share::deny_all);
    EXPECT_TRUE(alone);
    EXPECT_FALSE(lock_folder(folder.path().string(), Share::deny_all));
    EXPECT_FALSE(lock_folder(folder / "missing", Share::deny_none));
}

TEST_F(FilesTest, StreamPositionsAcrossReadingAndWriting)
{
    folder.write("rw.bin", "0123456789");
    Stream s = fopen(folder / "rw.bin", "r+b");
    EXPECT_EQ(s.get(), '0');
    EXPECT_EQ(s.get(), '1');
    // The position is the caller's, two bytes in, whatever the read-ahead has taken from the file.
    EXPECT_EQ(s.tell(), 2);
    ASSERT_TRUE(s.write("ab"));
    EXPECT_EQ(s.tell(), 4);
    // Counts from 4, the position after the write, back to 3, where the b just written must be
    // read back.
    ASSERT_TRUE(s.seek(-1, Origin::current));
    EXPECT_EQ(s.get(), 'b');
    ASSERT_TRUE(s.seek(0, Origin::end));
    EXPECT_EQ(s.get(), -1);
    ASSERT_TRUE(s.close());
    EXPECT_EQ(folder.read("rw.bin"), "01ab456789");
}

TEST_F(FilesTest, RenameRemoveAndFolders)
{
    folder.write("a.txt", "a");
    folder.write("b.txt", "b");
    errno = 0;
    EXPECT_FALSE(rename(folder / "a.txt", folder / "B.TXT"));
    EXPECT_EQ(errno, EEXIST);
    EXPECT_TRUE(rename(folder / "a.txt", folder / "A.TXT"));  // a change of case only
    EXPECT_EQ(folder.read("A.TXT"), "a");
    EXPECT_TRUE(rename(folder / "a.txt", folder / "c.txt"));
    EXPECT_EQ(folder.read("c.txt"), "a");

    EXPECT_TRUE(remove(folder / "C.txt"));
    EXPECT_FALSE(exists(folder / "c.txt"));
    errno = 0;
    EXPECT_FALSE(remove(folder / "c.txt"));
    EXPECT_EQ(errno, ENOENT);

    EXPECT_TRUE(mkdir(folder / "sub"));
    EXPECT_FALSE(mkdir(folder / "sub"));
    EXPECT_TRUE(is_directory(folder / "SUB"));
    EXPECT_FALSE(remove(folder / "sub"));  // folders are not files
    EXPECT_TRUE(rmdir(folder / "sub"));
}

TEST_F(FilesTest, RemoveExactTakesOnlyTheFileOfThatSpelling)
{
    folder.write("run1.txt", "r");
    EXPECT_FALSE(remove_exact(folder / "RUN1.txt"));
    EXPECT_TRUE(exists(folder / "run1.txt"));
    EXPECT_TRUE(remove_exact(folder / "run1.txt"));
    EXPECT_FALSE(exists(folder / "run1.txt"));
    ASSERT_TRUE(mkdir(folder / "run2.txt"));
    EXPECT_FALSE(remove_exact(folder / "run2.txt"));  // a folder stays
    EXPECT_TRUE(is_directory(folder / "run2.txt"));
}

TEST_F(FilesTest, SameFileSeesThroughLinksAndOtherSpellings)
{
    folder.write("in.vbk", "x");
    folder.write("other.vbk", "x");
    ASSERT_EQ(::symlink((folder / "in.vbk").c_str(), (folder / "soft.vbk").c_str()), 0);
    ASSERT_EQ(::link((folder / "in.vbk").c_str(), (folder / "hard.vbk").c_str()), 0);
    ASSERT_TRUE(mkdir(folder / "sub"));
    struct Case {
        std::string other;
        bool same;
    };
    // other.vbk holds the same byte as in.vbk but is an inode of its own, so equal contents do not
    // count. The path through sub needs that folder to exist.
    const Case cases[] = {
        {folder / "in.vbk", true},        {folder / "IN.VBK", true},
        {folder / "sub/../in.vbk", true}, {folder / "soft.vbk", true},
        {folder / "hard.vbk", true},      {folder / "other.vbk", false},
        {folder / "missing.vbk", false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(same_file(folder / "in.vbk", c.other), c.same) << c.other;
    // Equal names are not enough: neither can be looked up, so there is no file to be the same.
    EXPECT_FALSE(same_file(folder / "missing.vbk", folder / "missing.vbk"));
}

TEST_F(FilesTest, TemporaryFilesAreExclusiveAndPrivate)
{
    File t = create_temporary(folder / "VELTEMP.$$$");
    ASSERT_TRUE(t);
    struct stat st;
    ASSERT_EQ(::fstat(t.descriptor(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0600u);
    errno = 0;
    EXPECT_FALSE(create_temporary(folder / "VELTEMP.$$$"));
    EXPECT_EQ(errno, EEXIST);
    std::filesystem::create_symlink(folder / "target", folder.path() / "link.$$$");
    EXPECT_FALSE(create_temporary(folder / "link.$$$"));
}

TEST_F(FilesTest, DrivesAndSeparators)
{
    struct Case {
        char drive;
        int expected;
    };
    for (const Case& c : {Case{'/', 1}, Case{'C', 0}, Case{'z', 0}, Case{'1', -1}, Case{':', -1}})
        EXPECT_EQ(check_drive(c.drive), c.expected) << c.drive;
    EXPECT_TRUE(is_path_separator('/'));
    EXPECT_FALSE(is_path_separator('\\'));
    EXPECT_FALSE(is_path_separator(':'));
    EXPECT_GT(free_bytes(), 0);
    // The file system of the path given, not of the current folder: /proc has no free space.
    EXPECT_GT(free_bytes(folder.path().string()), 0);
    EXPECT_EQ(free_bytes("/proc/"), 0);
    EXPECT_EQ(free_bytes(folder.path().string() + "/missing/"), -1);
}

TEST_F(FilesTest, CurrentFolderAndNamesInTheCodePage)
{
    // The current folder belongs to the whole process, so it is put back at the end for the tests
    // that follow.
    const std::string before = current_folder();
    ASSERT_TRUE(change_folder(folder.path().string()));
    // getcwd gives the path with links resolved, so the expected path has to be resolved too.
    EXPECT_EQ(current_folder(), std::filesystem::canonical(folder.path()).string());

    // "\x82" is e-acute in code page 850; on disk the name is UTF-8.
    Stream out = fopen("caf\x82.txt", "wb");
    ASSERT_TRUE(out.close());
    EXPECT_TRUE(std::filesystem::exists(folder.path() / "caf\xc3\xa9.txt"));
    // 0x90 becomes U+00C9, which folds to U+00E9, the letter in the name on disk.
    EXPECT_TRUE(exists("CAF\x90.TXT"));  // E-acute, matched without regard to case
    ASSERT_TRUE(change_folder(before));
}

}  // namespace
}  // namespace veldor::plat::fs
