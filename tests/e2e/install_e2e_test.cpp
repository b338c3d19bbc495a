// `cmake --install` into a prefix of the test's own, and vd9start run from there as a user runs
// it (the command on the prefix's bin/, no source tree or build folder named): it finds its
// program folder, the help pages and the prepared files through its own location.

#include "platform/process.h"

#include "headless_fixture.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>

namespace veldor {
namespace {

namespace fs = std::filesystem;

class InstallTest : public testing::HeadlessProgramTest {
protected:
    void SetUp() override
    {
        HeadlessProgramTest::SetUp();
        prefix_ = fs::canonical(folder.path()) / "prefix";
        fs::create_directories(folder.path() / "home");
        // No display and no text browser: help is shown in the console itself.
        setenv("PATH", "/usr/bin:/bin", 1);
        unsetenv("DISPLAY");
        unsetenv("WAYLAND_DISPLAY");
        unsetenv("BROWSER");
    }

    int install()
    {
        return plat::proc::run_filter({VELDOR_CMAKE, "--install", VELDOR_BUILD_DIR, "--prefix",
                                       prefix_.string()},
                                      {}, nullptr, 120'000);
    }

    // vd9start through the prefix's bin/, in a fresh home without VELDOR9, as a new user.
    int run_installed(const std::string& script)
    {
        folder.write("script.txt", script);
        fs::remove(folder / "dump.txt");
        const std::string home = (folder.path() / "home").string();
        return plat::proc::run_filter({"env", "-u", "VELDOR9", "-u", "XDG_DATA_HOME",
                                       "HOME=" + home, "sh", "-c", "cd \"$HOME\" && exec \"$0\"",
                                       (prefix_ / "bin/vd9start").string()},
                                      {}, nullptr, 20'000);
    }

    std::string screen(const std::string& label)
    {
        return testing::dumped_screen(folder.read("dump.txt"), label);
    }

    fs::path prefix_;
};

TEST_F(InstallTest, InstallsOneProgramFolderWithItsHelpAndPreparedFilesAndItsCommandOnThePath)
{
    ASSERT_EQ(install(), 0);
    const fs::path programs = prefix_ / "lib/veldor";
    for (const char* name : {"vd9start", "vd9main.vdc", "vd9print.vdc", "vd9util.vdc",
                             "vd9pgno.vdc", "vd9pagi.vdc", "vdfont.vdc", "tomefix", "vdselect",
                             "vdheads", "vdstrip", "libveldor_printing.so", "RTFDEFAULT.VWP",
                             "TXTDEFAULT.VWP",
                             "RTFDEFAULT.QSU", "TXTDEFAULT.QSU", "rtfv9init.txt",
                             "help/intro_screen_help.htm", "help/main_menu_help.htm",
                             "help/entry_structure_help.htm"})
        EXPECT_TRUE(fs::is_regular_file(programs / name)) << name;
    EXPECT_TRUE(fs::is_regular_file(prefix_ / "bin/vd9start"));
    EXPECT_NE(fs::status(prefix_ / "bin/vd9start").permissions() & fs::perms::owner_exec,
              fs::perms::none);
}

TEST_F(InstallTest, TheInstalledLauncherShowsStartupAndItsHelpFromTheProgramFolder)
{
    ASSERT_EQ(install(), 0);
    EXPECT_EQ(run_installed("snapshot startup\ntype ?\nsnapshot help\nEsc\nAlt+X\n"), 0)
        << folder.read("dump.txt");
    EXPECT_NE(screen("startup").find("Start a New Index"), std::string::npos)
        << screen("startup");
    // The page's own words, not the report of a page that is not there.
    EXPECT_NE(screen("help").find("STARTUP"), std::string::npos) << screen("help");
    EXPECT_EQ(screen("help").find("There is no help page"), std::string::npos)
        << screen("help");
    // The default folder is the user's own, made on the first start, with the quick files'
    // prepared settings in it for the output program to find.
    for (const char* name : {"RTFDEFAULT.VWP", "TXTDEFAULT.VWP", "RTFDEFAULT.QSU",
                             "TXTDEFAULT.QSU", "rtfv9init.txt"})
        EXPECT_EQ(folder.read(std::string("home/.local/share/veldor/") + name),
                  folder.read(std::string("prefix/lib/veldor/") + name))
            << name;
}

// The backup-file tools are started on their own, by name, so they are on the path beside
// vd9start and run from there in the user's own folder.
TEST_F(InstallTest, TheBackupFileToolsAreOnThePath)
{
    ASSERT_EQ(install(), 0);
    for (const char* tool : {"tomefix", "vdselect", "vdheads", "vdstrip"})
        EXPECT_TRUE(fs::is_regular_file(prefix_ / "bin" / tool)) << tool;
    folder.write("home/index.vbk", "a, Smith, John, 12\r\ns, dairy, 4\r\n");
    folder.write("script.txt", "type index.vbk\nEnter\ntype authors.vbk\nEnter\n"
                               "type a, \nEnter\nEnter\n");
    const std::string path = "PATH=" + (prefix_ / "bin").string() + ":/usr/bin:/bin";
    const int status = plat::proc::run_filter(
        {"env", path, "sh", "-c", "cd \"$0\" && exec vdstrip", folder / "home"}, {}, nullptr,
        20'000);
    EXPECT_EQ(status, 1) << folder.read("dump.txt");
    EXPECT_EQ(folder.read("home/authors.vbk"), "Smith, John, 12\r\n");
}

}  // namespace
}  // namespace veldor
