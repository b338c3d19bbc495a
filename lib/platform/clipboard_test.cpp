/*
 * Tests the two conversions directly, and copy_text and paste_text against a MemoryDevice, a
 * pseudo-terminal and shell scripts in place of the display's tools. The fixture points PATH at a
 * temporary folder and clears the display variables and the kept text, so a test meets only what
 * it sets up. The scripts add their arguments to the file "calls" and hold the text in the file
 * "clipboard", which the tests read and write themselves. The environment belongs to the whole
 * process, so the fixture saves it when built and restores it when destroyed.
 */
#include "platform/clipboard.h"

#include "platform/memory_device.h"
#include "platform/terminal_device.h"

#include "temp_folder.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include <fcntl.h>
#include <poll.h>
#include <pty.h>
#include <unistd.h>

namespace veldor::plat::clip {
namespace {

using testing::TempFolder;

// Runs each test with a PATH holding only the fake tools it writes, and no display unless it
// sets one.
class ClipboardTest : public ::testing::Test {
protected:
    ClipboardTest()
    {
        for (const char* name : {"PATH", "WAYLAND_DISPLAY", "DISPLAY"}) {
            const char* v = std::getenv(name);
            // The value is copied, as the pointer from getenv may not outlast the unsetenv that
            // follows.
            saved.emplace_back(name, v ? std::optional<std::string>(v) : std::nullopt);
            unsetenv(name);
        }
        setenv("PATH", folder.path().c_str(), 1);
        reset_clipboard();
    }
    ~ClipboardTest() override
    {
        for (const auto& [name, value] : saved) {
            // A variable that was not set before is removed again, not left as an empty string.
            if (value)
                setenv(name.c_str(), value->c_str(), 1);
            else
                unsetenv(name.c_str());
        }
        reset_clipboard();
    }

    // A stand-in for a clipboard tool: it records its arguments and stores or prints the
    // clipboard file.
    void tool(const std::string& name, bool copies)
    {
        const std::string store = folder / "clipboard";
        // "$*" joins the arguments with spaces, so each call adds one line, an empty one when
        // there are no arguments. cat is called by its full path because PATH holds only the
        // test's folder.
        const std::string body =
            "#!/bin/sh\n"
            "printf '%s\\n' \"$*\" >> '" + folder / "calls" + "'\n" +
            (copies ? "/bin/cat > '" + store + "'\n" : "/bin/cat '" + store + "'\n");
        folder.write(name, body);
        // The script can only be run, and so stand in for a program, once it has execute
        // permission.
        std::filesystem::permissions(folder / name, std::filesystem::perms::owner_all);
    }

    TempFolder folder;
    std::vector<std::pair<std::string, std::optional<std::string>>> saved;
};

// Needs no fixture: the conversions use neither the environment nor the kept text.
TEST(ClipboardText, ConvertsBetweenCodePage1252AndUtf8)
{
    struct Case {
        std::string utf8;
        std::string cp1252;
        // Kept apart from utf8 because the way back does not restore everything: each kind of line
        // end returns as LF, and a '?' put in for a missing character stays '?'.
        std::string back;  // to_utf8_text of cp1252
    };
    const Case cases[] = {
        {"caf\xc3\xa9", "caf\xe9", "caf\xc3\xa9"},
        {"\xe2\x82\xac 5", "\x80 5", "\xe2\x82\xac 5"},
        {"a\nb\r\nc\rd", "a\r\nb\r\nc\r\nd", "a\nb\nc\nd"},
        {"tab\there", "tab\there", "tab\there"},
        {"\xe4\xb8\x80 \xf0\x9f\x98\x80", "? ?", "? ?"},
        {"bad \xff byte", "bad ? byte", "bad ? byte"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(from_utf8_text(c.utf8), c.cp1252) << c.utf8;
        EXPECT_EQ(to_utf8_text(c.cp1252), c.back) << c.utf8;
    }
}

TEST_F(ClipboardTest, KeepsWhatWasCopiedWhenNothingElseHasText)
{
    EXPECT_EQ(paste_text(), std::nullopt);
    copy_text("caf\xe9\r\n");
    EXPECT_EQ(paste_text(), "caf\xe9\r\n");
    EXPECT_EQ(paste_text(), "caf\xe9\r\n");  // pasting does not use it up
}

TEST_F(ClipboardTest, TerminalPasteComesFirst)
{
    con::MemoryDevice dev;
    con::set_device(&dev);
    copy_text("kept");
    dev.paste("h\xc3\xa9llo\nworld");
    dev.read_input();  // the Ctrl+V that brings it
    EXPECT_EQ(paste_text(), "h\xe9llo\r\nworld");
    // The first call used up the device's paste, and with no display set the kept text is next in
    // line.
    EXPECT_EQ(paste_text(), "kept");
    // The device lives on this test's stack, so it must be uninstalled before the test returns.
    con::set_device(nullptr);
}

TEST_F(ClipboardTest, DisplayToolsGetAndGiveTheText)
{
    struct Case {
        const char* display;
        const char* value;
        std::vector<std::string> tools;  // copy tool first, paste tool second (may be one)
        // The expected "calls" file, copy first and paste second. wl-copy is run without
        // arguments, hence the empty first line.
        std::string calls;
    };
    const Case cases[] = {
        {"WAYLAND_DISPLAY", "wayland-0", {"wl-copy", "wl-paste"},
         "\n--no-newline\n"},
        {"DISPLAY", ":0", {"xclip"}, "-in -selection clipboard\n-o -selection clipboard\n"},
        {"DISPLAY", ":0", {"xsel"}, "--clipboard --input\n-ob\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.tools[0]);
        for (const std::string& t : c.tools)
            std::filesystem::remove(folder / t);
        // The scripts only append to this file, so each case has to start without it.
        std::filesystem::remove(folder / "calls");
        setenv(c.display, c.value, 1);
        if (c.tools.size() == 2) {
            tool(c.tools[0], true);
            tool(c.tools[1], false);
        } else {
            // One program both ways: it copies when asked for input.
            const std::string store = folder / "clipboard";
            // Only the copy arguments contain "-in" or "--input"; "-o -selection clipboard" and
            // "-ob" fall to the second branch, which prints the stored text.
            folder.write(c.tools[0], "#!/bin/sh\nprintf '%s\\n' \"$*\" >> '" + folder / "calls" +
                                         "'\ncase \"$*\" in *-in*|*--input*) /bin/cat > '" +
                                         store + "';; *) /bin/cat '" + store + "';; esac\n");
            std::filesystem::permissions(folder / c.tools[0], std::filesystem::perms::owner_all);
        }
        copy_text("caf\xe9\r\nline");
        // The tool receives UTF-8 with LF: the byte E9 has become C3 A9 and the CR is gone.
        EXPECT_EQ(folder.read("clipboard"), "caf\xc3\xa9\nline");
        reset_clipboard();  // what comes back must come from the tool
        // Differs from what was copied, so the paste below cannot pass on the copied text.
        folder.write("clipboard", "from\nthe display \xe2\x82\xac");
        EXPECT_EQ(paste_text(), "from\r\nthe display \x80");
        EXPECT_EQ(folder.read("calls"), c.calls);
        unsetenv(c.display);
        for (const std::string& t : c.tools)
            std::filesystem::remove(folder / t);
    }
}

TEST_F(ClipboardTest, ToolsNeedTheirDisplay)
{
    // Both tools are on PATH but WAYLAND_DISPLAY is unset, so tools() leaves them out. The absence
    // of "calls" shows that neither was run.
    tool("wl-copy", true);
    tool("wl-paste", false);
    copy_text("only kept");
    EXPECT_FALSE(std::filesystem::exists(folder / "calls"));
    EXPECT_EQ(paste_text(), "only kept");
}

TEST_F(ClipboardTest, TerminalIsAskedToTakeTheCopy)
{
    int master = -1;
    int slave = -1;
    // The device writes to the slave end, and the test reads the same bytes from the master end.
    ASSERT_EQ(openpty(&master, &slave, nullptr, nullptr, nullptr), 0);
    {
        con::TerminalOptions o;
        o.fd = slave;
        o.signals = false;
        o.keys = con::KeyTier::legacy;
        o.synchronized = false;
        con::TerminalDevice dev(o);
        copy_text("h\xe9");
        std::string out;
        pollfd p{master, POLLIN, 0};
        // The output can arrive in several reads with other sequences before this one, so the
        // whole of it is searched for the OSC 52 opening and the BEL that ends it.
        auto complete = [&] {
            const auto start = out.find("\x1b]52;");
            return start != std::string::npos && out.find('\x07', start) != std::string::npos;
        };
        while (!complete()) {
            // The two-second limit makes a sequence that is not sent fail the test instead of
            // blocking it.
            ASSERT_GT(poll(&p, 1, 2000), 0);
            char buffer[4096];
            const ssize_t got = read(master, buffer, sizeof buffer);
            ASSERT_GT(got, 0);
            out.append(buffer, static_cast<std::size_t>(got));
        }
        // "aMOp" is the base64 of the UTF-8 bytes 68 C3 A9, which are "h\xe9" after conversion.
        EXPECT_NE(out.find("\x1b]52;c;aMOp\x07"), std::string::npos);
    }
    // Closed after the inner block, so the device is destroyed while its descriptor is still open.
    close(master);
    close(slave);
}

}  // namespace
}  // namespace veldor::plat::clip
