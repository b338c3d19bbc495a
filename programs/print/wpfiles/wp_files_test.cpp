// What happens around the output of a word-processor file: the viewer started on it and its
// name put on the clipboard, only once it is written; the viewer chosen on a Linux machine; and
// the quick file made with the prepared settings while the user's come back afterwards. The
// output engine itself is stood in for; the real program's runs are the end-to-end tests.

#include "wpfiles/wp_files.h"

#include "codes/definition_files.h"
#include "state/entry_buffer.h"
#include "options/layout_file.h"
#include "options/layout_options.h"
#include "state/output_state.h"
#include "codes/replacement_codes.h"

#include "console/screen_redraw.h"
#include "console_fixture.h"
#include "file_size_limit.h"
#include "screen_while_waiting.h"
#include "indexdata/index_definition.h"
#include "indexdata/folders.h"
#include "platform/clipboard.h"
#include "platform/key_layout.h"
#include "temp_folder.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace veldor {
namespace {

namespace fs = std::filesystem;
using Argv = std::vector<std::string>;

// What the stand-in output saw.
struct OutputCall {
    std::string device;
    bool to_wp_file = false;
    bool quiet = false;
    std::string wp_definition;
    std::int16_t right_margin = 0;
};

std::vector<Argv> started;
std::vector<OutputCall> outputs;
bool output_succeeds = true;

bool record_start(const std::string& program, const std::vector<std::string>& args)
{
    EXPECT_EQ(args.at(0), program);
    started.push_back(args);
    return true;
}

bool record_output(std::string_view, bool quiet)
{
    outputs.push_back({DEVICE, output_state.to_wp_file, quiet, wp_definition_name, RIGHT_MARGIN});
    return output_succeeds;
}

// Sets an environment variable for the test and puts it back afterwards.
class EnvironmentValue {
public:
    EnvironmentValue(const char* name, const std::optional<std::string>& value) : name_(name)
    {
        if (const char* old = std::getenv(name))
            old_ = old;
        if (value)
            setenv(name, value->c_str(), 1);
        else
            unsetenv(name);
    }
    ~EnvironmentValue()
    {
        if (old_)
            setenv(name_, old_->c_str(), 1);
        else
            unsetenv(name_);
    }

private:
    const char* name_;
    std::optional<std::string> old_;
};

class WpFilesTest : public testing::ConsoleTest {
protected:
    static constexpr std::int64_t STORE_SIZE = 20'000;

    WpFilesTest()
    {
        reset_print_state();
        output_entry_buffer.block.reset(new char[STORE_SIZE]);
        output_entry_buffer.size = STORE_SIZE;
        start_fixed_codes();
        plat::clip::reset_clipboard();
        started.clear();
        outputs.clear();
        output_succeeds = true;
        wp_viewer_starter = record_start;
        wp_file_output = record_output;
        index_path = folder / "book";
        default_dir = folder.path().string();
        fs::create_directory(folder / "bin");
    }
    ~WpFilesTest() override
    {
        reset_wp_file_hooks();
        plat::clip::reset_clipboard();
        reset_print_state();
    }

    // An executable of that name in the test's "bin" folder; its full path.
    std::string program(const std::string& name)
    {
        folder.write("bin/" + name, "#!/bin/sh\n");
        fs::permissions(folder / ("bin/" + name), fs::perms::owner_all);
        return folder / ("bin/" + name);
    }

    std::vector<std::string> folder_names() const
    {
        std::vector<std::string> names;
        for (const auto& entry : fs::directory_iterator(folder.path()))
            if (entry.is_regular_file())
                names.push_back(entry.path().filename().string());
        std::sort(names.begin(), names.end());
        return names;
    }

    testing::TempFolder folder;
    // Only the clipboard text kept in the process is looked at.
    EnvironmentValue no_display{"DISPLAY", std::nullopt};
    EnvironmentValue no_wayland{"WAYLAND_DISPLAY", std::nullopt};

private:
    static void reset_print_state()
    {
        reset_output_state();
        reset_replacement_codes();
        reset_definition_names();
        reset_entry_buffer();
        reset_layout_options();
    }
};

TEST_F(WpFilesTest, TheFinishedFileIsOpenedAndNamedAsTheDefinitionSays)
{
    struct Case {
        const char* name;
        const char* extension;
        std::int16_t auto_open;
        std::int16_t clipboard;
        bool written;
        const char* viewer;  // "rtf", "txt" or none
    };
    const Case cases[] = {
        {"rtf opens in the rtf viewer", "rtf", 1, 0, true, "rtf"},
        {"TXT in either case is text", "TXT", 1, 0, true, "txt"},
        {"txt", "txt", 1, 1, true, "txt"},
        {"another extension is rtf", "doc", 1, 0, true, "rtf"},
        {"no opening asked for", "rtf", 0, 1, true, nullptr},
        {"a file not written is neither opened nor named", "rtf", 1, 1, false, nullptr},
    };
    rtf_opener = program("rtfview");
    txt_opener = program("txtview");
    const std::string name = folder / "out file.rtf";
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        started.clear();
        outputs.clear();
        plat::clip::reset_clipboard();
        wp_file_extension = c.extension;
        auto_open_files = c.auto_open;
        copy_name_to_clipboard = c.clipboard;
        output_succeeds = c.written;
        DEVICE = "LPT1";

        EXPECT_EQ(write_wp_file(name, true), c.written);

        ASSERT_EQ(outputs.size(), 1u);
        EXPECT_EQ(outputs[0].device, name);
        EXPECT_TRUE(outputs[0].to_wp_file);
        EXPECT_TRUE(outputs[0].quiet);
        EXPECT_EQ(DEVICE, "LPT1");
        EXPECT_FALSE(output_state.to_wp_file);
        std::vector<Argv> expected;
        if (c.viewer)
            expected.push_back({std::string(c.viewer) == "rtf" ? rtf_opener : txt_opener, name});
        EXPECT_EQ(started, expected);
        const bool named = c.written && c.clipboard == 1;
        EXPECT_EQ(plat::clip::paste_text(), named ? std::optional(name) : std::nullopt);
    }
}

TEST_F(WpFilesTest, WordPerfectFilesEndTheirLinesInALineFeedFromThenOn)
{
    for (const std::int16_t type : {1, 5}) {
        WPLNFD = "\r\n";
        wp_type = type;
        write_wp_file(folder / "a.wp", false);
        EXPECT_EQ(WPLNFD, type == 5 ? "\n" : "\r\n") << type;
    }
}

TEST_F(WpFilesTest, TheViewerIsTheNamedProgramOrTheDesktopsOpener)
{
    struct Case {
        const char* name;
        const char* configured;
        bool opener_installed;
        std::optional<std::string> browser;
        std::string chosen;
    };
    const Case cases[] = {
        {"found", "viewer", true, "w3m", "viewer"},
        {"a Windows name", "explorer.exe", true, "w3m", "xdg-open"},
        {"no opener: the first browser", "notepad.exe", false, "lynx:w3m", "lynx"},
        {"nothing at all", "notepad.exe", false, std::nullopt, ""},
        {"none named", "", true, std::nullopt, "xdg-open"},
    };
    const EnvironmentValue path("PATH", folder / "bin");
    program("viewer");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        fs::remove(folder / "bin/xdg-open");
        if (c.opener_installed)
            program("xdg-open");
        const EnvironmentValue browser("BROWSER", c.browser);
        EXPECT_EQ(choose_wp_viewer(c.configured), c.chosen);
    }
}

class QuickFileTest : public WpFilesTest {
protected:
    QuickFileTest()
    {
        // The prepared definition: its own name and viewer, and no copying to the clipboard.
        wp_definition_name = "Quick RTF";
        rtf_opener = "prepared-viewer";
        copy_name_to_clipboard = 0;
        auto_open_files = 0;
        EXPECT_EQ(save_wp_definition(folder / "RTFDEFAULT.VWP"), 0);
        folder.write("RTFDEFAULT.QSU", "; Quick RTF\r\nRIGHT_MARGIN 250\r\n");

        // The user's own.
        reset_replacement_codes();
        start_fixed_codes();
        wp_definition_name = "Mine";
        printer_definition_name = "My printer";
        rtf_opener = "my-viewer";
        copy_name_to_clipboard = 1;
        auto_open_files = 0;
        RIGHT_MARGIN = 60;
        LAY_DESC = "My layout";
    }

    void expect_user_settings_back()
    {
        EXPECT_EQ(wp_definition_name, "Mine");
        EXPECT_EQ(printer_definition_name, "My printer");
        EXPECT_EQ(rtf_opener, "my-viewer");
        EXPECT_EQ(copy_name_to_clipboard, 1);
        EXPECT_EQ(RIGHT_MARGIN, 60);
        EXPECT_EQ(LAY_DESC, "My layout");
    }
};

TEST_F(QuickFileTest, TheQuickFileIsMadeWithThePreparedSettingsAndTheUsersComeBack)
{
    const testing::ScreenWhileWaiting waiting(dev);
    dev.idle(2000).type("x");
    const std::vector<std::string> before = folder_names();
    EXPECT_TRUE(make_quick_file(QUICK_RTF));
    EXPECT_TRUE(waiting.shows("Making File: " + folder / "book.000.RTF"));
    EXPECT_TRUE(waiting.shows("File created, Press any key ==> "));

    const std::string name = folder / "book.000.RTF";
    ASSERT_EQ(outputs.size(), 1u);
    EXPECT_EQ(outputs[0].device, name);
    EXPECT_TRUE(outputs[0].quiet);
    EXPECT_EQ(outputs[0].wp_definition, "Quick RTF");
    EXPECT_EQ(outputs[0].right_margin, 250);
    // The user's wish for the name on the clipboard outlives the prepared definition.
    EXPECT_EQ(plat::clip::paste_text(), name);
    expect_user_settings_back();
    // No temporary is left behind.
    EXPECT_EQ(folder_names(), before);
    EXPECT_FALSE(output_state.progress_window);
}

// An index far down the folders: the box names the file it makes by the end of its path, the
// beginning given up from a folder's start, as the exit screen shortens the index's path.
TEST_F(QuickFileTest, TheBoxNamesAFileOfALongPathByItsEnd)
{
    std::string below = folder.path().string();
    for (const char letter : {'a', 'b', 'c', 'd'}) {
        below += "/" + std::string(12, letter);
        fs::create_directory(below);
    }
    index_path = below + "/book";
    const testing::ScreenWhileWaiting waiting(dev);
    dev.idle(2000).type("x");
    EXPECT_TRUE(make_quick_file(QUICK_RTF));
    std::string making;
    for (const std::string& row : waiting.text())
        if (const auto at = row.find("Making File: "); at != std::string::npos) {
            // Up to the box's right border, its blanks before it left out.
            making = row.substr(at, row.find("\u2502", at) - at);
            making.erase(making.find_last_not_of(' ') + 1);
        }
    EXPECT_TRUE(making.starts_with("Making File: .../")) << making;
    EXPECT_TRUE(making.ends_with("/dddddddddddd/book.000.RTF")) << making;
    EXPECT_LE(making.size(), 56u) << making;
}

// A resize while the box waits for its key: the box, centred at 132 x 43, is whole at 80 x 25.
TEST_F(QuickFileTest, TheBoxIsWholeAfterAShrink)
{
    dev.set_largest_window({132, 43});
    follow_terminal_size({132, 43});
    std::vector<std::string> small;
    int stage = 0;
    dev.set_refill([&] {
        if (stage++ == 0) {
            terminal_becomes({80, 25});
            return;
        }
        if (small.empty()) {
            small = dev.text();
            dev.type("x");
        }
    });
    EXPECT_TRUE(make_quick_file(QUICK_RTF));
    const auto whole = [&small](const std::string& text) {
        for (const std::string& row : small)
            if (row.find("\u2502" + text) != std::string::npos && row.ends_with("\u2502"))
                return true;
        return false;
    };
    EXPECT_TRUE(whole(" Making File: " + folder / "book.000.RTF"));
    EXPECT_TRUE(whole(" File created, Press any key ==> "));
}

TEST_F(QuickFileTest, AMissingPreparedFileStopsTheQuickFileAndTheUsersSettingsComeBack)
{
    for (const char* missing : {"RTFDEFAULT.QSU", "RTFDEFAULT.VWP"}) {
        SCOPED_TRACE(missing);
        fs::remove(folder / missing);
        const std::vector<std::string> before = folder_names();
        const testing::ScreenWhileWaiting waiting(dev);
        dev.idle(2000).type("x");
        EXPECT_FALSE(make_quick_file(QUICK_RTF));
        EXPECT_TRUE(waiting.shows(missing));
        EXPECT_TRUE(outputs.empty());
        expect_user_settings_back();
        EXPECT_EQ(folder_names(), before);
    }
}

// The user's settings are kept aside before the prepared ones are loaded: when that cannot be
// done whole, no quick file is made and nothing is left behind.
TEST_F(QuickFileTest, SettingsThatCannotBeKeptAsideRefuseTheQuickFile)
{
    // Room for the journal and the two definitions, not for the layout.
    constexpr std::uintmax_t room = 4096;
    ASSERT_GT(layout_file_bytes().size(), room);
    const std::vector<std::string> before = folder_names();
    const testing::ScreenWhileWaiting waiting(dev);
    dev.idle(2000).key(plat::con::VK_F1);
    {
        const testing::FileSizeLimit disk_full(room);
        EXPECT_FALSE(make_quick_file(QUICK_RTF));
    }
    EXPECT_TRUE(waiting.shows("Can't save"));
    EXPECT_TRUE(outputs.empty());
    expect_user_settings_back();
    EXPECT_EQ(folder_names(), before);
}

TEST_F(QuickFileTest, AFileNotWrittenIsNotReportedAsCreated)
{
    output_succeeds = false;
    EXPECT_FALSE(make_quick_file(QUICK_RTF));
    EXPECT_FALSE(screen_shows("File created"));
    EXPECT_EQ(plat::clip::paste_text(), std::nullopt);
    expect_user_settings_back();
}

}  // namespace
}  // namespace veldor
