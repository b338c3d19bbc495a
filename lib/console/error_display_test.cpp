/*
 * Drives show_error and error_display_mode on a scripted console: a test queues keys on dev, makes
 * the call, then compares screen cells, cursor, key queue and returned key. Waiting for a key when
 * the script is empty throws ScriptExhausted. That is used to stop with a box still open for
 * inspection, and to prove that the bottom line does not wait. Help requests end in a fake that
 * records the command lines it is given. Options such as BEEP_ON, output_area and library_variant
 * are globals, which the tests set directly before the call.
 */
#include "console/error_display.h"

#include "console/help_pages.h"
#include "console/key_reader.h"
#include "console/keyboard_macros.h"
#include "console_fixture.h"
#include "help_system_fake.h"
#include "indexdata/colours.h"
#include "indexdata/folders.h"
#include "indexdata/library_variant.h"
#include "indexdata/message_codes.h"
#include "indexdata/program_options.h"
#include "platform/key_layout.h"
#include "temp_folder.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace veldor {
namespace {

using namespace plat::con;

// The text expected in a box row, starting at the given cell.
struct Line {
    int col;
    int row;
    std::string text;
};

class ErrorDisplayTest : public testing::ConsoleTest {
protected:
    ErrorDisplayTest()
    {
        // The redirect page is written to this folder, where the help test reads it back.
        default_dir = folder.path().string();
        // A fixed path, so that the expected help targets can be spelled out.
        program_dir = "/opt/veldor";
        // A browser that exists, with a display to show it on.
        HELP_BROWSER = "browser";
        system.found = std::set<std::string>{"browser"};
    }
    // Shows the message with no key to read, so that an open box stays on the screen as the
    // user sees it.
    void show_and_leave_open(int code, int mode, const std::string& extra)
    {
        // The exception comes from the key wait, after the box has been drawn, so it also proves
        // that show_error was waiting.
        EXPECT_THROW(show_error(code, mode, extra), ScriptExhausted);
    }

    testing::TempFolder folder;
    testing::HelpSystemFake system;
    // Refers into `system` and must stay declared after it, because members are initialised in the
    // order of their declaration.
    std::vector<std::vector<std::string>>& spawned = system.spawned;
};

// One message box: the call, the frame and rows it must show, and the keys that close it. Rows not
// named in `lines` are not compared.
struct BoxCase {
    const char* what;
    int code;
    int mode;
    std::string extra;
    int left;  // the box's left edge: 19, or 8 for the wide box
    int right;
    std::vector<Line> lines;
    // Queues the keys for the second showing. All but the last must leave the box open.
    std::function<void(MemoryDevice&)> keys;
    // What show_error must return; F1 and Ctrl+Q both give KEY_ABANDON.
    int closing_key;
};

TEST_F(ErrorDisplayTest, BoxesShowTheMessageAndCloseOnTheirKeys)
{
    // Without the blank that the box writes after the arrow; padding the row to the inner width
    // supplies it.
    const std::string press = "Press <ESCAPE> to continue, F1 to quit ==>";
    const std::string press_wide = "Press F1 or <CTRL>Q (? for help) ==>";
    // The text starts one cell inside the frame: column 20, row 11, or column 9 in the wide box.
    // `mode` is the mode asked for, so codes -8, -24 and -74 are expected in a different one. An
    // empty text asserts a blank row.
    const std::vector<BoxCase> cases = {
        {"box with extra text", -23, ERROR_BOX, "notes.txt", 19, 69,
         {{20, 11, "Can't find file"}, {20, 12, press}, {20, 13, "notes.txt"}},
         [](MemoryDevice& d) { d.type("x\n").key(VK_ESCAPE); }, KEY_ESCAPE},
        {"box closed by F1", -23, ERROR_BOX, "", 19, 69,
         {{20, 11, "Can't find file"}, {20, 12, press}, {20, 13, ""}},
         [](MemoryDevice& d) { d.type("y").key(VK_F1); }, KEY_ABANDON},
        {"box closed by Ctrl+Q", -10, ERROR_BOX, "", 19, 69,
         {{20, 11, "No previous entry"}, {20, 12, press}},
         [](MemoryDevice& d) { d.ctrl('q'); }, KEY_ABANDON},
        {"long message forced from the bottom line", -8, ERROR_BOTTOM_LINE, "", 19, 69,
         {{20, 11, "Memory full"},
          {20, 13, "You may be able to allocate more"},
          {20, 14, "memory to VELDOR by using the -M"},
          {20, 15, "option on the command line."},
          {20, 17, "See documentation for details."},
          {20, 19, press}},
         [](MemoryDevice& d) { d.type("q").key(VK_ESCAPE); }, KEY_ESCAPE},
        {"-24 forced from the file box", -24, ERROR_FILE_BOX, "", 19, 69,
         {{20, 11, "Memory was full - now written to disk"}, {20, 19, press}},
         [](MemoryDevice& d) { d.type("a").key(VK_F1); }, KEY_ABANDON},
        {"-74 forced into the help box", -74, ERROR_BOX, "", 8, 72,
         {{9, 11, "Page numbers must be separated by a comma"},
          {9, 12, "or a blocker (~!~) inserted"},
          {9, 13, ""},
          {9, 14, press_wide}},
         [](MemoryDevice& d) { d.key(VK_ESCAPE); }, KEY_ESCAPE},
        {"help box", -15, ERROR_HELP_BOX, "", 8, 72,
         {{9, 11, "Can't use this file name"}, {9, 13, press_wide}},
         [](MemoryDevice& d) { d.type("n\n").key(VK_F1); }, KEY_ABANDON},
        {"file box closes on any key", -23, ERROR_FILE_BOX, "notes.txt", 19, 69,
         {{20, 11, "Can't find file"},
          {20, 12, "notes.txt"},
          {20, 13, "File not present. Press any key ==>"}},
         [](MemoryDevice& d) { d.type("n"); }, 'n'},
        // A message longer than the box is broken between words, the extra text too.
        {"long message wrapped at words", MSG_PAGES_BEFORE_XREF, ERROR_BOX,
         "the entries typed since then are kept in unsaved.vbk", 19, 69,
         {{20, 11, "Pages before an x-ref: type two entries; a"},
          {20, 12, "heading's number takes ~!~ (F7)"},
          {20, 13, press},
          {20, 14, "the entries typed since then are kept in"},
          {20, 15, "unsaved.vbk"}},
         [](MemoryDevice& d) { d.key(VK_ESCAPE); }, KEY_ESCAPE},
        {"long message wrapped at words in the help box", MSG_PAGES_BEFORE_XREF, ERROR_HELP_BOX,
         "", 8, 72,
         {{9, 11, "Pages before an x-ref: type two entries; a heading's number"},
          {9, 12, "takes ~!~ (F7)"},
          {9, 14, press_wide}},
         [](MemoryDevice& d) { d.key(VK_F1); }, KEY_ABANDON},
        {"long message wrapped at words in the file box", MSG_REPLACEMENTS_CANCELLED,
         ERROR_FILE_BOX, "/home/indexer/books/a very long folder name/chapter.vbk", 19, 69,
         {{20, 11, "Replacements cancelled - entry would be"},
          {20, 12, "unacceptable"},
          {20, 13, "/home/indexer/books/a very long folder"},
          {20, 14, "name/chapter.vbk"},
          {20, 15, "File not present. Press any key ==>"}},
         [](MemoryDevice& d) { d.type("n"); }, 'n'},
        {"undefined code in the box", -200, ERROR_BOX, "extra", 19, 69,
         {{20, 11, " Undefined error number -200"}, {20, 12, ""}},
         [](MemoryDevice& d) { d.type("?").key(VK_ESCAPE); }, KEY_ESCAPE},
        {"undefined code in the help box", 5, ERROR_HELP_BOX, "", 8, 72,
         {{9, 11, " Undefined error number 5"}},
         [](MemoryDevice& d) { d.key(VK_F1); }, KEY_ABANDON},
        {"undefined code in the file box", -152, ERROR_FILE_BOX, "f", 19, 69,
         {{20, 11, " Undefined error number -152"}, {20, 12, ""}},
         [](MemoryDevice& d) { d.key(VK_RETURN); }, KEY_ENTER},
    };
    // Each case is shown twice: first with no keys, to inspect the open box, then with its keys,
    // to check that closing it restores the screen.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // A filled background makes any cell that is not restored visible.
        fill_screen();
        const auto before = dev.text();
        const auto attrs_before = dev.attrs();

        show_and_leave_open(c.code, c.mode, c.extra);
        EXPECT_EQ(cells(c.left, 10, 1), "┌");
        EXPECT_EQ(cells(c.right, 10, 1), "┐");
        EXPECT_EQ(cells(c.left, 20, 1), "└");
        EXPECT_EQ(cells(c.right, 20, 1), "┘");
        EXPECT_EQ(dev.attr_at(c.left, 10), colour_error);
        EXPECT_EQ(dev.attr_at(c.right - 1, 15), colour_error);
        // The cells between the borders: 69 - 19 - 1 = 49, or 72 - 8 - 1 = 63 in the wide box.
        const int inner = c.right - c.left - 1;
        for (const auto& line : c.lines) {
            std::string expected = line.text;
            expected.resize(static_cast<std::size_t>(inner), ' ');
            EXPECT_EQ(cells(line.col, line.row, inner), expected) << "row " << line.row;
        }
        // The wait shows the insert cursor.
        EXPECT_EQ(dev.cursor().size, 99);

        // The first showing left its box on the screen, so the background is painted again to
        // match `before`.
        fill_screen();
        c.keys(dev);
        EXPECT_EQ(show_error(c.code, c.mode, c.extra), c.closing_key);
        EXPECT_EQ(input_waiting(), 0);  // every key was read
        EXPECT_EQ(dev.text(), before);
        EXPECT_EQ(dev.attrs(), attrs_before);
        // Closing the box sets the block cursor, which the device reports as size 100.
        EXPECT_EQ(dev.cursor().size, 100);
    }
    // The only '?' in the cases is typed at an undefined code, which has no help page to open.
    EXPECT_TRUE(spawned.empty());
}

TEST_F(ErrorDisplayTest, BottomLineDoesNotWait)
{
    // A message clears the line first; the undefined-number text just writes over it.
    struct Case {
        int code;
        int mode;
        std::string text;
        // Whether the rest of the row becomes blank or keeps what fill_screen put there.
        bool cleared;
    };
    const Case cases[] = {
        {-27, ERROR_BOTTOM_LINE, " Sort completed ", true},
        {-1, ERROR_BOTTOM_LINE, " Unmatched { ", true},
        {-23, 7, " Can't find file ", true},  // an unknown mode is the bottom line
        {-200, ERROR_BOTTOM_LINE, " Undefined error number -200", false},
        {0, ERROR_BOTTOM_LINE, " Undefined error number 0", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.code);
        fill_screen();
        const std::string rest_of_row = cells(0, 24, 80);
        // The script is empty: any wait would throw.
        EXPECT_EQ(show_error(c.code, c.mode, "ignored"), 0);
        // " Sort completed " has 16 characters, so 64 blanks must follow it; after an undefined
        // number the old row shows from the end of the text on.
        const std::string rest =
            c.cleared ? std::string(80 - c.text.size(), ' ') : rest_of_row.substr(c.text.size());
        EXPECT_EQ(cells(0, 24, 80), c.text + rest);
        // In the error colour, the message with the highlight off.
        EXPECT_EQ(dev.attr_at(1, 24), colour_error & ~0x08);
        // The rows above are untouched.
        EXPECT_EQ(cells(0, 23, 3), "xyz");
    }
}

TEST_F(ErrorDisplayTest, BottomLineIgnoresTheCurrentOutputArea)
{
    // An area that does not reach row 24. show_error has to widen it to write there and then put
    // it back.
    output_area = {10, 5, 40, 12};
    show_error(MSG_SORT_COMPLETED, ERROR_BOTTOM_LINE);
    EXPECT_EQ(dev.row_text(24), " Sort completed");
    EXPECT_EQ((output_area == OutputArea{10, 5, 40, 12}), true);
}

TEST_F(ErrorDisplayTest, ModesForcedByCode)
{
    // The codes are written as numbers, so changing the value of one of the message constants
    // makes this test fail.
    for (int code : {-6, -8, -9, -11, -24, -26, -40, -49, -52, -55, -62})
        for (int mode : {ERROR_BOTTOM_LINE, ERROR_BOX, ERROR_FILE_BOX, ERROR_HELP_BOX})
            EXPECT_EQ(error_display_mode(code, mode), ERROR_BOX) << code << ' ' << mode;
    for (int mode : {ERROR_BOTTOM_LINE, ERROR_BOX, ERROR_FILE_BOX, ERROR_HELP_BOX})
        EXPECT_EQ(error_display_mode(-74, mode), ERROR_HELP_BOX) << mode;
    // Several of these are direct neighbours of forced codes, such as -7 and -10, -23 and -25, -73
    // and -75, and must keep the mode they are given.
    for (int code : {-1, -7, -10, -23, -25, -27, -73, -75, -151, -200})
        for (int mode : {ERROR_BOTTOM_LINE, ERROR_BOX, ERROR_FILE_BOX, ERROR_HELP_BOX})
            EXPECT_EQ(error_display_mode(code, mode), mode) << code << ' ' << mode;
}

TEST_F(ErrorDisplayTest, HelpKeysOpenThePageAndTheWaitGoesOn)
{
    const std::string redirect = folder / "redirect.htm";
    struct Case {
        int code;
        int mode;
        std::string target;
    };
    // Code -23 opens its page directly. The help for -74 is a place inside a page, so the browser
    // is given a redirect file that leads there.
    const Case cases[] = {
        {-23, ERROR_BOX, "/opt/veldor/help/help_page_not_ready.htm"},
        {-23, ERROR_FILE_BOX, "/opt/veldor/help/help_page_not_ready.htm"},
        {-74, ERROR_BOX, redirect},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.code);
        // The record lives as long as the fixture, so the calls of the previous case are dropped.
        spawned.clear();
        // '?' and Ctrl+F3 must each open the page and leave the box waiting, even the file box,
        // which other keys close. Escape then ends the wait.
        dev.type("?").key(VK_F3, STATE_LEFT_CTRL).key(VK_ESCAPE);
        EXPECT_EQ(show_error(c.code, c.mode, "f"), KEY_ESCAPE);
        const std::vector<std::string> args = {"browser", c.target};
        EXPECT_EQ(spawned, (std::vector<std::vector<std::string>>{args, args}));
    }
    // Read after the loop, whose last case, -74, is the one that opens this file.
    const std::string page = folder.read("redirect.htm");
    EXPECT_NE(page.find("url=file:///opt/veldor/help/entry_structure_help.htm"
                        "#If_the_last_part_of_the_entry_contains_a_number\""),
              std::string::npos);
}

TEST_F(ErrorDisplayTest, KeyQueueIsPlayedAgainAfterTheMessage)
{
    struct Case {
        int code;
        int mode;
        std::u16string queued;
        int closing_key;
    };
    // In the first case the box skips "ab" and closes on the escape, leaving "cd"; the whole queue
    // must be back afterwards. Its literal is in two parts because \x1bcd would be read as one
    // hexadecimal escape.
    const Case cases[] = {
        // The box itself reads the queued keys; they come back afterwards all the same.
        {-23, ERROR_BOX, u"ab\x1b" u"cd", KEY_ESCAPE},
        {-23, ERROR_FILE_BOX, u"zq", 'z'},
        {-27, ERROR_BOTTOM_LINE, u"keep", 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.code);
        // No key is typed on dev, so the boxes can close only on keys from this queue.
        key_buffer = c.queued;
        EXPECT_EQ(show_error(c.code, c.mode), c.closing_key);
        EXPECT_EQ(key_buffer, c.queued);
    }
}

TEST_F(ErrorDisplayTest, BeepsOnlyWhenAsked)
{
    for (int beep_on : {1, 0}) {
        // The device's count runs on across both passes, so only the difference is compared.
        const int before = dev.beeps();
        BEEP_ON = static_cast<std::int16_t>(beep_on);
        show_error(MSG_SORT_COMPLETED, ERROR_BOTTOM_LINE);
        // Needed by the box alone; the bottom line reads no key.
        dev.key(VK_ESCAPE);
        show_error(MSG_CANT_FIND_FILE, ERROR_BOX);
        // One beep for each of the two messages, in the box as on the bottom line.
        EXPECT_EQ(dev.beeps() - before, beep_on ? 2 : 0);
    }
}

TEST_F(ErrorDisplayTest, ToolsTableEndsAtCode138)
{
    struct Case {
        LibraryVariant variant;
        int code;
        std::string text;
    };
    // Code -139 has a message in the standard table but not in the tools' one; -128 shows that the
    // tools' table does hold codes before its end.
    const Case cases[] = {
        {LibraryVariant::standard, -139,
         " Entry too long to contain hypertext link - please shorten"},
        {LibraryVariant::tools, -139, " Undefined error number -139"},
        {LibraryVariant::tools, -128, " Can't delete redirect.htm"},
    };
    for (const auto& c : cases) {
        library_variant = c.variant;
        // The undefined-number text does not clear its row, so without this the end of the longer
        // message before it would still show.
        clear_screen();
        show_error(c.code, ERROR_BOTTOM_LINE);
        EXPECT_EQ(dev.row_text(24), c.text) << c.code;
    }
}

}  // namespace
}  // namespace veldor
