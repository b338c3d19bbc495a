/*
 * Runs the file dialogs against scripted keys and checks three things: the result, the text on the
 * screen and what the loader or saver was given. Each test queues its keys on `dev` before it
 * calls the dialog, because the call returns only when the dialog has ended. The fixture's two
 * temporary folders serve as the default folder and the index's folder, so a path in a result
 * shows which of them the dialog used. Texts that are gone by the time a dialog returns are
 * checked through ScreenWhileWaiting, which has to exist before the call.
 */
#include "console/file_dialogs.h"

#include "console/file_selector.h"
#include "console/resolve_path.h"
#include "help_system_fake.h"
#include "indexdata/folders.h"
#include "indexdata/index_definition.h"
#include "indexdata/program_options.h"
#include "keys_fixture.h"
#include "platform/key_layout.h"
#include "screen_while_waiting.h"
#include "temp_folder.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

namespace veldor {
namespace {

using namespace plat::con;
namespace fs = std::filesystem;

// Runs a test in another current folder and goes back afterwards.
class InFolder {
public:
    // The old folder is stored by the initialiser, before the body changes it. An object local to
    // a test is destroyed before the fixture, so the process has left the temporary folder by the
    // time the fixture's folders go.
    explicit InFolder(const std::string& folder) : before_(plat::fs::current_folder())
    {
        plat::fs::change_folder(folder);
    }
    ~InFolder() { plat::fs::change_folder(before_); }
    // A copy would change the folder back a second time when it was destroyed.
    InFolder(const InFolder&) = delete;
    InFolder& operator=(const InFolder&) = delete;

private:
    std::string before_;
};

class FileDialogsTest : public testing::KeysTest {
protected:
    // The index path has no extension, so the names proposed for saving are "myindex" plus the
    // extension asked for. The CR LF line ends in opts.op9 let the tests tell a binary load from a
    // text load, and its first line supplies the description shown in the list.
    FileDialogsTest()
    {
        default_dir = settings.path().string();
        index_path = books / "myindex";
        settings.write("opts.op9", "; Options\r\nline\r\n");
    }

    // Backspaces over the whole of `text`.
    void erase(std::string_view text)
    {
        // One backspace goes out per character, so the cursor must stand at the end of the field
        // and `text` must be exactly what is to go. One too many would eat into the folder in
        // front of a name.
        for (std::size_t i = 0; i < text.size(); ++i)
            dev.key(VK_BACK);
    }

    // A loader that keeps every byte it can read.
    FileLoader keep_bytes()
    {
        // The entry is added before the first read, so loading an empty file would still count as
        // a load. The lambda holds `this` and must not outlive the fixture.
        return [this](plat::fs::Stream& stream) {
            loads.emplace_back();
            char buffer[64];
            while (const std::size_t got = stream.read(buffer, sizeof buffer))
                loads.back().append(buffer, got);
            // 5 differs from the dialogs' own results (0, 1 and 17), so a test that gets 5 knows
            // the loader's result was passed on.
            return 5;
        };
    }

    std::string folder(const testing::TempFolder& f) const { return f.path().string(); }

    testing::TempFolder settings;  // the default folder
    testing::TempFolder books;     // the index's folder
    testing::HelpSystemFake help;
    // One entry per call of the loader, so its size also tells how often a dialog got as far as
    // loading.
    std::vector<std::string> loads;
};

TEST_F(FileDialogsTest, LoadsTheFileTypedInTheDefaultFolder)
{
    // The field already holds the default folder and a slash, so the typed name completes a full
    // path; the line end stands for Enter.
    dev.type("opts.op9\n");
    EXPECT_EQ(load_from_file("Select the option file to load ==>", keep_bytes(), "*.op9", 1), 5);
    ASSERT_EQ(loads.size(), 1u);
    EXPECT_EQ(loads[0], "; Options\r\nline\r\n");  // byte for byte
    EXPECT_TRUE(screen_shows(std::string(SEARCH_PATH_LABEL) + " " + folder(settings) + "/*.op9"));
    // 13 is the length of "Loading from " and 9 that of "/opts.op9"; whatever follows the path on
    // that row is not compared.
    EXPECT_EQ(dev.text()[10].substr(0, 13 + folder(settings).size() + 9),
              "Loading from " + folder(settings) + "/opts.op9");
}

TEST_F(FileDialogsTest, LoadsAFileChosenFromTheList)
{
    // b.op9 sorts before opts.op9, so Enter takes it without the highlight being moved. The
    // different content proves which file was loaded.
    settings.write("b.op9", "second");
    // The list, in name order, shows each file's description.
    dev.key(VK_F5).key(VK_RETURN).key(VK_RETURN);
    EXPECT_EQ(load_from_file("Load:", keep_bytes(), "*.op9", 1), 5);
    ASSERT_EQ(loads.size(), 1u);
    EXPECT_EQ(loads[0], "second");
    EXPECT_EQ(dev.text()[8], "opts.op9                                : Options");
}

TEST_F(FileDialogsTest, TextLoadsReadLineEndsAsText)
{
    dev.type("opts.op9\n");
    EXPECT_EQ(load_text_from_file("Load:", keep_bytes(), "*.op9", 1), 5);
    ASSERT_EQ(loads.size(), 1u);
    // The same file as in the binary test, but each CR LF reaches the loader as a single LF.
    EXPECT_EQ(loads[0], "; Options\nline\n");
}

TEST_F(FileDialogsTest, WithoutADefaultFolderTheSelectorStartsInTheCurrentFolder)
{
    // The current folder must be changed before the dialog starts, since with a `default_folder`
    // of 0 that is where the selector looks.
    const InFolder here(folder(books));
    books.write("here.op9", "x");
    dev.type("here.op9\n");
    EXPECT_EQ(load_from_file("Load:", keep_bytes(), "*.op9", 0), 5);
    EXPECT_TRUE(screen_shows(std::string(SEARCH_PATH_LABEL) + " " + folder(books) + "/*.op9"));
    ASSERT_EQ(loads.size(), 1u);
    EXPECT_EQ(loads[0], "x");
}

TEST_F(FileDialogsTest, NoFileChosen)
{
    // The binary loader tells the two ways out apart (17 and 1), while the text loader gives 0 for
    // both.
    struct Case {
        bool abandon;  // F1 in the selector, else an emptied name
        int binary_result;
        int text_result;
    };
    for (const Case c : {Case{true, 17, 0}, Case{false, 1, 0}}) {
        // Exactly the text the selector starts with; once it is erased, Enter hands over an empty
        // name.
        const std::string start = folder(settings) + "/";
        // Each call uses up its keys, so the script is queued again before every dialog.
        auto script = [&] {
            if (c.abandon) {
                dev.key(VK_F1);
            } else {
                erase(start);
                dev.key(VK_RETURN);
            }
        };
        script();
        EXPECT_EQ(load_from_file("Load:", keep_bytes(), "*.op9", 1), c.binary_result);
        script();
        EXPECT_EQ(load_text_from_file("Load:", keep_bytes(), "*.op9", 1), c.text_result);
    }
    EXPECT_TRUE(loads.empty());
}

TEST_F(FileDialogsTest, ANameThatCannotBeUsedIsReportedAndTheSelectorComesBack)
{
    // A folder that does not exist; F1 at the message ends the dialog.
    dev.type("missing/x.op9\n").key(VK_F1);
    EXPECT_EQ(load_from_file("Load:", keep_bytes(), "*.op9", 1), 17);
    // The message is still on the screen after F1 has ended the dialog, so it can be checked
    // without ScreenWhileWaiting.
    EXPECT_EQ(dev.text()[23], "Can't use this file name -- Press any key ==>");
    dev.type("missing/x.op9\n").key(VK_F1);
    EXPECT_EQ(load_text_from_file("Load:", keep_bytes(), "*.op9", 1), 0);

    // Any other key: the selector again, with the name as typed.
    dev.type("missing/x.op9\n").key(VK_SPACE);
    // Only the typed part is erased. The folder in front of it stays, so opts.op9 is again looked
    // for in the default folder.
    erase("missing/x.op9");
    dev.type("opts.op9\n");
    EXPECT_EQ(load_from_file("Load:", keep_bytes(), "*.op9", 1), 5);
    // Three dialogs ran, but only the last one reached the loader.
    EXPECT_EQ(loads.size(), 1u);
}

TEST_F(FileDialogsTest, AMissingFileIsReported)
{
    // Here the folder exists and only the file is missing, which gives a different message on a
    // different row from an unusable name.
    dev.type("nothere.op9\n").key(VK_F1);
    EXPECT_EQ(load_from_file("Load:", keep_bytes(), "*.op9", 1), 17);
    EXPECT_EQ(dev.text()[15], "Can't find file -- Press any key ==>");

    // Enter at the message brings the selector back, and F1 then leaves it from there.
    dev.type("nothere.op9\n").key(VK_RETURN).key(VK_F1);
    EXPECT_EQ(load_from_file("Load:", keep_bytes(), "*.op9", 1), 17);
    EXPECT_TRUE(loads.empty());
}

TEST_F(FileDialogsTest, ProposesTheIndexNameInTheIndexFolder)
{
    // Enter alone accepts the proposed name. The drive '/' counts as the index's own, so with a
    // `default_folder` of 0 the proposal lies in the index's folder.
    dev.key(VK_RETURN);
    std::string name;
    EXPECT_EQ(ask_file_name(name, "op9", "Save as:", "*.op9", '/', 0, 0), 0);
    EXPECT_EQ(name, books / "myindex.op9");
    EXPECT_EQ(dev.text()[2], "Name of file to save: " + name);

    // With the default folder the index's name is proposed there.
    dev.key(VK_RETURN);
    EXPECT_EQ(ask_file_name(name, "op9", "Save as:", "*.op9", '/', 1, 0), 0);
    EXPECT_EQ(name, settings / "myindex.op9");
}

TEST_F(FileDialogsTest, OnAnotherDriveTheIndexNameIsProposedInTheCurrentFolder)
{
    // The current folder is set to one that is not the index's, so the result shows which of the
    // two was used.
    const InFolder here(folder(settings));
    dev.key(VK_RETURN);
    std::string name;
    EXPECT_EQ(ask_file_name(name, "XRC", "Save as:", "*.XRC", 'C', 0, 0), 0);
    // The proposal is shown without a folder; it becomes a full path only in the returned name.
    EXPECT_TRUE(screen_shows("Name of file to save: myindex.XRC"));
    EXPECT_EQ(name, settings / "myindex.XRC");
}

TEST_F(FileDialogsTest, TheExtensionIsSetWhenItBeginsWithALetter)
{
    struct Case {
        std::string_view extension;
        std::string_view typed;
        std::string_view saved;
    };
    // An extension already there is recognised whatever its case, so other.OP9 stays as typed. A
    // different one is kept and added to: other.txt becomes other.txt.op9. "$$$" does not begin
    // with a letter, so nothing is added.
    const Case cases[] = {
        {"op9", "other", "other.op9"},
        {"op9", "other.OP9", "other.OP9"},
        {"op9", "other.txt", "other.txt.op9"},
        {"$$$", "other", "other"},
    };
    for (const Case& c : cases) {
        // The proposal carries the extension even when it is "$$$". Erasing just the file part
        // leaves the folder, so the typed name lands in the index's folder.
        erase("myindex." + std::string(c.extension));
        dev.type(c.typed).key(VK_RETURN);
        std::string name;
        EXPECT_EQ(ask_file_name(name, c.extension, "Save as:", "*", '/', 0, 0), 0) << c.typed;
        EXPECT_EQ(name, books / c.saved) << c.typed;
    }
}

TEST_F(FileDialogsTest, AnExistingFileIsOverwrittenOnlyWhenTheUserSaysSo)
{
    books.write("myindex.op9", "old");
    books.write("fresh.op9", "old");
    std::string name;

    // Enter accepts the proposed name, which exists, and "y" answers the question that follows.
    dev.key(VK_RETURN).type("y");
    EXPECT_EQ(ask_file_name(name, "op9", "Save as:", "*.op9", '/', 0, 0), 0);
    EXPECT_EQ(name, books / "myindex.op9");

    dev.key(VK_RETURN).key(VK_ESCAPE);
    EXPECT_EQ(ask_file_name(name, "op9", "Save as:", "*.op9", '/', 0, 0), 17);

    // No (Enter: the question starts on No) asks for the name again, from the proposal.
    dev.key(VK_RETURN).key(VK_RETURN);
    erase("myindex.op9");
    // "new" becomes new.op9, which does not exist, so no second question needs a key.
    dev.type("new\n");
    EXPECT_EQ(ask_file_name(name, "op9", "Save as:", "*.op9", '/', 0, 0), 0);
    EXPECT_EQ(name, books / "new.op9");

    // "n" leads back to the name, and F1 there abandons the dialog.
    dev.key(VK_RETURN).type("n").key(VK_F1);
    EXPECT_EQ(ask_file_name(name, "op9", "Save as:", "*.op9", '/', 0, 0), 17);

    // Not asked at all when the caller says so.
    dev.key(VK_RETURN);
    EXPECT_EQ(ask_file_name(name, "op9", "Save as:", "*.op9", '/', 0, 1), 0);
    EXPECT_EQ(books.read("myindex.op9"), "old");  // the dialog never writes
}

TEST_F(FileDialogsTest, TheOverwriteQuestionIsShown)
{
    books.write("myindex.op9", "old");
    testing::ScreenWhileWaiting waiting(dev);
    // The idle spell leaves the question on the screen with no key to answer it, so that `waiting`
    // can see it; Esc then ends the dialog.
    dev.key(VK_RETURN).idle(2000).key(VK_ESCAPE);
    std::string name;
    EXPECT_EQ(ask_file_name(name, "op9", "Save as:", "*.op9", '/', 0, 0), 17);
    EXPECT_TRUE(waiting.shows("File exists; Overwrite (Y or N)?"));
}

TEST_F(FileDialogsTest, ANameThatCannotBeUsedIsShownInABox)
{
    testing::ScreenWhileWaiting waiting(dev);
    erase("myindex.op9");
    dev.type("missing/x\n").idle(2000).key(VK_F1);
    std::string name;
    EXPECT_EQ(ask_file_name(name, "op9", "Save as:", "*.op9", '/', 0, 0), 17);
    EXPECT_TRUE(waiting.shows("Can't find subdirectory path"));

    // Esc closes the box and asks again.
    erase("myindex.op9");
    // After the box is closed the field holds the proposal again, not the rejected name, so Enter
    // alone is enough. The load selector differs: it keeps what was typed.
    dev.type("missing/x\n").key(VK_ESCAPE).key(VK_RETURN);
    EXPECT_EQ(ask_file_name(name, "op9", "Save as:", "*.op9", '/', 0, 0), 0);
    EXPECT_EQ(name, books / "myindex.op9");
}

TEST_F(FileDialogsTest, AnExtensionThatMakesTheNameTooLongIsRefused)
{
    // A name that fits only without its extension.
    const std::string typed(RESOLVED_PATH_MAX - folder(books).size() - 1, 'n');
    testing::ScreenWhileWaiting waiting(dev);
    erase("myindex.op9");
    dev.type(typed + "\n").idle(2000).key(VK_F1);
    std::string name;
    EXPECT_EQ(ask_file_name(name, "op9", "Save as:", "*.op9", '/', 0, 0), 17);
    EXPECT_TRUE(waiting.shows("Can't use this file name"));
}

TEST_F(FileDialogsTest, SavesUnderANameWithADescription)
{
    std::vector<std::string> saved;
    auto saver = [&saved](std::string_view path) {
        saved.emplace_back(path);
        return 3;
    };
    std::string description = "old";

    // The description is edited with the cursor at its end, so " new" is added to "old".
    dev.key(VK_RETURN).type(" new\n");
    EXPECT_EQ(save_with_description("Name the option file to save ==>", saver, "op9",
                                    description, "option file", "*.op9", 0),
              3);
    EXPECT_EQ(description, "old new");
    EXPECT_EQ(saved, std::vector<std::string>{books / "myindex.op9"});
    EXPECT_EQ(dev.text()[7], "Enter a short description of the current option file");
    EXPECT_EQ(dev.text()[8], "or press <ESCAPE> if none is wanted ==> old new");

    // Esc from the start of the text: no description.
    dev.key(VK_RETURN).key(VK_HOME).key(VK_ESCAPE);
    EXPECT_EQ(save_with_description("Save:", saver, "op9", description, "option file", "*.op9",
                                    0),
              3);
    EXPECT_EQ(description, "");
}

TEST_F(FileDialogsTest, AbandoningTheSaveSavesNothing)
{
    int calls = 0;
    // The saver would return 1 or 2, so a 17 can only come from the dialog itself.
    auto saver = [&calls](std::string_view) { return ++calls; };
    std::string description = "kept";

    dev.key(VK_F1);
    EXPECT_EQ(save_with_description("Save:", saver, "op9", description, "file", "*.op9", 0), 17);
    // The name is accepted here and F1 comes during the description, so the edited text must be
    // dropped as well.
    dev.key(VK_RETURN).type("typed").key(VK_F1);
    EXPECT_EQ(save_with_description("Save:", saver, "op9", description, "file", "*.op9", 0), 17);
    EXPECT_EQ(description, "kept");
    EXPECT_EQ(calls, 0);
}

class ConfigurationDialogTest : public FileDialogsTest {
protected:
    // Saves the program options, as the option menus do, and notes each path.
    ConfigurationSaver saver()
    {
        // The path is noted and a file is really written, so tests can check both the calls and
        // the folders.
        return [this](std::string_view path) {
            saved.emplace_back(path);
            save_program_options(path);
        };
    }
    std::vector<std::string> saved;
};

TEST_F(ConfigurationDialogTest, TheDefaultFolderAndThenTheIndexFolder)
{
    // One key covers both saves: the index's folder follows the default folder without a further
    // choice.
    dev.type("d");
    save_configuration_dialog("default9.op9", saver());
    EXPECT_EQ(saved, (std::vector<std::string>{settings / "default9.op9", books / "default9.op9"}));
    EXPECT_TRUE(fs::exists(settings.path() / "default9.op9"));
    EXPECT_TRUE(fs::exists(books.path() / "default9.op9"));
}

TEST_F(ConfigurationDialogTest, TheIndexFolderIsOfferedFirst)
{
    // Enter without moving takes the first item, the index's folder, and the default folder is
    // left alone.
    dev.key(VK_RETURN);
    save_configuration_dialog("default9.op9", saver());
    EXPECT_EQ(saved, std::vector<std::string>{books / "default9.op9"});
    EXPECT_FALSE(fs::exists(settings.path() / "default9.op9"));
}

TEST_F(ConfigurationDialogTest, EscSavesNothing)
{
    dev.key(VK_ESCAPE);
    save_configuration_dialog("default9.op9", saver());
    EXPECT_TRUE(saved.empty());
}

TEST_F(ConfigurationDialogTest, HelpIsShownOnceWithANote)
{
    testing::ScreenWhileWaiting waiting(dev);
    // Help; then Enter on the help item, now highlighted, does nothing more; then the index
    // folder.
    dev.type("h").idle(2000).key(VK_RETURN).type("i");
    save_configuration_dialog("default9.op9", saver());
    // One entry means the Enter on the highlighted help item did not start the help a second time.
    ASSERT_EQ(help.spawned.size(), 1u);
    EXPECT_NE(help.spawned[0].back().find("default_configuration_files.htm"), std::string::npos);
    EXPECT_TRUE(waiting.shows("Please note that the help window may appear behind this one"));
    EXPECT_TRUE(waiting.shows("See help on where to save"));
    // The note was seen while the menu waited, but must be gone once the dialog has ended.
    EXPECT_FALSE(screen_shows("Please note"));
    EXPECT_EQ(saved, std::vector<std::string>{books / "default9.op9"});
}

}  // namespace
}  // namespace veldor
