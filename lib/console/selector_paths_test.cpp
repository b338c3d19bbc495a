/*
 * Checks the selector's path functions on a real folder tree and its dialogs with keys queued in
 * advance. The fixture builds a temporary folder holding a/b and makes it the current folder, so
 * relative names resolve inside it. The pure path steps are tables of input and wanted output,
 * while the dialog tests queue their keys first and then call the function that reads them. A
 * dialog takes its text off the screen again, so what it showed is checked through
 * ScreenWhileWaiting.
 */
#include "console/selector_paths.h"

#include "console/drive_chooser.h"
#include "console/folder_browser.h"
#include "console/resolve_path.h"
#include "indexdata/folders.h"
#include "indexdata/message_codes.h"
#include "keys_fixture.h"
#include "platform/files.h"
#include "platform/key_layout.h"
#include "screen_while_waiting.h"
#include "temp_folder.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

namespace veldor {
namespace {

using namespace plat::con;
namespace fs = std::filesystem;

// Moves the process into the temporary folder and back. The destructor's body runs before `dir` is
// destroyed, so the process has left the folder by then.
class SelectorPathsTest : public testing::KeysTest {
protected:
    SelectorPathsTest()
    {
        fs::create_directories(dir.path() / "a" / "b");
        before = plat::fs::current_folder();
        plat::fs::change_folder(root());
    }
    ~SelectorPathsTest() override { plat::fs::change_folder(before); }
    std::string root() const { return dir.path().string(); }

    testing::TempFolder dir;
    std::string before;
};

TEST_F(SelectorPathsTest, ResolvePathTable)
{
    struct Case {
        std::string path;
        int want;
        std::string resolved;  // when 1
    };
    // "." and ".." are resolved in the text, doubled separators become one, and ".." at the root
    // stays there. An empty last component is refused, and the folder part must exist. The string
    // with a NUL is built with its length of 5, or it would end at "a/x".
    const Case cases[] = {
        {"name.vd9", 1, root() + "/name.vd9"},
        {"a/b/../b/./x", 1, root() + "/a/b/x"},
        {root() + "//a///x", 1, root() + "/a/x"},
        {"/../../" + root().substr(1) + "/a", 1, root() + "/a"},
        {"a/", MSG_CANT_USE_FILE_NAME, ""},
        {"", MSG_CANT_USE_FILE_NAME, ""},
        {"/", MSG_CANT_USE_FILE_NAME, ""},
        {"missing/x", MSG_CANT_FIND_SUBDIRECTORY_PATH, ""},
        {std::string("a/x\0y", 5), MSG_CANT_USE_FILE_NAME, ""},
        {"a/" + std::string(256, 'n'), MSG_CANT_USE_FILE_NAME, ""},
        {std::string(250, 'n'), MSG_CANT_USE_FILE_NAME, ""},  // too long once absolute
        // Characters a Windows name cannot hold are ordinary here, and so is the case.
        {"a/CON", 1, root() + "/a/CON"},
        {"a/x*y|z", 1, root() + "/a/x*y|z"},
    };
    for (const auto& c : cases) {
        std::string path = c.path;
        EXPECT_EQ(resolve_path(path), c.want) << c.path;
        // A refused path must come back exactly as it was given.
        EXPECT_EQ(path, c.want == 1 ? c.resolved : c.path) << c.path;
    }
}

TEST_F(SelectorPathsTest, TrimToExistingFolder)
{
    struct Case {
        std::string search_path;
        std::string result;
        std::string want_search_path;
        std::string want_result;
    };
    // "/a/gone" is cut back to "/a" and the result is emptied. A folder that exists, or the root's
    // empty one, needs no cut, so the result is kept.
    const Case cases[] = {
        {root() + "/a/b/*.vd9", "kept", root() + "/a/b/*.vd9", "kept"},
        {root() + "/a/gone/*.vd9", "x", root() + "/a/*.vd9", ""},
        {"/no-such-folder-here/*", "x", "/*", ""},
        {"/*.vd9", "x", "/*.vd9", "x"},
    };
    // The cases are copied because the function changes both strings.
    for (auto c : cases) {
        trim_to_existing_folder(c.search_path, c.result);
        EXPECT_EQ(c.search_path, c.want_search_path);
        EXPECT_EQ(c.result, c.want_result);
    }
}

TEST_F(SelectorPathsTest, ReplaceFolder)
{
    struct Case {
        std::string result;
        std::string search_path;
        std::string want;
    };
    // In the last case the joined path would have 101 + 201 = 302 characters, over SEARCH_PATH_MAX
    // of 255, so the result stays as it was.
    const Case cases[] = {
        {"/old/place/book.vd9", "/new/*.vd9", "/new/book.vd9"},
        {"book.vd9", "/new/*.vd9", ""},
        {"/old/book.vd9", "*.vd9", ""},
        {"/x/book.vd9", "/*.vd9", "/book.vd9"},
        {"/x/" + std::string(200, 'b'), "/" + std::string(100, 'f') + "/*", "/x/" + std::string(200, 'b')},
    };
    for (auto c : cases) {
        replace_folder(c.result, c.search_path);
        EXPECT_EQ(c.result, c.want) << c.search_path;
    }
}

TEST_F(SelectorPathsTest, ChooseDriveIsTheRootAtOnce)
{
    EXPECT_EQ(choose_drive("Select new drive letter ==> ", "get_drive.htm", -1, -1), '/');
    // An empty first row shows that no prompt was drawn there.
    EXPECT_TRUE(dev.text()[0].empty());
}

TEST_F(SelectorPathsTest, FolderBrowserChoices)
{
    default_dir = root() + "/a";
    struct Case {
        std::vector<std::uint16_t> keys;
        std::string search_path;
        int want;
        std::string want_search_path;
    };
    // The second choice goes up one folder and keeps the browser open, so a second Return is
    // needed to accept; at the root it changes nothing. The fifth choice takes default_dir. Escape
    // gives 0 and leaves the search path alone even after a step up, and so does Up from the first
    // choice followed by Return.
    const Case cases[] = {
        {{VK_RETURN}, root() + "/a/b/*.vd9", 1, root() + "/a/b/*.vd9"},
        {{VK_DOWN, VK_RETURN, VK_RETURN}, root() + "/a/b/*.vd9", 1, root() + "/a/*.vd9"},
        {{VK_DOWN, VK_RETURN, VK_RETURN}, "/*.vd9", 1, "/*.vd9"},
        {{VK_DOWN, VK_DOWN, VK_RETURN}, root() + "/a/*.vd9", 1, "/*.vd9"},
        {{VK_DOWN, VK_DOWN, VK_DOWN, VK_RETURN}, root() + "/a/*.x", 1, "/*.x"},
        {{VK_DOWN, VK_DOWN, VK_DOWN, VK_DOWN, VK_RETURN}, "/*.vd9", 1, root() + "/a/*.vd9"},
        {{VK_DOWN, VK_RETURN, VK_ESCAPE}, root() + "/a/b/*.vd9", 0, root() + "/a/b/*.vd9"},
        {{VK_UP, VK_RETURN}, root() + "/a/*.vd9", 0, root() + "/a/*.vd9"},
    };
    for (const auto& c : cases) {
        // The device is shared by all cases, so a key left unread by one would reach the next.
        for (auto k : c.keys)
            dev.key(k);
        std::string search_path = c.search_path;
        EXPECT_EQ(folder_browser(search_path), c.want) << c.search_path;
        EXPECT_EQ(search_path, c.want_search_path) << c.search_path;
    }
}

TEST_F(SelectorPathsTest, FolderBrowserShowsItsChoices)
{
    default_dir = "/data";
    std::string search_path = root() + "/a/*.vd9";
    testing::ScreenWhileWaiting waiting(dev);
    // The idle time before Escape keeps the dialog on the screen long enough to be seen by
    // `waiting`.
    dev.idle(2000).key(VK_ESCAPE);
    EXPECT_EQ(folder_browser(search_path), 0);
    EXPECT_TRUE(waiting.shows("Select where to start searching"));
    EXPECT_TRUE(waiting.shows("Current folder: " + root() + "/a"));
    EXPECT_TRUE(waiting.shows("Use current drive: /"));
    EXPECT_TRUE(waiting.shows("/data"));
    EXPECT_TRUE(waiting.shows("Cancel search"));
    // Gone again afterwards.
    EXPECT_FALSE(screen_shows("Cancel search"));
}

TEST_F(SelectorPathsTest, MakeFolderAsksAgainAfterAFailure)
{
    // "a" exists: the error box, Esc to ask again, then a good name.
    testing::ScreenWhileWaiting waiting(dev);
    // The first Enter sends "a", Escape closes the error box, and the prompt then takes "fresh".
    dev.type("a\n").idle(2000).key(VK_ESCAPE).type("fresh\n");
    make_folder(root() + "/*.vd9");
    EXPECT_TRUE(waiting.shows("Can't create directory - name exists"));
    EXPECT_TRUE(fs::is_directory(dir.path() / "fresh"));

    // A missing parent: F1 at the error box ends.
    waiting.clear();
    // One mkdir makes one level, so "none/deeper" fails for want of "none" and must not create it
    // either.
    dev.type("none/deeper\n").idle(2000).key(VK_F1);
    make_folder(root() + "/*.vd9");
    EXPECT_TRUE(waiting.shows("Can't create directory - path not found"));
    EXPECT_FALSE(fs::exists(dir.path() / "none"));

    dev.key(VK_ESCAPE);
    make_folder(root() + "/*.vd9");
    // A path without a separator returns before prompting, so these keys are not read and no
    // folder x appears.
    dev.type("x\n");
    make_folder("no separator");
    EXPECT_FALSE(fs::exists(dir.path() / "x"));
}

}  // namespace
}  // namespace veldor
