/*
 * Checks both readers on small files written to a temporary folder, by their result and by the
 * message box they show. Text definitions are put together from key_line, old ones from
 * BinaryBytes, and read() runs the chosen reader with a key waiting and reports whether the
 * expected message appeared. Other tests hold the file open during the read, or take a definition
 * from the programs' own writer or through load_index_definition and check that the settings stay
 * as they were.
 */
#include "indexdata/definition_open_state.h"

#include "binary_bytes.h"
#include "console_fixture.h"
#include "indexdata/index_definition.h"
#include "screen_while_waiting.h"
#include "temp_folder.h"

#include <gtest/gtest.h>

#include <string>

namespace veldor {
namespace {

constexpr const char* WRONG_VERSION_TEXT = "Index prepared with wrong version of VELDOR";
constexpr const char* NOT_FOUND_TEXT = "Can't find file";

class DefinitionOpenStateTest : public testing::ConsoleTest {
protected:
    // Runs `reader` on `name` with Esc ready for a message box; the result, and in `shown`
    // whether the box said `message`.
    int read(int (*reader)(std::string_view), const std::string& name, const char* message,
             bool& shown)
    {
        testing::ScreenWhileWaiting waiting(dev);
        dev.idle(1000).key(plat::con::VK_ESCAPE);
        const int result = reader(folder / name);
        shown = waiting.shows(message);
        return result;
    }

    testing::TempFolder folder;
};

// Pads the key to 35 characters, so a longer key would be cut, and ends the line with a comment
// and CR LF that unquoting the value has to leave out.
std::string key_line(std::string_view key, std::string_view value)
{
    std::string line(key);
    line.resize(35, ' ');
    return line + "\"" + std::string(value) + "\"   ;comment\r\n";
}

TEST_F(DefinitionOpenStateTest, TextDefinitions)
{
    const std::string version = key_line("INF_DEF9", "9.10R046 VELDOR Index definition file");
    struct Case {
        const char* what;
        std::string text;
        int expected;
        bool wrong_version;
    };
    // "open further on" puts the marker before the version and OPEN: inside its text, and "no
    // marker" holds the right value under a key the reader passes over.
    const Case cases[] = {
        {"open", version + key_line("CURRENTLY_OPEN_STRING", "OPEN: "), 1, false},
        {"open further on", key_line("CURRENTLY_OPEN_STRING", "was OPEN:x") + version, 1, false},
        {"closed", version + key_line("CURRENTLY_OPEN_STRING", "CLOSED: "), 0, false},
        {"lower case", version + key_line("CURRENTLY_OPEN_STRING", "open: "), 0, false},
        {"no marker", version + key_line("RECSIZE", "OPEN: "), -1, false},
        {"marker in a comment", version + "; CURRENTLY_OPEN_STRING \"OPEN: \"\r\n", -1, false},
        {"no version", key_line("CURRENTLY_OPEN_STRING", "OPEN: "), -1, false},
        {"version 8",
         key_line("INF_DEF9", "8.50 old") + key_line("CURRENTLY_OPEN_STRING", "OPEN: "), -1, true},
        {"empty", "", -1, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The comment line goes before each case's text, so even "empty" is a file that exists and
        // has no keys.
        folder.write("BOOK.vd9", "; description\r\n" + c.text);
        bool shown = false;
        EXPECT_EQ(read(read_definition_open_state, "BOOK.vd9", WRONG_VERSION_TEXT, shown),
                  c.expected);
        EXPECT_EQ(shown, c.wrong_version);
    }
    // Starts as true so that the false expected below must come from read().
    bool shown = true;
    EXPECT_EQ(read(read_definition_open_state, "MISSING.vd9", NOT_FOUND_TEXT, shown), -1);
    EXPECT_FALSE(shown);
}

TEST_F(DefinitionOpenStateTest, ADefinitionHeldByAnotherSessionIsReportedAsRefused)
{
    folder.write("BOOK.vd9",
                 key_line("INF_DEF9", "9.10") + key_line("CURRENTLY_OPEN_STRING", "OPEN: "));
    // This has to stay open across the read: its deny_all is what makes the reader's own open fail
    // with EACCES.
    plat::fs::Stream held = plat::fs::fopen(folder / "BOOK.vd9", "rb", plat::fs::Share::deny_all);
    ASSERT_TRUE(held);
    bool shown = false;
    EXPECT_EQ(read(read_definition_open_state, "BOOK.vd9",
                   "Permission denied - index already open?", shown),
              -1);
    EXPECT_TRUE(shown);
}

TEST_F(DefinitionOpenStateTest, ADefinitionWrittenByTheProgramsIsReadAndNoSettingChanges)
{
    CURRENTLY_OPEN_STRING = "OPEN: ";
    INDEX_DESCRIPTION = "Written";
    write_index_definition(folder / "BOOK.vd9");
    // Both settings now differ from the file, so a reader that stored what it read would change
    // them.
    CURRENTLY_OPEN_STRING = "CLOSED: ";
    INDEX_DESCRIPTION = "Mine";
    bool shown = false;
    EXPECT_EQ(read(read_definition_open_state, "BOOK.vd9", WRONG_VERSION_TEXT, shown), 1);
    EXPECT_EQ(CURRENTLY_OPEN_STRING, "CLOSED: ");
    EXPECT_EQ(INDEX_DESCRIPTION, "Mine");
}

TEST_F(DefinitionOpenStateTest, AsTheReaderOfTextDefinitions)
{
    folder.write("BOOK.vd9", "; d\r\n" + key_line("INF_DEF9", "9.10") +
                                 key_line("CURRENTLY_OPEN_STRING", "OPEN: ") +
                                 key_line("INDEX_DESCRIPTION", "Changed"));
    // With this reader installed the loader hands back its 1, and the description in the file does
    // not reach the setting.
    index_definition_text_reader = read_definition_open_state;
    EXPECT_EQ(load_index_definition(folder / "BOOK.vd9"), 1);
    EXPECT_NE(INDEX_DESCRIPTION, "Changed");
}

TEST_F(DefinitionOpenStateTest, OldDefinitions)
{
    struct Case {
        const char* what;
        std::string bytes;
        int expected;
        const char* message;  // shown in a box, or none
    };
    using testing::BinaryBytes;
    // "OPEN:My index" gives 0 for want of the space after the colon; 8.1021 passes the 8.1 limit
    // with no marker after it, so there is no "OPEN: " to find and the result is 0 too.
    const Case cases[] = {
        {"open", BinaryBytes().text("8.20 index definition").text("OPEN: My index").i16(300).str(),
         1, nullptr},
        {"closed", BinaryBytes().text("8.20 index definition").text("CLOSED: My index").str(), 0,
         nullptr},
        {"no space", BinaryBytes().text("8.1").text("OPEN:My index").str(), 0, nullptr},
        {"no marker text", BinaryBytes().text("8.1021").str(), 0, nullptr},
        {"version 7", BinaryBytes().text("7.00 inf file").text("OPEN: x").str(), -1,
         WRONG_VERSION_TEXT},
        {"no version", BinaryBytes().text("index").text("OPEN: x").str(), -1, WRONG_VERSION_TEXT},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        folder.write("OLD.vd8", c.bytes);
        bool shown = false;
        // Where no message is expected, the wrong-version text is looked for and must be absent.
        EXPECT_EQ(read(read_v8_definition_open_state, "OLD.vd8",
                       c.message ? c.message : WRONG_VERSION_TEXT, shown),
                  c.expected);
        EXPECT_EQ(shown, c.message != nullptr);
    }
    // Unlike the text reader, this one shows a box for a missing file.
    bool shown = false;
    EXPECT_EQ(read(read_v8_definition_open_state, "MISSING.vd8", NOT_FOUND_TEXT, shown), -1);
    EXPECT_TRUE(shown);
}

}  // namespace
}  // namespace veldor
